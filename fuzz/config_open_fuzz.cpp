// Input: the bytes of a configuration file. Opening, walking and changing it in memory must never
// crash, and any element text must survive the wrapper's entity coding unchanged.

#include "velkit/core/qvxconfig.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// Reads the attributes of each descendant it reaches and writes each leaf's value back to itself,
// trapping if it then reads differently.
void Walk(Domkit::CXmlNode& node, int depth)
{
    const auto children = node.GetChildren();
    // The depth test bounds the recursion on deeply nested input: a call at depth 31 still
    // descends, while one at depth 32 returns without visiting children.
    for (int index = 0; index < children->GetCount() && depth < 32; ++index)
    {
        auto child = children->GetItem(index);
        child->GetAttribute(L"name", L"");
        child->GetAttribute(L"activated", false);
        child->GetAttribute(L"rows", 0);
        const CString value = child->GetValue();
        if (!child->HasChildren())
        {
            child->SetValue(value);
            if (child->GetValue() != value)
                __builtin_trap();
        }
        Walk(*child, depth + 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The process id keeps fuzzers running in parallel from overwriting each other's file; later
    // inputs in this process reuse the path.
    static const std::string path = "/tmp/qvx-fuzz-config-" + std::to_string(::getpid()) + ".xml";
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the configuration opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    CQvxConfig config(wxString::FromUTF8(path).wc_str(), true);
    if (config.Open())
    {
        config.Find(L"systems;dbms", false);
        config.GetChildren(L"connections");
        config.Find(L"options;set;x", true);
        Walk(*config.GetNode(L"options", true), 0);
        Walk(*config.GetNode(L"queries", false), 0);
    }
    config.Close();
    return 0;
}

// Any line, valid UTF-8 or not, must split without crashing and answer 0 or -1.

#include "velkit/core/vreport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const wxString line = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    CStringArray words;
    const int result = SplitArguments(line, words);
    if (result != 0 && result != -1)
        __builtin_trap();
    return 0;
}

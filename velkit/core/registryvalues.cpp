#include "registryvalues.h"

#include "platform/profile.h"

namespace VELM::Registry
{
namespace
{
// The room callers always had for a value, terminator included.
constexpr size_t VALUE_CAPACITY = 100;
} // namespace

bool GetValue(Root, const wxString& section, const wxString& name, CString& value)
{
    CString text;
    if (!platform::Profile::ReadString(section, name, text) || text.length() >= VALUE_CAPACITY)
        return false;
    value = text;
    return true;
}

bool SetValue(Root, const wxString& section, const wxString& name, const wchar_t* value)
{
    return value && platform::Profile::HasSection(section) &&
           platform::Profile::WriteString(section, name, value);
}
} // namespace VELM::Registry

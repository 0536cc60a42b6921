#pragma once
// String values of the per-user registry profile (platform/profile.h), under the same section
// paths the program always used ("Software\\..."). UI thread only.

#include "platform/text.h"

namespace VELM::Registry
{
// Which root the caller meant; every value lives in the user's own profile whatever is passed.
enum class Root
{
    CurrentUser,
    LocalMachine,
};

// True with the value; false when there is none or it is longer than 99 characters.
bool GetValue(Root root, const wxString& section, const wxString& name, CString& value);
// Writes only into a section that exists already; a null text writes nothing and gives false.
bool SetValue(Root root, const wxString& section, const wxString& name, const wchar_t* value);
} // namespace VELM::Registry

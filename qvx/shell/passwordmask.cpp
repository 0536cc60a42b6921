/*
 * Goes over the split entries twice: first to look for a password key, then, if there is one, to
 * rebuild the text.
 */
#include "passwordmask.h"

#include "platform/odbctext.h"

namespace
{
// The fixed length gives no hint of the password's own length.
constexpr const wchar_t* MASK = L"********";

bool IsPasswordKey(const wxString& key)
{
    // Trims a copy at both ends, so " pwd " counts as a password key too.
    const wxString trimmed = wxString(key).Trim(true).Trim(false);
    return platform::EqualsNoCase(trimmed, L"PWD") || platform::EqualsNoCase(trimmed, L"PASSWORD");
}
} // namespace

CString MaskPasswords(const wxString& connectionText)
{
    const auto entries = platform::SplitConnectionText(connectionText);
    bool hasPassword = false;
    for (const auto& entry : entries)
        hasPassword = hasPassword || IsPasswordKey(entry.first);
    // Returning early keeps the caller's own spelling, which a rebuild could alter.
    if (!hasPassword)
        return connectionText;
    CString masked;
    for (const auto& [key, value] : entries)
    {
        if (!masked.empty())
            masked += L';';
        // Other values are quoted again because splitting gave them without their braces.
        masked += key + L"=" + (IsPasswordKey(key) ? wxString(MASK) : platform::QuoteConnectionValue(value));
    }
    return masked;
}

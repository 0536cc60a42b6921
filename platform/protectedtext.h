#pragma once
// Remembered secrets (connection passwords) kept in a form only this user can open: libsodium's
// crypto_secretbox with a random 32-byte key in a key file of the user's configuration folder
// ("$XDG_CONFIG_HOME/qorvex/secret.key", mode 0600, created once and never overwritten). The stored
// form is PROTECTED_TEXT_PREFIX followed by the Base64 of nonce and box.

#include <wx/string.h>

#include <optional>

namespace platform
{
inline constexpr const wchar_t* PROTECTED_TEXT_PREFIX = L"sodium:v1:";

// True when the stored text has our protected form (it may still fail to open).
bool IsProtectedText(const wxString& stored);

// The protected form of the text; nothing when no key can be read or created.
std::optional<wxString> ProtectText(const wxString& text);

// The text again; nothing when the stored text is not our form, the key file is missing or holds
// another key, or the value was altered. Never creates a key.
std::optional<wxString> UnprotectText(const wxString& stored);

// The key file's path.
wxString ProtectionKeyPath();
} // namespace platform

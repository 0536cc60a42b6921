/*
 * Checks sealing and opening of texts with a key kept in a file. ProtectText makes the key when
 * there is none and uses it again afterwards, while UnprotectText gives no value if the key is
 * missing or does not fit. The tests delete the key file to start afresh or to force a new key.
 */
#include "platform/protectedtext.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace platform;

namespace
{
namespace fs = std::filesystem;

// A missing file gives an empty string, which the size check on the key would catch.
std::string KeyBytes()
{
    std::ifstream in(ProtectionKeyPath().utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST(ProtectedText, RoundTripWithOneKeyMadeOnce)
{
    fs::remove(ProtectionKeyPath().utf8_string());
    EXPECT_FALSE(UnprotectText(L"sodium:v1:AAAA").has_value());
    EXPECT_FALSE(fs::exists(ProtectionKeyPath().utf8_string())); // reading never makes a key

    for (const wxString& text : {wxString(L""), wxString(L"geheim"), wxString(L"ä;{}😀")})
    {
        SCOPED_TRACE(text);
        const std::optional<wxString> sealed = ProtectText(text);
        ASSERT_TRUE(sealed.has_value());
        EXPECT_TRUE(IsProtectedText(*sealed));
        // An empty text would be found in any string, so a control character is looked for in its
        // place.
        EXPECT_EQ(sealed->Find(text.empty() ? L"\x1" : text), wxNOT_FOUND);
        EXPECT_EQ(UnprotectText(*sealed), text);
        EXPECT_NE(ProtectText(text), sealed); // a fresh nonce every time
    }
    struct stat info = {};
    ASSERT_EQ(::stat(ProtectionKeyPath().utf8_string().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string key = KeyBytes();
    EXPECT_EQ(key.size(), 32u);
    ProtectText(L"again");
    EXPECT_EQ(KeyBytes(), key);
}

TEST(ProtectedText, AlteredOrForeignValuesDoNotOpen)
{
    const wxString sealed = *ProtectText(L"geheim");
    wxString altered = sealed;
    // Swapping A for B, or anything else for A, guarantees a changed character that is still a
    // plain letter.
    altered[altered.length() - 3] = altered[altered.length() - 3] == L'A' ? L'B' : L'A';
    for (const wxString& value : {altered, wxString(L"sodium:v1:"), wxString(L"sodium:v1:!!"),
                                  wxString(L"geheim"), wxString(L"AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA")})
    {
        SCOPED_TRACE(value);
        EXPECT_FALSE(UnprotectText(value).has_value());
    }
    // Another key: what the old one sealed stays closed.
    fs::remove(ProtectionKeyPath().utf8_string());
    // With the key file gone, this call makes a new key, so the value sealed above meets the wrong
    // one.
    ASSERT_TRUE(ProtectText(L"new key").has_value());
    EXPECT_FALSE(UnprotectText(sealed).has_value());
}

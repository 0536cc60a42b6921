/*
 * Seals texts with libsodium under a key kept in a file, and opens them again. ProtectText and
 * UnprotectText both get the key through LoadKey, which starts libsodium and reads the file; only
 * ProtectText lets it create a missing one. The key lives in a KeyHolder for the length of a call,
 * so it is read from disk each time.
 */
#include "protectedtext.h"

#include "atomicfile.h"
#include "folders.h"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key when it goes out of scope.
struct KeyHolder
{
    Key key{};
    // sodium_memzero, since a memset just before the object dies may be optimised away.
    ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
};

// Checks and reads through one descriptor, so both concern the same file. A symbolic link as the
// last path part, a non-regular file or a size other than the key's is refused; after a failure
// the key may be partly filled.
bool ReadKey(const std::string& path, Key& key)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == off_t(key.size()) &&
              ::read(fd, key.data(), key.size()) == ssize_t(key.size());
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0)
    {
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// A new key is written to a private temporary file and linked into place, so a key file is never
// seen half-written and an existing one is never replaced (two programs starting together agree on
// whichever came first). The temporary file is linked while still locked, so that a clean-up never
// takes it on the way.
bool CreateKey(const std::string& path)
{
    const std::string folder = path.substr(0, path.rfind('/'));
    ::mkdir(folder.c_str(), 0700);
    std::string temporary;
    const int fd = CreateTemporaryFileFor(path, temporary);
    if (fd < 0)
        return false;
    KeyHolder fresh;
    randombytes_buf(fresh.key.data(), fresh.key.size());
    // Mode, contents and fsync come before the link, which makes the key visible under its name.
    // EEXIST counts as success because the key already there is then the one to use.
    const bool linked = ::fchmod(fd, 0600) == 0 && WriteAll(fd, fresh.key.data(), fresh.key.size()) &&
                        ::fsync(fd) == 0 && (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    ::close(fd);
    return linked;
}

bool LoadKey(Key& key, bool create)
{
    if (sodium_init() < 0)
        return false;
    const std::string path = ProtectionKeyPath().utf8_string();
    if (ReadKey(path, key))
        return true;
    // The file is read back instead of keeping the fresh key, since another program's may have
    // come first. An existing file of the wrong size stays as it is and gives false.
    return create && CreateKey(path) && ReadKey(path, key);
}
} // namespace

wxString ProtectionKeyPath()
{
    return ConfigHome() + L"/qorvex/secret.key";
}

bool IsProtectedText(const wxString& stored)
{
    return stored.StartsWith(PROTECTED_TEXT_PREFIX);
}

std::optional<wxString> ProtectText(const wxString& text)
{
    KeyHolder holder;
    if (!LoadKey(holder.key, true))
        return std::nullopt;
    const std::string plain = text.utf8_string();
    // Nonce (24 bytes), tag (16) and text share one buffer: an 8-byte text makes 48 bytes, or 64
    // Base64 characters.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    unsigned char* nonce = sealed.data();
    // A new nonce for every call: repeating one under the same key would reveal how two texts
    // relate.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          holder.key.data());
    std::string encoded(sodium_base64_encoded_len(sealed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), sealed.data(), sealed.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts the terminator, so the string is cut at its first null.
    encoded.resize(encoded.find('\0'));
    return wxString(PROTECTED_TEXT_PREFIX) + wxString::FromUTF8(encoded);
}

std::optional<wxString> UnprotectText(const wxString& stored)
{
    if (!IsProtectedText(stored))
        return std::nullopt;
    const std::string encoded = stored.Mid(wxStrlen(PROTECTED_TEXT_PREFIX)).utf8_string();
    std::vector<unsigned char> sealed(encoded.size());
    size_t length = 0;
    // An empty value is no sealed text; libsodium must not be handed the null buffer it would get.
    if (encoded.empty() ||
        sodium_base642bin(sealed.data(), sealed.size(), encoded.data(), encoded.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    KeyHolder holder;
    if (!LoadKey(holder.key, false))
        return std::nullopt;
    const unsigned char* nonce = sealed.data();
    // Cannot wrap, as length was found to cover at least nonce and tag; the box of an empty text
    // leaves 0 bytes for plain.
    const size_t boxLength = length - crypto_secretbox_NONCEBYTES;
    std::vector<unsigned char> plain(boxLength - crypto_secretbox_MACBYTES);
    // The tag is checked here: a different key or a changed byte gives nonzero and no text.
    if (crypto_secretbox_open_easy(plain.data(), nonce + crypto_secretbox_NONCEBYTES, boxLength, nonce,
                                   holder.key.data()) != 0)
        return std::nullopt;
    wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(plain.data()), plain.size());
    sodium_memzero(plain.data(), plain.size());
    return text;
}
} // namespace platform

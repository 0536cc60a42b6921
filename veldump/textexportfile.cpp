#include "textexportfile.h"

#include <wx/log.h>
#include <wx/string.h>

#include <cerrno>
#include <cstdint>

namespace
{
// The stream's own buffer: large writes go to the disk in few system calls.
constexpr size_t STREAM_BUFFER = 256 * 1024;
// Lines longer than this grow the buffer once and keep it.
constexpr size_t LINE_RESERVE = 16 * 1024;

wxString SystemText(int error)
{
    return wxSysErrorMsgStr(unsigned(error));
}

// The most bytes one wchar_t can take in the file: a doubled quote or the line end's CR LF take two,
// a character beyond the basic plane four.
constexpr size_t MAX_BYTES_PER_CHARACTER = 4;

// One bit per ASCII character of the triggers; other triggers are looked up in the text.
struct TriggerSet
{
    explicit TriggerSet(std::wstring_view triggers) : text(triggers)
    {
        for (const wchar_t character : triggers)
        {
            if (const auto code = std::uint32_t(character); code < 128)
                ascii[code / 64] |= std::uint64_t(1) << (code % 64);
        }
    }
    bool Contains(wchar_t character) const
    {
        if (const auto code = std::uint32_t(character); code < 128)
            return (ascii[code / 64] >> (code % 64)) & 1;
        return text.find(character) != std::wstring_view::npos;
    }

    std::uint64_t ascii[2] = {0, 0};
    std::wstring_view text;
};
} // namespace

CTextExportFile::CTextExportFile()
{
    m_line.reserve(LINE_RESERVE);
}

CTextExportFile::~CTextExportFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool CTextExportFile::Open(const wxString& path, wxString& reason)
{
    wxString ignored;
    Close(ignored);
    m_file = std::fopen(path.utf8_str(), "wbe");
    if (!m_file)
    {
        reason = SystemText(errno);
        return false;
    }
    m_streamBuffer.resize(STREAM_BUFFER);
    std::setvbuf(m_file, m_streamBuffer.data(), _IOFBF, m_streamBuffer.size());
    return true;
}

bool CTextExportFile::Close(wxString& reason)
{
    if (!m_file)
        return true;
    // fclose reports what the final flush or the close itself ran into.
    const bool closed = std::fclose(m_file) == 0;
    const int error = errno;
    m_file = nullptr;
    if (!closed)
        reason = SystemText(error);
    return closed;
}

void CTextExportFile::AppendText(std::wstring_view text)
{
    Append(text, Escape::None);
}

void CTextExportFile::Append(std::wstring_view text, Escape escape)
{
    char* end = Reserve(text.size());
    end = Encode(text, escape, end);
    m_line.resize(size_t(end - m_line.data()));
}

// The value is scanned for a reason to enclose it, then encoded once straight into the line.
void CTextExportFile::AppendValue(std::wstring_view value, std::wstring_view triggers)
{
    const size_t start = m_line.size();
    char* end = Reserve(value.size() + 2);
    const TriggerSet set(triggers);
    bool enclose = !value.empty() && value.front() == L'"';
    for (size_t i = 0; i < value.size() && !enclose; ++i)
        enclose = value[i] == L'\r' || set.Contains(value[i]);
    if (enclose)
    {
        *end++ = '"';
        end = Encode(value, Escape::Quotes, end);
        *end++ = '"';
    }
    else
        end = Encode(value, Escape::None, end);
    m_line.resize(start + size_t(end - (m_line.data() + start)));
}

char* CTextExportFile::Reserve(size_t characters)
{
    const size_t size = m_line.size();
    m_line.resize(size + characters * MAX_BYTES_PER_CHARACTER);
    return m_line.data() + size;
}

bool CTextExportFile::WriteLine(std::wstring_view lineEnd, wxString& reason)
{
    Append(lineEnd, Escape::LineFeeds);
    const size_t written = m_file ? std::fwrite(m_line.data(), 1, m_line.size(), m_file) : 0;
    const int error = errno;
    const bool complete = written == m_line.size();
    m_line.clear();
    if (!complete)
        reason = m_file ? SystemText(error) : wxString(L"Die Datei ist nicht geöffnet");
    return complete;
}

// UTF-8 straight from wchar_t into the reserved room; a code point that is no character (a lone
// surrogate, beyond U+10FFFF) becomes U+FFFD. Answers the new end.
char* CTextExportFile::Encode(std::wstring_view text, Escape escape, char* out)
{
    for (const wchar_t character : text)
    {
        auto code = static_cast<char32_t>(character);
        if (code < 0x80)
        {
            if (code == U'\n' && escape == Escape::LineFeeds)
                *out++ = '\r';
            else if (code == U'"' && escape == Escape::Quotes)
                *out++ = '"';
            *out++ = char(code);
            continue;
        }
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = 0xFFFD;
        if (code < 0x800)
        {
            *out++ = char(0xC0 | (code >> 6));
        }
        else if (code < 0x10000)
        {
            *out++ = char(0xE0 | (code >> 12));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
        }
        else
        {
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
        }
        *out++ = char(0x80 | (code & 0x3F));
    }
    return out;
}

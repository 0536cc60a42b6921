#include "textexportfile.h"

#include <wx/log.h>
#include <wx/string.h>

#include <cerrno>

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

bool NeedsQuotes(std::wstring_view value, std::wstring_view triggers)
{
    if (!value.empty() && value.front() == L'"')
        return true;
    for (const wchar_t character : value)
    {
        if (character == L'\r' || triggers.find(character) != std::wstring_view::npos)
            return true;
    }
    return false;
}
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
    Encode(text, false);
}

void CTextExportFile::AppendValue(std::wstring_view value, std::wstring_view triggers)
{
    if (!NeedsQuotes(value, triggers))
    {
        Encode(value, false);
        return;
    }
    m_line += '"';
    Encode(value, true);
    m_line += '"';
}

bool CTextExportFile::WriteLine(std::wstring_view lineEnd, wxString& reason)
{
    AppendText(lineEnd);
    const size_t written = m_file ? std::fwrite(m_line.data(), 1, m_line.size(), m_file) : 0;
    const int error = errno;
    const bool complete = written == m_line.size();
    m_line.clear();
    if (!complete)
        reason = m_file ? SystemText(error) : wxString(L"Die Datei ist nicht geöffnet");
    return complete;
}

// UTF-8 straight from wchar_t, line feeds written as CR LF; a code point that is no character
// (a lone surrogate, beyond U+10FFFF) becomes U+FFFD.
void CTextExportFile::Encode(std::wstring_view text, bool doubleQuotes)
{
    for (const wchar_t character : text)
    {
        auto code = static_cast<char32_t>(character);
        if (code < 0x80)
        {
            if (code == U'\n')
                m_line += '\r';
            else if (code == U'"' && doubleQuotes)
                m_line += '"';
            m_line += char(code);
            continue;
        }
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = 0xFFFD;
        if (code < 0x800)
        {
            m_line += char(0xC0 | (code >> 6));
        }
        else if (code < 0x10000)
        {
            m_line += char(0xE0 | (code >> 12));
            m_line += char(0x80 | ((code >> 6) & 0x3F));
        }
        else
        {
            m_line += char(0xF0 | (code >> 18));
            m_line += char(0x80 | ((code >> 12) & 0x3F));
            m_line += char(0x80 | ((code >> 6) & 0x3F));
        }
        m_line += char(0x80 | (code & 0x3F));
    }
}

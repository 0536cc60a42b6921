#pragma once
// The text export file: one line at a time built in a UTF-8 buffer and written to a buffered file.
// No window and no reader here, so the export's bytes can be checked on their own and a benchmark
// can write the same text by the same rules.
//
// Values are written as they are, line breaks inside them included; each line feed of the line end
// becomes carriage return plus line feed, so rows end with CR LF.
//
// A value is enclosed in double quotes when it contains a trigger character (the separator's
// characters, line feed, TAB, blank), a carriage return, or starts with a double quote; inside
// enclosed text each double quote is doubled. A value whose only special character is a double
// quote after its start stays bare. Every value reads back with an RFC 4180 reader and the
// separator.

#include <cstdio>
#include <string>
#include <string_view>

class wxString;

class CTextExportFile
{
public:
    CTextExportFile();
    ~CTextExportFile();
    CTextExportFile(const CTextExportFile&) = delete;
    CTextExportFile& operator=(const CTextExportFile&) = delete;

    // Creates or truncates the file. False with the system's reason when it cannot be opened.
    bool Open(const wxString& path, wxString& reason);
    bool IsOpen() const { return m_file != nullptr; }
    // Closes the file; false with the system's reason when the last writes or the close failed. A
    // file that is not open closes successfully.
    bool Close(wxString& reason);

    // The line being built. Clear keeps the buffer's memory for the next line.
    void Clear() { m_line.clear(); }
    bool IsLineEmpty() const { return m_line.empty(); }
    // Appends text as it is (separator, row number, "No.").
    void AppendText(std::wstring_view text);
    // Appends a value, enclosed when the rules above ask for it; triggers: the characters that make
    // a value enclosed besides the carriage return and a leading quote.
    void AppendValue(std::wstring_view value, std::wstring_view triggers);
    // Writes the line and then the line end (its line feeds as CR LF); the line is emptied. False
    // with the system's reason when the write failed.
    bool WriteLine(std::wstring_view lineEnd, wxString& reason);

    // The line's bytes so far (for tests).
    const std::string& GetLine() const { return m_line; }

private:
    // Grows the line by room for the characters at their widest; answers where writing goes on.
    // The caller sizes the line down to what it wrote.
    char* Reserve(size_t characters);
    // What Encode writes as two bytes: nothing, a double quote (doubled inside enclosed text) or a
    // line feed (CR LF in the line end).
    enum class Escape
    {
        None,
        Quotes,
        LineFeeds,
    };
    static char* Encode(std::wstring_view text, Escape escape, char* out);
    // Appends text unenclosed, escaped as asked.
    void Append(std::wstring_view text, Escape escape);

    std::FILE* m_file = nullptr;
    std::string m_line;
    std::string m_streamBuffer;
};

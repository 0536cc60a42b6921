#include "textfunctions.h"

#include <wx/clipbrd.h>

int CopyToClipboard(const CString& text)
{
    if (text.empty() || !wxTheClipboard->Open())
        return 0;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
    return 0;
}

bool SplitString(const wchar_t* text, CStringArray& out, wchar_t separator)
{
    if (!text)
        return false;
    out.clear();
    CString part;
    for (const wchar_t* c = text; *c; ++c)
    {
        if (*c == separator)
        {
            out.Add(part);
            part.clear();
        }
        else
            part += *c;
    }
    out.Add(part);
    return true;
}

CString FormatCountMessage(int count, const wchar_t* singular, const wchar_t* plural, const wchar_t* verb)
{
    if (count <= 0)
        return CString::Format(L"Es wurden keine %s %s.", plural, verb);
    if (count == 1)
        return CString::Format(L"Es wurde ein %s %s.", singular, verb);
    return CString::Format(L"Es wurden %d %s %s.", count, plural, verb);
}

int CheckArguments(int& code, const CStringArray& tokens, const wchar_t* keyword, int min, int max,
                   const wchar_t* second, const wchar_t* third, const wchar_t* fourth)
{
    code = 0;
    if (tokens.empty() || !platform::EqualsNoCase(tokens[0], keyword))
        return 0;
    const int count = int(tokens.size());
    if (count < min)
    {
        code = -52;
        return -1;
    }
    if (count > max)
    {
        code = -53;
        return -1;
    }
    const wchar_t* const words[] = {second, third, fourth};
    for (int i = 0; i < 3; ++i)
    {
        const int position = i + 1;
        if (words[i] && position < count && !platform::EqualsNoCase(tokens[position], words[i]))
        {
            code = -50;
            return -1;
        }
    }
    return 1;
}

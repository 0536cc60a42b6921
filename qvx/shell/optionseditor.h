#pragma once
// Options of the SQL editor: element "editor".

#include "logfont.h"
#include "options.h"
#include "velkit/core/vstringarray.h"

class COptionsEditor : public COptions
{
public:
    COptionsEditor();

    // Puts back the three switches; the font stays.
    void SetDefaults() override;

    // The 235 reserved keywords of the ODBC SQL grammar, upper case, in the ODBC reference's
    // alphabetical order: the editor's highlighting and the SQL window's extended check. Never
    // stored.
    CVStringArray ODBCKeywords;
    int SyntaxHighlighting = 1;
    int CodeCompletion = 1;
    // The line-number margin; the editor's own toggle flips it and saves this set.
    int LineNumbers = 1;
    // Stored as its text form (logfont.h); a stored text that is not of that form leaves it as it
    // is. Its initial face name is "Monospace", the fontconfig alias that every Linux desktop
    // resolves to a fixed-pitch font.
    LogFont Font;

protected:
    std::vector<Element> GetElements() override;
};

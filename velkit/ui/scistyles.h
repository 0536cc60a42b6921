#pragma once
// Colours and the first set-up of the SQL editors: the lexer, its keywords and styles, the fold
// margin and the completion and dwell settings. UI thread only.

#include "platform/colour.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>
#include <span>

class wxStyledTextCtrl;

namespace SciStyles
{
enum class Bold
{
    Keep,
    Off,
    On
};

struct Style
{
    int style; // a style number of the SQL lexer
    COLORREF fore;
    Bold bold;
};

// The styles a SQL editor starts with, each on a white background; styles not listed keep the
// defaults that clearing all styles gives.
std::span<const Style> InitialStyles();

// Keyword list 0 of a new editor (with its trailing blank).
inline constexpr const char* DEFAULT_KEYWORDS =
    "select update insert union delete from where set into values order by asc desc left right inner "
    "join on as and or not ";

// Fore and back always; the size only when above 0, the face only when given (not null).
void SetStyle(wxStyledTextCtrl& editor, int style, COLORREF fore, COLORREF back, int size = 0,
              const char* face = nullptr);

// At creation: the program's SQL lexer, chosen through the lexer catalogue, and keyword list 0.
void SetUpLexer(wxStyledTextCtrl& editor);
// At the first update: every style cleared, the initial styles, margin 2 as the fold margin, the
// lexer's folding off, a line feed between completion entries, completion matching the typed letters
// without regard to case and a dwell time of one second.
void ApplyInitialStyles(wxStyledTextCtrl& editor);
} // namespace SciStyles

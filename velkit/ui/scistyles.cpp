/*
 * Sets up an editor in two steps: SetUpLexer picks the lexer and its keywords, ApplyInitialStyles
 * gives the look and the margin, completion and dwell settings. The colours come from one constant
 * table, which InitialStyles also hands out as a view without copying.
 */
#include "scistyles.h"

#include "scilexers.h"

#include <wx/stc/stc.h>

namespace SciStyles
{
namespace
{
constexpr COLORREF WHITE = 0xFFFFFF;
constexpr int FOLD_MARGIN = 2;
constexpr int FOLD_MARGIN_WIDTH = 16;
constexpr int DWELL_MILLISECONDS = 1000;

// A COLORREF has red in its lowest byte and blue in its third, so 0xD20000 is a blue and 0x000080
// a dark red.
constexpr Style INITIAL_STYLES[] = {
    {0, 0x000000, Bold::Keep},  {1, 0x008000, Bold::Keep},  {21, 0x008000, Bold::Keep},
    {22, 0x008000, Bold::Keep}, {2, 0x007800, Bold::Keep},  {13, 0x007800, Bold::Keep},
    {15, 0x007800, Bold::Keep}, {17, 0x007800, Bold::Keep}, {18, 0x007800, Bold::Keep},
    {23, 0x007800, Bold::Keep}, {3, 0x000000, Bold::Keep},  {4, 0x000080, Bold::Keep},
    {5, 0x808080, Bold::Off},   {6, 0x800080, Bold::Keep},  {7, 0x800080, Bold::Keep},
    {8, 0x000000, Bold::Keep},  {9, 0x000000, Bold::Keep},  {10, 0x000000, Bold::Keep},
    {11, 0x000000, Bold::Keep}, {16, 0x606060, Bold::Off},  {19, 0xD20000, Bold::Keep},
    {20, 0xD20000, Bold::On},
};
} // namespace

std::span<const Style> InitialStyles()
{
    return INITIAL_STYLES;
}

void SetStyle(wxStyledTextCtrl& editor, int style, COLORREF fore, COLORREF back, int size, const char* face)
{
    editor.StyleSetForeground(style, platform::ColourFromRef(fore));
    editor.StyleSetBackground(style, platform::ColourFromRef(back));
    if (size > 0)
        editor.StyleSetSize(style, size);
    if (face)
        editor.StyleSetFaceName(style, wxString::FromUTF8(face));
}

void SetUpLexer(wxStyledTextCtrl& editor)
{
    editor.SetLexer(SciLexers::FromId(SciLexers::SCLEX_QVXQL));
    // Keywords go to the lexer in use, so the lexer has to be chosen first.
    editor.SetKeyWords(0, DEFAULT_KEYWORDS);
}

void ApplyInitialStyles(wxStyledTextCtrl& editor)
{
    // Must come first: it copies the default style over all others and would wipe out the colours
    // set below. Bold::Keep leaves the weight that this copy gives.
    editor.StyleClearAll();
    for (const Style& style : INITIAL_STYLES)
    {
        SetStyle(editor, style.style, style.fore, WHITE);
        if (style.bold != Bold::Keep)
            editor.StyleSetBold(style.style, style.bold == Bold::On);
    }
    editor.SetMarginWidth(FOLD_MARGIN, FOLD_MARGIN_WIDTH);
    editor.SetMarginSensitive(FOLD_MARGIN, true);
    editor.SetMarginType(FOLD_MARGIN, wxSTC_MARGIN_SYMBOL);
    editor.SetMarginMask(FOLD_MARGIN, wxSTC_MASK_FOLDERS);
    editor.SetProperty("fold", "0");
    // Completion lists have to be joined with line feeds to match; names that contain blanks then
    // stay whole.
    editor.AutoCompSetSeparator('\n');
    // SQL names are typed in any case: "CUST" finds "customers", and the choice is the listed name.
    editor.AutoCompSetIgnoreCase(true);
    editor.SetMouseDwellTime(DWELL_MILLISECONDS);
}
} // namespace SciStyles

/*
 * Puts a wxStyledTextCtrl into the document's child frame and runs text access, files, menu
 * commands and printing through it. OnCreate makes the editor, binds its events and applies the
 * styles; the methods that use m_pEditor do so without a check and count on OnCreate having
 * succeeded. Positions are byte offsets into UTF-8 text, so GetText moves both ends to character
 * starts before decoding. PaginateTo and printing share PrintPage, once without drawing to find
 * the page starts, once to draw.
 */
#include "vsciview.h"

#include "scifile.h"
#include "scitext.h"
#include "vchildframe.h"
#include "vscidoc.h"
#include "vsciprintout.h"

#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/windowactivation.h"
#include "platform/windowids.h"
#include "velkit/core/vcommands.h"

#include <wx/printdlg.h>

#include <algorithm>
#include <string_view>

wxIMPLEMENT_DYNAMIC_CLASS(CVSciView, CVView);

namespace
{
// Bytes taken on each side of the caret when nothing is selected: a caret at 25 gives 15 to 35.
constexpr int CURSOR_REACH = 10;
// The longest UTF-8 sequence less its lead byte: how far a character start can lie behind a byte.
constexpr int MAX_CONTINUATION = 3;
constexpr const wchar_t* MARGIN_SECTION = L"PageSetup";
} // namespace

// Callers write the chosen printer settings back through the reference. Without a document manager
// a static takes its place and lives as long as the process.
wxPageSetupDialogData& GetApplicationPageSetup()
{
    if (wxDocManager* manager = wxDocManager::GetDocumentManager())
        return manager->GetPageSetupDialogData();
    static wxPageSetupDialogData processPageSetup;
    return processPageSetup;
}

CVSciView::CVSciView() : m_bMetric(UserWantsMetric()) {}

bool CVSciView::UserWantsMetric()
{
    return SciPrint::UserWantsMetric();
}

CVSciDoc* CVSciView::GetDocument() const
{
    return wxDynamicCast(CVView::GetDocument(), CVSciDoc);
}

CString CVSciView::GetDocumentTitle() const
{
    return GetDocument() ? GetDocument()->GetUserReadableName() : CString();
}

bool CVSciView::OnCreate(wxDocument* doc, long flags)
{
    if (!CVView::OnCreate(doc, flags) || !GetFrame())
        return false;
    // The editor is a child window of the frame, which destroys it; the view only keeps a pointer.
    m_pEditor = new wxStyledTextCtrl(GetFrame(), platform::WindowId(IDC_EDITOR), wxDefaultPosition,
                                     wxDefaultSize, wxBORDER_STATIC | wxTAB_TRAVERSAL);
    SetCanvas(m_pEditor);
    if (auto* frame = wxDynamicCast(GetFrame(), CVChildFrame))
        frame->SetClientWindow(m_pEditor);
    SciStyles::SetUpLexer(*m_pEditor);
    m_pEditor->Bind(wxEVT_STC_CHARADDED, [this](wxStyledTextEvent& event) { OnCharAdded(event); });
    m_pEditor->Bind(wxEVT_STC_ROMODIFYATTEMPT,
                    [this](wxStyledTextEvent& event) { OnModifyAttemptRO(event); });
    m_pEditor->Bind(wxEVT_STC_DWELLSTART, [this](wxStyledTextEvent& event) { OnDwellStart(event); });
    m_pEditor->Bind(wxEVT_STC_DWELLEND, [this](wxStyledTextEvent& event) { OnDwellEnd(event); });
    BindCommands();
    // No frame of the program gives views an initial update; the view stands once it is created.
    OnInitialUpdate();
    return true;
}

void CVSciView::BindCommands()
{
    const std::pair<unsigned, void (wxStyledTextCtrl::*)()> commands[] = {
        {ID_EDIT_UNDO, &wxStyledTextCtrl::Undo},
        {ID_EDIT_REDO, &wxStyledTextCtrl::Redo},
        {ID_EDIT_CUT, &wxStyledTextCtrl::Cut},
        {ID_EDIT_COPY, &wxStyledTextCtrl::Copy},
        {ID_EDIT_PASTE, &wxStyledTextCtrl::Paste},
        {ID_EDIT_CLEAR, &wxStyledTextCtrl::Clear},
        {ID_EDIT_SELECT_ALL, &wxStyledTextCtrl::SelectAll},
    };
    for (const auto& command : commands)
    {
        // The handlers outlive the local table, so they capture copies of its entries.
        const unsigned id = command.first;
        const auto action = command.second;
        const int windowId = platform::WindowId(static_cast<int>(id));
        Bind(
            wxEVT_MENU, [this, action](wxCommandEvent&) { (m_pEditor->*action)(); }, windowId);
        // Only paste depends on the editor's state; the other commands stay enabled.
        Bind(
            wxEVT_UPDATE_UI,
            [this, id](wxUpdateUIEvent& event)
            { event.Enable(id != ID_EDIT_PASTE || m_pEditor->CanPaste()); },
            windowId);
    }
    Bind(wxEVT_MENU, &CVSciView::OnFilePageSetup, this, platform::WindowId(ID_FILE_PAGE_SETUP));
    Bind(wxEVT_MENU, &CVSciView::OnFilePrintPreview, this, platform::WindowId(ID_FILE_PRINT_PREVIEW));
}

void CVSciView::OnInitialUpdate()
{
    SciStyles::ApplyInitialStyles(*m_pEditor);
    UpdateSyntaxHighlighter();
}

void CVSciView::DeleteContents()
{
    // A read-only editor would refuse to clear (and ask the user first); loading sets the state anew.
    m_pEditor->SetReadOnly(false);
    m_pEditor->ClearAll();
    m_pEditor->EmptyUndoBuffer();
}

bool CVSciView::LoadFile(const wxString& path)
{
    m_pEditor->Cancel();
    // Loading is not an edit: with collection off the new text leaves no undo step, and the save
    // point below makes it count as unmodified. The read-only state follows the text, because a
    // read-only editor would refuse it. A failed read runs the same closing steps, so undo
    // collection is on again either way.
    m_pEditor->SetUndoCollection(false);
    const bool loaded = SciFile::Append(*m_pEditor, path);
    m_pEditor->SetReadOnly(m_bUseROFileAttribute && SciFile::IsReadOnly(path));
    m_pEditor->SetUndoCollection(true);
    m_pEditor->EmptyUndoBuffer();
    m_pEditor->SetSavePoint();
    m_pEditor->GotoPos(0);
    return loaded;
}

bool CVSciView::SaveFile(const wxString& path)
{
    return SciFile::Save(*m_pEditor, path);
}

void CVSciView::OnDwellEnd(wxStyledTextEvent&)
{
    if (m_pEditor->CallTipActive())
        m_pEditor->CallTipCancel();
}

void CVSciView::OnModifyAttemptRO(wxStyledTextEvent&)
{
    if (platform::GetMessageBox().Show(L"Der Text ist schreibgeschützt. Wollen Sie ihn trotzdem ändern?",
                                       wxYES_NO | wxICON_QUESTION) == wxYES)
        m_pEditor->SetReadOnly(false);
}

// Moves a byte position back to the start of the character it falls in, looking only at the bytes
// around it: position 10 in a text of 100 bytes reads 7 to 14 and asks about offset 3. Positions
// outside the text are clamped first, so callers may pass them; an empty text gives 0.
int CVSciView::CharStart(int pos)
{
    const int length = m_pEditor->GetLength();
    pos = std::clamp(pos, 0, length);
    const int from = std::max(0, pos - MAX_CONTINUATION);
    const int to = std::min(length, pos + MAX_CONTINUATION + 1);
    if (from >= to)
        return pos;
    const wxCharBuffer bytes = m_pEditor->GetTextRangeRaw(from, to);
    const std::string_view window(bytes.data(), static_cast<std::size_t>(to - from));
    return from + static_cast<int>(SciText::CharStart(window, static_cast<std::size_t>(pos - from)));
}

// A character cut by start is taken whole, one cut by end is left out. If both fall into the same
// character, the result is true with an empty text. An empty or reversed range is refused and
// leaves text untouched.
bool CVSciView::GetText(int start, int end, CString& text)
{
    if (start >= end)
        return false;
    start = CharStart(start);
    end = CharStart(end);
    const wxCharBuffer bytes = m_pEditor->GetTextRangeRaw(start, end);
    text =
        SciText::Decode(std::string_view(bytes.data(), static_cast<std::size_t>(std::max(0, end - start))));
    return true;
}

CString CVSciView::GetTextOnCursor()
{
    CString text;
    if (!m_pEditor->GetSelectionEmpty())
        GetText(m_pEditor->GetSelectionStart(), m_pEditor->GetSelectionEnd(), text);
    else
    {
        const int caret = m_pEditor->GetCurrentPos();
        // Near the edges the range runs outside the text and CharStart clamps it: a caret at 4
        // asks for -6 to 14 and reads from 0.
        GetText(caret - CURSOR_REACH, caret + CURSOR_REACH, text);
    }
    return text;
}

bool CVSciView::InputEquals(const CString& text)
{
    if (!m_pEditor->GetSelectionEmpty())
        return false;
    const int caret = m_pEditor->GetCurrentPos();
    // The length is taken in UTF-8 bytes to match editor positions: "für" has 3 characters but 4
    // bytes, so a caret at 10 compares 6 to 10. An empty text never matches, because GetText
    // refuses the empty range.
    const int length = static_cast<int>(text.utf8_str().length());
    CString before;
    return length <= caret && GetText(caret - length, caret, before) && platform::EqualsNoCase(before, text);
}

bool CVSciView::InputEqualsOnOf(const CString& chars)
{
    const int caret = m_pEditor->GetCurrentPos();
    CString before;
    // PositionBefore steps over a whole character, however many bytes it has. The length test
    // drops one that decodes to more than one wchar_t.
    return m_pEditor->GetSelectionEmpty() && caret > 0 &&
           GetText(m_pEditor->PositionBefore(caret), caret, before) && before.length() == 1 &&
           chars.Find(before[0]) != wxNOT_FOUND;
}

void CVSciView::DefineMarker(int marker, int symbol, COLORREF fore, COLORREF back)
{
    m_pEditor->MarkerDefine(marker, symbol);
    m_pEditor->MarkerSetForeground(marker, platform::ColourFromRef(fore));
    m_pEditor->MarkerSetBackground(marker, platform::ColourFromRef(back));
}

void CVSciView::SetAStyle(int style, COLORREF fore, COLORREF back, int size, const char* face)
{
    SciStyles::SetStyle(*m_pEditor, style, fore, back, size, face);
}

wxPrintout* CVSciView::OnCreatePrintout()
{
    return new CVSciPrintout(*this, !m_pEditor->GetSelectionEmpty());
}

// Extends the list of page starts until the current page has one or the text ends; the list must
// already hold the first start. If a text of 5000 bytes breaks at 1800 and 3600, the list grows
// from {0} to {0, 1800, 3600}, and the third page returns 5000, which ends the loop. The result
// tells whether the current page exists.
bool CVSciView::PaginateTo(wxDC& dc, CVSciPrintout& info)
{
    const int currentPage = info.GetCurPage();
    std::vector<int>& starts = info.PageStarts();
    const int end = info.GetEnd();
    info.SetPaginating(true);
    while (static_cast<int>(starts.size()) < currentPage)
    {
        // The size of the list is the number of the page that begins at its last entry, so the
        // footer is laid out with the right number.
        info.SetCurPage(static_cast<int>(starts.size()));
        const int next = PrintPage(dc, info, starts.back(), end);
        // A page that takes nothing (a line taller than the page) would otherwise repeat forever.
        if (next >= end || next <= starts.back())
            break;
        starts.push_back(next);
    }
    info.SetPaginating(false);
    info.SetCurPage(currentPage);
    return static_cast<int>(starts.size()) >= currentPage;
}

int CVSciView::PrintPage(wxDC& dc, CVSciPrintout& info, int start, int end)
{
    const SciPrint::Margins margins =
        m_rectMargin.IsZero()
            ? SciPrint::Margins{}
            : SciPrint::MarginsToPixels(m_rectMargin, info.GetLogicalPixelsPerInch(), m_bMetric);
    const wxRect pageRect = SciPrint::TextRect(info.GetDrawRect(), {});
    wxRect textRect = SciPrint::TextRect(info.GetDrawRect(), margins);
    // The editor leaves its own fonts selected in the DC after every page.
    dc.SetFont(*wxNORMAL_FONT);
    // Header and footer get textRect by reference to take their space from it, so they come before
    // the text and run while paginating too; otherwise the page breaks found there would not fit
    // the printed pages.
    if (m_bPrintHeader)
        PrintHeader(dc, info, textRect);
    if (m_bPrintFooter)
        PrintFooter(dc, info, textRect);
    return SciPrint::FormatPage(*m_pEditor, dc, !info.IsPaginating(), textRect, pageRect, start, end);
}

void CVSciView::PrintHeader(wxDC& dc, CVSciPrintout& info, wxRect& textRect)
{
    SciPrint::DrawHeader(dc, textRect, SciPrint::HeaderText(GetDocumentTitle(), platform::GetClock().Now()),
                         !info.IsPaginating());
}

void CVSciView::PrintFooter(wxDC& dc, CVSciPrintout& info, wxRect& textRect)
{
    SciPrint::DrawFooter(dc, textRect, SciPrint::FooterText(info.GetCurPage()), !info.IsPaginating());
}

void CVSciView::OnFilePrint(wxCommandEvent&)
{
    wxPrintDialogData dialogData(GetApplicationPageSetup().GetPrintData());
    const bool selection = !m_pEditor->GetSelectionEmpty();
    dialogData.EnableSelection(selection);
    dialogData.SetSelection(selection);
    wxPrinter printer(&dialogData);
    // The printout gets the address of the printer's own dialog data, not of dialogData, because
    // the user's answer lands there and is read only when printing is prepared.
    CVSciPrintout printout(*this, selection, &printer.GetPrintDialogData());
    if (printer.Print(GetFrame(), &printout, true))
        GetApplicationPageSetup().SetPrintData(printer.GetPrintDialogData().GetPrintData());
}

void CVSciView::OnFilePrintPreview(wxCommandEvent&)
{
    wxPrintDialogData dialogData(GetApplicationPageSetup().GetPrintData());
    // The preview owns both printouts, one to show and one to print from the preview.
    auto* preview = new wxPrintPreview(OnCreatePrintout(), OnCreatePrintout(), &dialogData);
    if (!preview->IsOk())
    {
        delete preview;
        return;
    }
    auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(GetFrame()), GetDocumentTitle());
    frame->Initialize();
    frame->Show();
    // It takes the keyboard (Escape closes it): showing alone leaves the keys with the window it
    // disables, with a window manager and without one.
    platform::ActivateTopLevel(*frame);
}

void CVSciView::OnFilePageSetup(wxCommandEvent&)
{
    if (m_bPersistMargins)
        LoadMarginSettings(MARGIN_SECTION);
    // A copy, so Cancel leaves the shared setup alone. The dialog works in millimetres, while the
    // view keeps its margins in the unit m_bMetric selects; only the printer settings go back to
    // the shared setup.
    wxPageSetupDialogData data(GetApplicationPageSetup());
    const SciPrint::Margins millimetres = SciPrint::ToMillimetres(m_rectMargin, m_bMetric);
    data.SetMarginTopLeft(wxPoint(millimetres.left, millimetres.top));
    data.SetMarginBottomRight(wxPoint(millimetres.right, millimetres.bottom));
    wxPageSetupDialog dialog(GetFrame(), &data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxPageSetupDialogData& chosen = dialog.GetPageSetupDialogData();
    const wxPoint topLeft = chosen.GetMarginTopLeft(), bottomRight = chosen.GetMarginBottomRight();
    m_rectMargin = SciPrint::FromMillimetres({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, m_bMetric);
    if (m_bPersistMargins)
        SaveMarginSettings(MARGIN_SECTION);
    GetApplicationPageSetup().SetPrintData(chosen.GetPrintData());
}

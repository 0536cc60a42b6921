/*
 * Runs wx's print sequence over the editor view. OnPreparePrinting settles what to print and lays
 * all pages out once, filling m_aPageStart; GetPageInfo, HasPage and OnPrintPage then answer from
 * that list, so they need the preparation to have run.
 */
#include "vsciprintout.h"

#include "vsciview.h"

#include <wx/dcmemory.h>

#include <climits>

CVSciPrintout::CVSciPrintout(CVSciView& view, bool printSelection, const wxPrintDialogData* dialog)
    : wxPrintout(view.GetDocumentTitle()), m_view(view), m_pDialog(dialog), m_bSelection(printSelection)
{
}

wxSize CVSciPrintout::GetLogicalPixelsPerInch() const
{
    int x = 0, y = 0;
    GetPPIScreen(&x, &y);
    return wxSize(x, y);
}

int CVSciPrintout::GetEnd() const
{
    wxStyledTextCtrl& editor = *m_view.GetCtrl();
    return m_bSelection ? editor.GetSelectionEnd() : editor.GetTextLength();
}

void CVSciPrintout::PrepareDC()
{
    MapScreenSizeToPage();
    m_rectDraw = GetLogicalPageRect();
}

void CVSciPrintout::OnPreparePrinting()
{
    wxStyledTextCtrl& editor = *m_view.GetCtrl();
    if (m_pDialog)
        m_bSelection = m_pDialog->GetSelection();
    // An empty selection falls back to the whole text. The first start is entered before any
    // layout, so even an empty text has one page.
    m_bSelection = m_bSelection && !editor.GetSelectionEmpty();
    m_aPageStart.assign(1, m_bSelection ? editor.GetSelectionStart() : 0);

    // A preview prepares before it has a DC of its own; a screen DC measures as well.
    wxBitmap scratch(1, 1);
    wxMemoryDC measure(scratch);
    const bool borrowed = !GetDC();
    if (borrowed)
        SetDC(&measure);
    PrepareDC();
    // PaginateTo stops at the current page, so the highest number makes it run to the end of the
    // text.
    m_nCurPage = INT_MAX;
    m_view.PaginateTo(*GetDC(), *this);
    m_nCurPage = 1;
    // measure ends with this function, so the printout must not keep its address.
    if (borrowed)
        SetDC(nullptr);
}

void CVSciPrintout::OnEndPrinting()
{
    m_aPageStart.clear();
}

void CVSciPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    const int pages = static_cast<int>(m_aPageStart.size());
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = pages;
}

bool CVSciPrintout::HasPage(int page)
{
    return page >= 1 && page <= static_cast<int>(m_aPageStart.size());
}

bool CVSciPrintout::OnPrintPage(int page)
{
    if (!HasPage(page) || !GetDC())
        return false;
    m_nCurPage = page;
    PrepareDC();
    m_view.PrintPage(*GetDC(), *this, m_aPageStart[page - 1], GetEnd());
    return true;
}

#pragma once
// One print or preview run of an editor view: wx's printout protocol on the outside, the view's
// printing operations (PaginateTo, PrintPage, PrintHeader, PrintFooter) on the inside. All pages
// are laid out when printing is prepared, so the dialog and the preview know the page count. The
// view must outlive the printout. UI thread only.

#include <wx/print.h>

#include <vector>

class CVSciView;

class CVSciPrintout : public wxPrintout
{
public:
    // printSelection: print the editor's selection rather than the whole text. With a dialog, its
    // answer (read when printing is prepared) decides instead.
    CVSciPrintout(CVSciView& view, bool printSelection, const wxPrintDialogData* dialog = nullptr);

    // What the view's printing operations work with.
    int GetCurPage() const { return m_nCurPage; }
    void SetCurPage(int page) { m_nCurPage = page; }
    // The page in logical units, which stand for screen pixels on every device.
    const wxRect& GetDrawRect() const { return m_rectDraw; }
    wxSize GetLogicalPixelsPerInch() const;
    bool PrintsSelection() const { return m_bSelection; }
    // True while pages are only laid out: nothing may be drawn.
    bool IsPaginating() const { return m_bPaginating; }
    void SetPaginating(bool paginating) { m_bPaginating = paginating; }
    // The text position each page starts at (index = page - 1).
    std::vector<int>& PageStarts() { return m_aPageStart; }
    // The position printing ends at: the selection end, else the text length.
    int GetEnd() const;

    void OnPreparePrinting() override;
    void OnEndPrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

private:
    // Scales the DC so that logical units are screen pixels and takes the page rectangle.
    void PrepareDC();

    CVSciView& m_view;
    const wxPrintDialogData* m_pDialog;
    bool m_bSelection;
    bool m_bPaginating = false;
    int m_nCurPage = 1;
    wxRect m_rectDraw;
    std::vector<int> m_aPageStart;
};

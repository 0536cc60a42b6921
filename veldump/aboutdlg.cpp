/*
 * Builds the plug-in's About box entirely in code, including a banner painted into a bitmap.
 * CreateControls lays out the controls from top to bottom and leaves the version label empty;
 * OnInitDialog fills that label and sets the focus, so the controls must exist by the time it gets
 * there.
 */
#include "aboutdlg.h"

#include "platform/launcher.h"
#include "platform/version.h"
#include "platform/windowids.h"
#include "velkit/core/vreport.h"
#include "velkit/ui/vwinappex.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

using platform::WindowId;

namespace
{
// The banner across the top: drawn here, so the library carries no image files.
wxBitmap MakeBanner(const wxSize& size, const wxFont& font)
{
    // Positions are fractions of the banner size, so the layout follows the dialog's scaling. At a
    // width of 480 pixels both texts keep 480 / 24 = 20 pixels from their edge.
    wxBitmap banner(size);
    wxMemoryDC dc(banner);
    dc.GradientFillLinear(wxRect(size), wxColour(0x1F, 0x4E, 0x79), wxColour(0x6F, 0xA8, 0xDC), wxEAST);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(font.Bold().Scaled(2.0f));
    const wxSize title = dc.GetTextExtent(L"Text Export");
    dc.DrawText(L"Text Export", size.x / 24, (size.y - title.y) / 2);
    dc.SetFont(font);
    const wxSize sub = dc.GetTextExtent(L"Qorvex Plug-In");
    dc.DrawText(L"Qorvex Plug-In", size.x - sub.x - size.x / 24, size.y - sub.y - size.y / 8);
    // The bitmap must be released from the drawing context before it is handed out, since a bitmap
    // still selected there may not be usable elsewhere.
    dc.SelectObject(wxNullBitmap);
    return banner;
}
} // namespace

CAboutDlg::CAboutDlg(wxWindow* parent) : CVDialog(IDD, parent, L"Text Export - Plugin") {}

CString CAboutDlg::GetVersionText()
{
    // Only the address matters: it lies inside the library holding this code, so the path found is
    // that of the plug-in and not of the program that loaded it.
    static const int anchor = 0;
    return FormatString(L"Version: %s", CVWinAppEx::GetVersion(platform::ModulePathOf(&anchor)));
}

void CAboutDlg::CreateControls()
{
    // Dialog units grow with the dialog's font, so the banner and the text width derived from this
    // size scale along with it.
    const wxSize size = ConvertDialogToPixels(wxSize(383, 179));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(
        new wxStaticBitmap(this, WindowId(IDB_BANNER),
                           MakeBanner(wxSize(size.x, ConvertDialogToPixels(wxSize(0, 55)).y), GetFont())),
        0, wxEXPAND);
    top->Add(new wxStaticText(this, WindowId(IDC_TITLE), L"Text Export Plug-In für Qorvex 2.0"), 0,
             wxLEFT | wxRIGHT | wxTOP, 12);
    auto* text =
        new wxStaticText(this, WindowId(IDC_TEXT),
                         L"Das \"Text Export\"-Plugin ist kompatibel zum Qorvex (QVX) ab Version 2.0. "
                         L"Ein Einsatz mit älteren Versionen ist leider nicht möglich. ");
    // The 24 pixels are the 12-pixel border on the left and right of the text; wrapping at the
    // full width would make the dialog wider than the banner.
    text->Wrap(size.x - 24);
    top->Add(text, 0, wxALL, 12);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 12);
    top->Add(new wxStaticText(this, WindowId(IDC_VERSION), wxString()), 0, wxLEFT | wxRIGHT | wxTOP, 12);
    auto* link = new wxHyperlinkCtrl(this, WindowId(IDC_HOMEPAGE), QVX_HOMEPAGE_URL, QVX_HOMEPAGE_URL);
    // Through the launcher, which tests answer, not wx's own browser call.
    link->Bind(wxEVT_HYPERLINK,
               [](wxHyperlinkEvent& event) { platform::GetLauncher().OpenUrl(event.GetURL()); });
    top->Add(link, 0, wxALL, 12);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 12);
    top->Add(new wxButton(this, WindowId(platform::IDOK), L"OK"), 0, wxALIGN_RIGHT | wxALL, 12);
    SetSizer(top);
}

bool CAboutDlg::OnInitDialog()
{
    // The base class runs first, and its result is returned unchanged at the end.
    const bool loaded = CVDialog::OnInitDialog();
    SetHeader(IDC_TITLE);
    _SetWindowText(IDC_VERSION, GetVersionText());
    if (auto* ok = GetDlgItem(platform::IDOK))
        ok->SetFocus();
    return loaded;
}

/*
 * Shows the product name, version and homepage, and supplies the application icon that other
 * dialogs use too. CreateControls lays out the window with an empty version field; OnInitDialog
 * fills it in from the program's module and sets the focus.
 */
#include "aboutdlg.h"

#include "qorvexapp.h"
#include "shell/appicon.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"

#include "platform/launcher.h"
#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

CAboutDlg::CAboutDlg(wxWindow* parent) : CVDialog(IDD, parent, L"Info über Qorvex") {}

wxBitmapBundle CAboutDlg::AppIcon(int size)
{
    // Made from the vector source on each call, so callers can ask for their own size, such as 48
    // here and 32 in the snippet dialogs.
    return wxBitmapBundle::FromSVG(APP_ICON_SVG, wxSize(size, size));
}

void CAboutDlg::CreateControls()
{
    using platform::WindowId;
    auto* picture = new wxStaticBitmap(this, wxID_ANY, AppIcon(48));
    auto* product = new wxStaticText(this, WindowId(IDC_PRODUCT), L"Qorvex 3.0");
    auto* version = new wxStaticText(this, WindowId(IDC_VERSION), wxString());
    const wxString address = KT::MAKROS::Makro(L"$(.Homepage)");
    // The expanded macro serves as both the visible label and the target.
    auto* homepage = new wxHyperlinkCtrl(this, WindowId(IDC_HOMEPAGE), address, address);
    // The address opens through the launcher, like every other address of the program.
    homepage->Bind(wxEVT_HYPERLINK,
                   [](wxHyperlinkEvent& event) { platform::GetLauncher().OpenUrl(event.GetURL()); });
    auto* ok = new wxButton(this, wxID_OK, L"OK");

    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(product, 0, wxBOTTOM, 6);
    texts->Add(version, 0, wxBOTTOM, 6);
    texts->Add(homepage, 0);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(picture, 0, wxALL, 12);
    row->Add(texts, 1, wxTOP | wxRIGHT | wxBOTTOM, 12);
    row->Add(ok, 0, wxALL, 12);
    SetSizer(row);
}

bool CAboutDlg::OnInitDialog()
{
    const bool loaded = CVDialog::OnInitDialog();
    SetHeader(IDC_PRODUCT);
    _SetWindowText(IDC_VERSION,
                   FormatString(L"Version: %s", CVWinAppEx::GetVersion(CQorvexApp::GetModulePath())));
    // Puts the focus on OK instead of the link, so that Enter closes the dialog.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetFocus();
    return loaded;
}

#pragma once
// A settings page for window tests: one text field bound to the page's value, and a modified flag
// the test sets.

#include "velkit/ui/vmfcpropertypage.h"

#include "platform/windowids.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace qvxtest
{
constexpr int IDC_PAGE_VALUE = 5012; // inside wx's reserved range, as many of the program's are

template <typename Base> class TestPageOf : public Base
{
public:
    explicit TestPageOf(const wxString& caption) : Base(4001, caption) {}

    int IsModified() const override { return modified; }
    void OnOK() override { ++applied; }

    wxString value;
    int modified = 0;
    int applied = 0;

protected:
    void CreateControls(wxWindow* page) override
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxTextCtrl(page, platform::WindowId(IDC_PAGE_VALUE), L"", wxDefaultPosition,
                                  wxSize(200, -1), 0, wxGenericValidator(&value)),
                   0, wxALL, 10);
        page->SetSizer(sizer);
    }
};

using TestPage = TestPageOf<CVPropertyPage>;
using TestOptionsPage = TestPageOf<CVMFCPropertyPage>;
} // namespace qvxtest

#pragma once
// The options dialog: the seven options pages in a list with images, without Apply. Each page edits
// the live fields of the application's option sets; OK saves the sets of the pages the user
// opened, Cancel reads them back. A set that could not be saved is reported once, naming the file,
// and its values stay live for this run. UI thread only.

#include "optionspages.h"

#include "velkit/ui/vpropertysheet.h"

#include <wx/gdicmn.h>

class COptionsManager;

class COptionsDlg : public CVPropertySheet
{
public:
    // The main frame passes "Optionen", itself and 0. The manager must outlive the dialog.
    COptionsDlg(COptionsManager& options, const wxString& caption, wxWindow* parent, int selectPage = 0);

    // The page at that display index (0 .. 6).
    COptionsBasePage& GetOptionsPage(int index);

protected:
    void OnInitDialog() override;
    void OnApplied() override;

private:
    COptionsGeneralPage m_general;
    COptionsLogInOutPage m_logInOut;
    COptionsEditorPage m_editor;
    COptionsSQLPage m_sql;
    COptionsGridPage m_grid;
    COptionsConsolePage m_console;
    COptionsSchemaBrowserPage m_schemaBrowser;
};

// Where a window belongs so that it stays on screen, its size kept: a negative left or top becomes
// 0; otherwise a right or bottom edge beyond the work area moves it back by the excess.
wxPoint KeepOnScreen(const wxRect& window, const wxRect& workArea);

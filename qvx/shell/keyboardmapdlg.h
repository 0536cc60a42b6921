#pragma once
// "Tastaturbelegung": every command of the main window with its keys and description, printable.
// UI thread only.

#include "velkit/ui/vdialog.h"

class CVAcceleratorTable;

class CKeyboardMapDlg : public CVDialog
{
public:
    enum : unsigned
    {
        IDD = 32777,
    };

    struct Row
    {
        wxString command;
        wxString keys; // every key of the command, joined by ", "
        wxString description;
    };

    CKeyboardMapDlg(wxWindow* parent, const CVAcceleratorTable& keys);

    // The rows in menu order; the menu mnemonic taken out of the names.
    static std::vector<Row> BuildRows(const CVAcceleratorTable& keys);
    // The rows as an HTML table for printing.
    static wxString ToHtml(const std::vector<Row>& rows);

protected:
    void CreateControls() override;

private:
    std::vector<Row> m_Rows;
};

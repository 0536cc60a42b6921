#pragma once
// The text export's settings page: the plug-in's defaults in "Eigenschaften (Defaults)" and each
// query window's own settings in its settings sheet. The values live in m_values; the page only
// shows and takes them (no validation). UI thread only.

#include "textexportsettings.h"

#include "velkit/ui/vpropertypage.h"

class CTextExportPP : public CVPropertyPage
{
public:
    enum : int
    {
        IDD = 4001,
        IDC_INFO = 5000,
        IDC_ACTIVE = 5008,
        IDC_ROWNUMBERS = 5010,
        IDC_SEPARATOR = 5012,
        IDC_COLNAMES = 5013,
        IDC_FILENAME = 5014,
        IDC_TAB = 5015,
        IDC_OTHER = 5016,
    };

    CTextExportPP();

    // Takes the values from the controls first, so Apply keeps them at once.
    bool OnApply() override;

    CTextExportSettings m_values;

protected:
    void CreateControls(wxWindow* page) override;
    bool DoDataExchange(bool save) override;

private:
    void OnInfo();
};

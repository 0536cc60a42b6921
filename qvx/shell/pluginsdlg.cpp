/*
 * Lists the plugins of the kernel and lets the user add, remove, activate and configure them. The
 * handlers take the selected row's module path as the key for the kernel, which acts at once.
 * Those that change something set m_bChanged and call Refresh, which rebuilds the list, restores
 * the selection and updates the buttons. SaveSettings has the kernel save only when that flag is
 * set.
 */
#include "shell/pluginsdlg.h"

#include "shell/aboutdlg.h"
#include "shell/dsnmanager.h"
#include "shell/reporting.h"

#include "platform/filedialogs.h"
#include "platform/messagebox.h"
#include "platform/windowids.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vpluginkernel.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>

#include <functional>

using platform::WindowId;

namespace
{
constexpr const wchar_t* PLUGIN_DIR = L"$(.PluginDir)";
constexpr const wchar_t* SELECT_ROW = L"Bitte markieren Sie ein Element.";
} // namespace

CPluginsDlg::CPluginsDlg(CVPluginKernel& kernel, wxWindow* parent)
    : CVDialog(CAboutDlg::AppIcon(32), L"Plugins",
               L"Qorvex kann mit speziellen Plugins erweitert werden. Hier können Sie die Plugins verwalten.",
               IDD, parent, L"Plugin-Manager"),
      m_kernel(kernel)
{
    m_strHelpTitle = L"plugins";
}

// Replaces the plugin folder at the start of a path by its macro, so the stored path follows the
// folder. With the folder "/opt/plugins/", "/opt/plugins/a.so" becomes "$(.PluginDir)/a.so". A
// path outside the folder, or an empty folder, leaves the path as it is.
CString CPluginsDlg::StoredPath(const wxString& path, const wxString& pluginFolder)
{
    wxString folder = pluginFolder;
    while (folder.length() > 1 && folder.EndsWith(L"/"))
        folder.RemoveLast();
    if (folder.empty())
        return path;
    // The closing slash keeps "/opt/plugins2/a.so" from matching "/opt/plugins". The root already
    // ends in one; a second would match no ordinary path.
    const wxString prefix = folder == L"/" ? folder : folder + L"/";
    if (!path.StartsWith(prefix))
        return path;
    // The parentheses are needed: PLUGIN_DIR and the literal are both plain pointers, which cannot
    // be added.
    return PLUGIN_DIR + (L"/" + path.Mid(prefix.length()));
}

void CPluginsDlg::CreateControls()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new wxListCtrl(this, WindowId(IDC_LIST), wxDefaultPosition, FromDIP(wxSize(580, 240)),
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // The columns must be added in the order of the COL_ constants, by which the cells are read
    // and written.
    m_pList->AppendColumn(L"Plugin", wxLIST_FORMAT_LEFT, FromDIP(120));
    m_pList->AppendColumn(L"Version", wxLIST_FORMAT_LEFT, FromDIP(60));
    m_pList->AppendColumn(L"Modul", wxLIST_FORMAT_LEFT, FromDIP(340));
    m_pList->AppendColumn(L"Aktiv", wxLIST_FORMAT_LEFT, FromDIP(50));
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    // Clearing the selection selects no other row, so this event is needed to disable the buttons
    // again.
    m_pList->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    row->Add(m_pList, 1, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto add = [&](int id, const wchar_t* label, std::function<void()> handler)
    {
        auto* button = new wxButton(this, WindowId(id), label);
        // The handler is captured by copy because the parameter is gone once add returns, while
        // the button keeps calling it.
        button->Bind(wxEVT_BUTTON, [handler](wxCommandEvent&) { handler(); });
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 6);
    };
    add(IDC_ADD, L"Hinzufügen...", [this] { OnAdd(); });
    add(IDC_REMOVE, L"Entfernen", [this] { OnRemove(); });
    add(IDC_ACTIVATE, L"Aktivieren", [this] { OnActivate(1); });
    add(IDC_DEACTIVATE, L"Deaktivieren", [this] { OnActivate(0); });
    add(IDC_INFO, L"Info...", [this] { OnInfo(); });
    add(IDC_OPTIONS, L"Optionen...", [this] { OnOptions(); });
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, WindowId(platform::IDOK), L"Schließen"), 0, wxEXPAND);
    row->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 10);
    SetSizer(row);
}

bool CPluginsDlg::OnInitDialog()
{
    // The base class runs first, since Refresh uses m_pList without a check and the list must
    // exist by then.
    const bool loaded = CVDialog::OnInitDialog();
    Refresh();
    return loaded;
}

void CPluginsDlg::SaveSettings()
{
    if (m_bChanged)
        m_kernel.Save();
    // A second call without further changes then saves nothing.
    m_bChanged = false;
}

void CPluginsDlg::Refresh()
{
    m_pList->Freeze();
    CString selected;
    // The selection is remembered by module path, as row numbers may shift when the list is
    // rebuilt.
    if (const long row = GetSelectedRow(); row >= 0)
        selected = m_pList->GetItemText(row, COL_MODULE);
    m_pList->DeleteAllItems();

    CStringArray lines;
    // Both calls fill the same array, loaded plugins first; m_nLoaded is taken before the others
    // follow.
    m_nLoaded = m_kernel.GetPluginList(lines);
    m_kernel.GetNotLoadedList(lines);
    long select = -1;
    for (size_t index = 0; index < lines.size(); ++index)
    {
        // Empty fields are kept so that later ones stay in their columns: a line with no version
        // still has its module in the third field.
        const wxArrayString fields = wxStringTokenize(lines[index], L"\t", wxTOKEN_RET_EMPTY_ALL);
        const long row = m_pList->InsertItem(long(index), fields.empty() ? wxString() : fields[0]);
        // Starts after the name, which InsertItem has set, and stops early on a line with fewer
        // fields.
        for (int column = COL_VERSION; column <= COL_ACTIVE && size_t(column) < fields.size(); ++column)
            m_pList->SetItem(row, column, fields[column]);
        if (!selected.empty() && fields.size() > COL_MODULE && fields[COL_MODULE].IsSameAs(selected, false))
            select = row;
    }
    // After a removal the old path is usually not found; then no row is selected.
    if (select >= 0)
    {
        m_pList->SetItemState(select, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_pList->EnsureVisible(select);
    }
    m_pList->Thaw();
    // Called directly, so the buttons are right even when no row was selected again.
    UpdateButtons();
    theDSNManager.NotifyPluginsChanged();
}

long CPluginsDlg::GetSelectedRow() const
{
    return m_pList ? m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

// Without a row only Add is enabled; a plugin that is not loaded can also be removed. A loaded one
// offers options and info as well, and either Activate or Deactivate, depending on its state.
void CPluginsDlg::UpdateButtons()
{
    const long row = GetSelectedRow();
    const bool loaded = row >= 0 && !IsNotLoaded(row);
    const CString path = row >= 0 ? m_pList->GetItemText(row, COL_MODULE) : CString();
    const bool active = loaded && !path.empty() && m_kernel.IsPluginActive(path.wc_str());
    _EnableWindow(IDC_ADD, true);
    _EnableWindow(IDC_REMOVE, row >= 0);
    _EnableWindow(IDC_OPTIONS, loaded);
    _EnableWindow(IDC_INFO, loaded);
    _EnableWindow(IDC_ACTIVATE, loaded && !active);
    _EnableWindow(IDC_DEACTIVATE, active);
}

// Tells the user when no row is selected and returns false, leaving path and row untouched. row
// may be null if the caller needs only the path.
bool CPluginsDlg::GetSelectedPath(CString& path, long* row) const
{
    const long selected = GetSelectedRow();
    if (selected < 0)
    {
        platform::ShowMessageBox(SELECT_ROW, wxOK | wxICON_INFORMATION);
        return false;
    }
    path = m_pList->GetItemText(selected, COL_MODULE);
    if (row)
        *row = selected;
    return true;
}

void CPluginsDlg::OnAdd()
{
    platform::FileRequest request;
    request.title = L"Wählen Sie ein Plugin aus.";
    // The dialog needs the real folder, so the macro is expanded here; StoredPath puts it back
    // below.
    request.folder = KT::MAKROS::Makro(PLUGIN_DIR, L"");
    request.wildcard = L"Plugins (*.so)|*.so";
    request.style = wxFD_FILE_MUST_EXIST;
    wxString chosen;
    if (!platform::GetFileDialogs().ChooseFile(this, request, chosen))
        return;
    const CString path = StoredPath(chosen, request.folder);
    // A failed load leaves the list and m_bChanged as they were.
    if (!m_kernel.LoadPlugin(path.wc_str(), true))
        return;
    m_bChanged = true;
    ReportInfo(FormatString(L"Plugin '%s' geladen.", chosen));
    Refresh();
}

void CPluginsDlg::OnRemove()
{
    CString path;
    long row = -1;
    if (!GetSelectedPath(path, &row))
        return;
    // The name is read before Refresh deletes the row, as the final report still needs it.
    const CString name = m_pList->GetItemText(row, COL_NAME);
    if (platform::ShowMessageBox(FormatString(L"Möchten Sie das Plugin '%s' wirklich entfernen?", name),
                                 wxYES_NO | wxICON_QUESTION) != platform::IDYES)
        return;
    // There is nothing to unload here, so the kernel only drops its entry.
    if (IsNotLoaded(row))
    {
        // The call stands left of || so that it runs even when m_bChanged is already true.
        m_bChanged = m_kernel.ForgetNotLoaded(path.wc_str()) != 0 || m_bChanged;
        Refresh();
        return;
    }
    // The kernel may refuse while the plugin is in use; the row then stays and nothing is marked
    // as changed.
    if (!m_kernel.UnloadPlugin(path.wc_str()))
    {
        platform::ShowMessageBox(
            L"Das Plugin wird zurzeit noch benutzt und kann daher nicht entladen werden. "
            L"Schließen Sie alle Dokumente und versuchen Sie es erneut.",
            wxOK | wxICON_WARNING);
        return;
    }
    m_bChanged = true;
    Refresh();
    ReportInfo(FormatString(L"Das Plugin '%s' wurde entladen.", name));
}

void CPluginsDlg::OnActivate(int active)
{
    CString path;
    if (!GetSelectedPath(path))
        return;
    if (m_kernel.ActivatePlugin(path.wc_str(), active))
        m_bChanged = true;
    // Runs even if the kernel refused, so the list and buttons show the state it really has.
    Refresh();
}

void CPluginsDlg::OnOptions()
{
    CString path;
    if (GetSelectedPath(path))
        m_kernel.DoSettingsDlg(path.wc_str());
}

void CPluginsDlg::OnInfo()
{
    CString path;
    if (GetSelectedPath(path))
        m_kernel.DoAboutDlg(path.wc_str());
}

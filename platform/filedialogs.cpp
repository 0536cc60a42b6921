#include "filedialogs.h"

#include "seam.h"

#include <wx/arrstr.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/wxcrt.h>

#include <gtk/gtk.h>

namespace platform
{
namespace
{
// GTK's file dialog checks a typed path in the background before it closes, and the dialog stays
// modal meanwhile: the keys typed right after Enter went onto the end of the path (which it then
// refused) instead of into the window that opens next. Enter on a typed path that names an existing
// file to open closes the dialog with that path as the key goes down; every other path (a folder,
// a missing file) gets GTK's own answer.
class EnterOpensTypedFile
{
public:
    explicit EnterOpensTypedFile(wxFileDialog& dialog) : m_dialog(dialog)
    {
        g_signal_connect(dialog.GetHandle(), "key-press-event", G_CALLBACK(OnKeyPress), this);
    }
    // The path taken on Enter; empty when the dialog closed otherwise.
    const wxString& Chosen() const { return m_chosen; }

private:
    static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* key, gpointer self)
    {
        const bool enter = key->keyval == GDK_KEY_Return || key->keyval == GDK_KEY_KP_Enter ||
                           key->keyval == GDK_KEY_ISO_Enter;
        if (!enter || (key->state & gtk_accelerator_get_default_mod_mask()) != 0)
            return FALSE;
        return static_cast<EnterOpensTypedFile*>(self)->OnEnter(GTK_FILE_CHOOSER(widget),
                                                                gtk_window_get_focus(GTK_WINDOW(widget)));
    }

    gboolean OnEnter(GtkFileChooser* chooser, GtkWidget* focus)
    {
        // The location field presses the default button with Enter; the list and the buttons keep
        // theirs.
        if (gtk_file_chooser_get_action(chooser) != GTK_FILE_CHOOSER_ACTION_OPEN || !focus ||
            !GTK_IS_ENTRY(focus) || !gtk_entry_get_activates_default(GTK_ENTRY(focus)))
            return FALSE;
        gchar* typed = gtk_file_chooser_get_filename(chooser);
        const wxString path = typed ? wxString::FromUTF8(typed) : wxString();
        g_free(typed);
        if (path.empty() || !wxFileName::FileExists(path))
            return FALSE;
        m_chosen = path;
        m_dialog.EndModal(wxID_OK);
        return TRUE;
    }

    wxFileDialog& m_dialog;
    wxString m_chosen;
};

class SystemFileDialogs : public FileDialogs
{
public:
    bool ChooseFolder(wxWindow* parent, const wxString& title, const wxString& start,
                      wxString& folder) override
    {
        wxDirDialog dialog(parent, title, start, wxDD_DEFAULT_STYLE);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        folder = dialog.GetPath();
        return true;
    }

    bool ChooseFile(wxWindow* parent, const FileRequest& request, wxString& path) override
    {
        wxFileDialog dialog(parent, request.title, request.folder, request.name,
                            CaseInsensitiveWildcard(request.wildcard),
                            (request.save ? wxFD_SAVE : wxFD_OPEN) | request.style);
        const EnterOpensTypedFile enter(dialog);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = enter.Chosen().empty() ? dialog.GetPath() : enter.Chosen();
        return true;
    }
};

// Every letter as a bracket of both cases; a pattern with brackets of its own stays as it is.
wxString IgnoringCase(const wxString& pattern)
{
    if (pattern.find(L'[') != wxString::npos)
        return pattern;
    wxString folded;
    for (const wxUniChar c : pattern)
    {
        const wxUniChar lower = wxTolower(c);
        const wxUniChar upper = wxToupper(c);
        if (lower == upper)
            folded += c;
        else
            folded << L'[' << lower << upper << L']';
    }
    return folded;
}

SystemFileDialogs g_systemDialogs;
constinit Seam<FileDialogs> g_dialogs(g_systemDialogs);
} // namespace

wxString CaseInsensitiveWildcard(const wxString& wildcard)
{
    wxArrayString parts = wxSplit(wildcard, L'|', L'\0');
    // Descriptions and pattern lists take turns.
    for (size_t index = 1; index < parts.size(); index += 2)
    {
        wxArrayString patterns;
        for (const wxString& pattern : wxSplit(parts[index], L';', L'\0'))
        {
            patterns.push_back(pattern);
            if (const wxString folded = IgnoringCase(pattern); folded != pattern)
                patterns.push_back(folded);
        }
        parts[index] = wxJoin(patterns, L';', L'\0');
    }
    return wxJoin(parts, L'|', L'\0');
}

FileDialogs& GetFileDialogs()
{
    return g_dialogs.Get();
}

void SetFileDialogs(FileDialogs* dialogs)
{
    g_dialogs.Set(dialogs);
}
} // namespace platform

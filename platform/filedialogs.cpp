#include "filedialogs.h"

#include "seam.h"

#include <wx/arrstr.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/wxcrt.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <vector>

namespace platform
{
namespace
{
// GTK's file and folder dialogs decide on Enter in the background while they stay modal: a typed
// path is checked first, and a file chosen in the list waits for the default button's pressed look.
// Keys typed meanwhile went into the dialog, onto the end of the path or into the list's search.
// Enter in the location field or the file list ends the dialog as the key goes down with what it
// would accept (a file to open; a name to save, after the overwrite question; a typed folder to
// choose), and the keys typed after it go on to the dialog's parent. Anything else gets GTK's own
// answer.
class EnterTakesChoice
{
public:
    explicit EnterTakesChoice(wxDialog& dialog) : m_dialog(dialog)
    {
        GtkWindow* window = GTK_WINDOW(dialog.GetHandle());
        OnSetFocus(window, gtk_window_get_focus(window), this);
        g_signal_connect(window, "set-focus", G_CALLBACK(OnSetFocus), this);
    }
    // The path taken on Enter, or the dialog's answer when it closed otherwise.
    wxString ChosenOr(const wxString& answer) const { return m_chosen.empty() ? answer : m_chosen; }

private:
    // The keys reach the focused part through its "event" signal, also those the location field's
    // completion list passes on while it holds the keyboard, which the dialog itself never sees.
    static void OnSetFocus(GtkWindow*, GtkWidget* focus, gpointer self)
    {
        constexpr const char* HOOKED = "qvx-enter-hooked";
        if (!focus || g_object_get_data(G_OBJECT(focus), HOOKED))
            return;
        g_object_set_data(G_OBJECT(focus), HOOKED, self);
        g_signal_connect(focus, "event", G_CALLBACK(OnEvent), self);
    }

    static gboolean OnEvent(GtkWidget* focus, GdkEvent* event, gpointer self)
    {
        if (event->type != GDK_KEY_PRESS)
            return FALSE;
        const GdkEventKey& key = event->key;
        const bool enter =
            key.keyval == GDK_KEY_Return || key.keyval == GDK_KEY_KP_Enter || key.keyval == GDK_KEY_ISO_Enter;
        if (!enter || (key.state & gtk_accelerator_get_default_mod_mask()) != 0)
            return FALSE;
        auto& taker = *static_cast<EnterTakesChoice*>(self);
        return taker.OnEnter(GTK_FILE_CHOOSER(taker.m_dialog.GetHandle()), focus, key.time);
    }

    gboolean OnEnter(GtkFileChooser* chooser, GtkWidget* focus, guint32 time)
    {
        // The location field presses the default button with Enter, and the file list activates its
        // row; the other parts of the dialog keep their Enter.
        const bool typed = focus && GTK_IS_ENTRY(focus) && gtk_entry_get_activates_default(GTK_ENTRY(focus));
        if (!typed && !(focus && GTK_IS_TREE_VIEW(focus)))
            return FALSE;
        const GtkFileChooserAction action = gtk_file_chooser_get_action(chooser);
        if (typed && action != GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER &&
            TakeTypedFolder(chooser, GTK_ENTRY(focus)))
            return TRUE;
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        const wxString path = chosen ? wxString::FromUTF8(chosen) : wxString();
        g_free(chosen);
        if (path.empty() || !Accepts(action, path, typed))
            return FALSE;
        // The keys typed after Enter wait until the question, if any, is answered.
        TypedAhead typedAhead;
        if (action == GTK_FILE_CHOOSER_ACTION_SAVE && wxFileName::FileExists(path) &&
            gtk_file_chooser_get_do_overwrite_confirmation(chooser) && !MayReplace(path))
            return TRUE;
        m_chosen = path;
        typedAhead.HandOn(GTK_WINDOW(chooser), time);
        m_dialog.EndModal(wxID_OK);
        return TRUE;
    }

    // The location field offers the rest of a name it can complete as selected text behind what was
    // typed, and GTK's Enter takes the offer: after a typed folder that holds one file, the offer grew
    // on to that file, which the dialog then opened, and the keys meant for the name went to the
    // document. Enter on a typed folder, offer or not, leaves the folder in the field for the name
    // that follows, as GTK does where the offer ends at the folder; true when it did. A folder typed
    // with its "/" and nothing offered still goes to GTK, which opens it in the list.
    static bool TakeTypedFolder(GtkFileChooser* chooser, GtkEntry* entry)
    {
        GtkEditable* editable = GTK_EDITABLE(entry);
        gint start = 0;
        gint end = 0;
        const gint length = gtk_entry_get_text_length(entry);
        const bool offered = gtk_editable_get_selection_bounds(editable, &start, &end) && end == length;
        gchar* head = gtk_editable_get_chars(editable, 0, offered ? start : length);
        wxString typedText = wxString::FromUTF8(head);
        g_free(head);
        if (typedText.empty() || (!offered && typedText.EndsWith(L"/")))
            return false;
        wxFileName folder = wxFileName::DirName(typedText);
        if (typedText.StartsWith(L"~"))
            folder = wxFileName::DirName(wxGetHomeDir() + typedText.Mid(1));
        else if (folder.IsRelative())
        {
            gchar* current = gtk_file_chooser_get_current_folder(chooser);
            folder.MakeAbsolute(current ? wxString::FromUTF8(current) : wxString());
            g_free(current);
        }
        if (!folder.DirExists())
            return false;
        if (!typedText.EndsWith(L"/"))
            typedText += L"/";
        gtk_entry_set_text(entry, typedText.utf8_str());
        gtk_editable_set_position(editable, -1);
        return true;
    }

    // What GTK accepts on Enter without a further check: a file to open; a name to save in a folder
    // that exists; a typed folder to choose (Enter on a folder in the list goes into it).
    static bool Accepts(GtkFileChooserAction action, const wxString& path, bool typed)
    {
        switch (action)
        {
        case GTK_FILE_CHOOSER_ACTION_OPEN:
            return wxFileName::FileExists(path);
        case GTK_FILE_CHOOSER_ACTION_SAVE:
            return !wxFileName::DirExists(path) && wxFileName::DirExists(wxFileName(path).GetPath());
        case GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER:
            return typed && wxFileName::DirExists(path);
        default:
            return false;
        }
    }

    // GTK's own question, which it asks before it accepts a name to save that exists.
    bool MayReplace(const wxString& path)
    {
        const auto gtkText = [](const char* text) { return wxString::FromUTF8(g_dgettext("gtk30", text)); };
        // GTK marks mnemonics with '_', wx with '&'.
        const auto gtkLabel = [&gtkText](const char* label)
        {
            wxString text = gtkText(label);
            text.Replace(L"_", L"&");
            return text;
        };
        const wxFileName name(path);
        wxMessageDialog question(
            &m_dialog,
            wxString::Format(
                gtkText("A file named \u201c%s\u201d already exists.  Do you want to replace it?"),
                name.GetFullName()),
            wxString(), wxOK | wxCANCEL | wxICON_QUESTION);
        question.SetExtendedMessage(wxString::Format(
            gtkText("The file already exists in \u201c%s\u201d.  Replacing it will overwrite its contents."),
            wxFileName(name.GetPath()).GetFullName()));
        question.SetOKCancelLabels(gtkLabel("_Replace"), gtkLabel("_Cancel"));
        return question.ShowModal() == wxID_OK;
    }

    // The key events queued behind Enter, held while they are; handed on to the window that takes
    // the keyboard when the dialog closes, or given back to the dialog when it stays.
    class TypedAhead
    {
    public:
        TypedAhead() { Take(); }
        ~TypedAhead() { Requeue(m_keys); }
        // Where a window manager gave the dialog the keyboard, the keys still on their way would be
        // lost with it: the parent takes the keyboard now, and the keys that reached the dialog go
        // to it as well.
        void HandOn(GtkWindow* dialog, guint32 time)
        {
            GtkWindow* parent = gtk_window_get_transient_for(dialog);
            GdkWindow* from = gtk_widget_get_window(GTK_WIDGET(dialog));
            GdkWindow* to = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
            if (!to || !GDK_IS_X11_WINDOW(to))
                return;
            XSetInputFocus(GDK_WINDOW_XDISPLAY(to), GDK_WINDOW_XID(to), RevertToParent, time);
            // Every key the server sent before it moved the keyboard is here after the round trip.
            gdk_display_sync(gdk_window_get_display(to));
            Take();
            for (GdkEvent* key : m_keys)
            {
                if (key->key.window != from)
                    continue;
                g_object_unref(key->key.window);
                key->key.window = GDK_WINDOW(g_object_ref(to));
            }
        }

    private:
        // Takes the queued key events; the other events go back in their order.
        void Take()
        {
            std::vector<GdkEvent*> others;
            while (GdkEvent* event = gdk_event_get())
            {
                const bool key = event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE;
                (key ? m_keys : others).push_back(event);
            }
            Requeue(others);
        }
        static void Requeue(std::vector<GdkEvent*>& events)
        {
            for (GdkEvent* event : events)
            {
                gdk_event_put(event);
                gdk_event_free(event);
            }
            events.clear();
        }

        std::vector<GdkEvent*> m_keys;
    };

    wxDialog& m_dialog;
    wxString m_chosen;
};

class SystemFileDialogs : public FileDialogs
{
public:
    bool ChooseFolder(wxWindow* parent, const wxString& title, const wxString& start,
                      wxString& folder) override
    {
        wxDirDialog dialog(parent, title, start, wxDD_DEFAULT_STYLE);
        const EnterTakesChoice enter(dialog);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        folder = enter.ChosenOr(dialog.GetPath());
        return true;
    }

    bool ChooseFile(wxWindow* parent, const FileRequest& request, wxString& path) override
    {
        wxFileDialog dialog(parent, request.title, request.folder, request.name,
                            CaseInsensitiveWildcard(request.wildcard),
                            (request.save ? wxFD_SAVE : wxFD_OPEN) | request.style);
        const EnterTakesChoice enter(dialog);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = enter.ChosenOr(dialog.GetPath());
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

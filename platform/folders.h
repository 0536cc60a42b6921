#pragma once
// The per-user folders of the desktop (XDG), standing where the Windows known folders stood.

#include <wx/string.h>

namespace platform
{
// $HOME, or the password database's home folder when HOME is unset.
wxString HomeFolder();
// $XDG_CONFIG_HOME, default ~/.config ("local application data").
wxString ConfigHome();
// $XDG_DATA_HOME, default ~/.local/share.
wxString DataHome();
// The XDG documents folder ($XDG_DOCUMENTS_DIR, then user-dirs.dirs, then ~/Documents when it
// exists), else the home folder.
wxString DocumentsFolder();
// The XDG templates folder ($XDG_TEMPLATES_DIR, then user-dirs.dirs), empty when there is none:
// files in it are what the file manager's "new document" menu offers.
wxString TemplatesFolder();
// The running program's own file.
wxString ExecutablePath();
} // namespace platform

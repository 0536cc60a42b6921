#pragma once
// The program's folders. They have no element of their own: each is an element "option" directly
// below "options" whose attribute "name" names the folder and whose text is its path. The rest of
// the program uses the folders through their macros, which Load sets.

#include "options.h"

class COptionsGeneral : public COptions
{
public:
    // Takes every "option" element whose name is one of the folders (without case); a later one
    // wins. Each taken value also becomes the folder's macro, which must be declared. A missing
    // file is created.
    void Load() override;
    // Writes the folders into every "option" element that names them and appends one for each
    // folder that has none. ConfigDir is never written. False when the file was not written.
    bool Save() override;

    // The configuration folder given on the command line; the folder in use is "$(.ConfigDir)".
    CString ConfigDir;
    CString WorkingDir;
    CString MediaDir;
    CString PluginDir;
};

#pragma once
// What the setup dialogs know of a driver's data-source keys, chosen by the driver's library in
// odbcinst.ini (the description is the administrator's choice, the library is not).

#include "velconn/odbcini.h"

#include <vector>

namespace VELM::ODBC
{
struct CDriverKeys
{
    // Offered in the key drop-down; other keys may still be typed.
    std::vector<wxString> keys;
    // Keys whose value is a file, chosen with a file button.
    std::vector<wxString> fileKeys;
    // What a new data source of this driver starts with, before the caller's own attributes.
    AttributeList newSourceDefaults;

    bool IsFileKey(const wxString& key) const;
    // Nothing known for drivers we do not recognise.
    static CDriverKeys ForDriver(const wxString& driver);
};

// Keys whose values are secrets: masked in the editor, and the file holding them kept private.
bool IsPasswordKey(const wxString& key);
} // namespace VELM::ODBC

#pragma once
// What the property pane shows for a data source or another tree item: a list of sections and
// name-value items (CVRegistry) that the pane turns into groups and rows. Sent with the update hint
// HINT_SHOW_PROPERTIES; only the property pane reacts to it. UI thread only.

#include "velconn/vdsn.h"
#include "velkit/core/vregistry.h"

#include <wx/object.h>

#include <cstdint>

enum : std::intptr_t
{
    HINT_SHOW_PROPERTIES = 11200,
};

class CHint : public wxObject
{
public:
    CHint() = default;
    virtual CVRegistry& GetRegistry() { return m_Registry; }

protected:
    // An item; a password in the value never reaches the list.
    void AddItem(const wxString& name, const wxString& value);

    CVRegistry m_Registry;

    wxDECLARE_DYNAMIC_CLASS(CHint);
};

// "Allgemeines" with "Bezeichnung" = the text; with the configuration, the file's stamps too
// (opened writable, so a missing file is created).
class CHintRoot : public CHint
{
public:
    CHintRoot(const wchar_t* text, bool withConfiguration);
};

// "Verbindung" (name, type, status, schema and catalog when connected) and "DBMS Product
// Information" (the saved facts, else the driver's name when it can be found).
class CHintDSN : public CHint
{
public:
    explicit CHintDSN(const CVDSN& dsn);

    CVDSN m_DSN;
};

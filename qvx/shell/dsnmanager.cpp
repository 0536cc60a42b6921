/*
 * Keeps the program's list of ODBC data sources and passes events about them to registered
 * observers. Reload builds the list from what ODBC enumerates plus the data sources added by hand;
 * Refresh compares it with the previous list and announces what left and what came. The public
 * Notify… operations narrow down to a few private ones, which move a call from another thread to
 * the UI thread and end in Broadcast. Broadcast itself tests no thread, so Refresh, AddDSN and
 * RemoveDSN, which reach it directly, belong on the UI thread.
 */
#include "dsnmanager.h"

#include "appservices.h"

#include "qvx/datasources/vconnections.h"
#include "qvx/datasources/vodbcobject.h"
#include "velconn/velmodbc.h"
#include "velkit/core/vmakros.h"

#include "platform/messages.h"
#include "platform/uiqueue.h"

#include <wx/filename.h>

#include <algorithm>

// C++ gives static objects of different source files no fixed construction order, so an observer
// must not itself be a static object elsewhere: its constructor could register here before this
// object exists.
CDSNManager theDSNManager;

CDSNObserver::CDSNObserver()
{
    // The derived part does not exist yet at this point. That is harmless because AddObserver just
    // stores the pointer and calls nothing on it.
    theDSNManager.AddObserver(this);
}

CDSNObserver::~CDSNObserver()
{
    // Runs after the derived destructor, so the observer stays registered while its derived part
    // is torn down. A notification sent from a derived destructor can still come back to the same
    // object.
    theDSNManager.RemoveObserver(this);
}

// The empty defaults let a derived class override just the events it needs. Notifications reach
// them through member pointers, which dispatch virtually, so an override is found without further
// registration.
void CDSNObserver::OnSelectDSN(CVDSN*) {}
void CDSNObserver::OnObjectSelected(CVODBCObject*) {}
void CDSNObserver::OnDSNSelected(CVDSN*) {}
void CDSNObserver::OnTextSelected(const wchar_t*) {}
void CDSNObserver::OnDSNConnected(CVDSN*) {}
void CDSNObserver::OnDSNDisconnected(CVDSN*) {}
void CDSNObserver::OnDSNAdded(CVDSN*) {}
void CDSNObserver::OnDSNRemoved(CVDSN*) {}
void CDSNObserver::OnTableAdded(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnTableChanged(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnTableRemoved(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnColumnAdded(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnColumnChanged(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnColumnRemoved(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnIndexAdded(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnIndexChanged(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnIndexRemoved(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnPrimaryKeyAdded(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnPrimaryKeyChanged(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnPrimaryKeyRemoved(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnForeignKeyAdded(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnForeignKeyChanged(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnForeignKeyRemoved(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnProcedureAdded(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnProcedureChanged(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnProcedureRemoved(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnProcedureColumnAdded(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnProcedureColumnChanged(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnProcedureColumnRemoved(CVDSN*, CVODBCObject*) {}
void CDSNObserver::OnPluginsChanged() {}

// A repeated add keeps the old position and serial. Serials count upwards and are not given back
// on removal, so an observer that is removed and added again counts as a new registration and goes
// to the end of the order.
void CDSNManager::AddObserver(CDSNObserver* pObserver)
{
    const auto found =
        std::find_if(m_Observers.begin(), m_Observers.end(),
                     [pObserver](const Registration& entry) { return entry.observer == pObserver; });
    if (found == m_Observers.end())
        m_Observers.push_back({pObserver, m_nNextSerial++});
}

void CDSNManager::RemoveObserver(CDSNObserver* pObserver)
{
    const auto found =
        std::find_if(m_Observers.begin(), m_Observers.end(),
                     [pObserver](const Registration& entry) { return entry.observer == pObserver; });
    if (found != m_Observers.end())
        m_Observers.erase(found);
}

// Expects the UI thread; the callers below see to that before they get here.
template <typename Call> void CDSNManager::Broadcast(const Call& call)
{
    // A copy, because a call may add or remove observers and so reallocate or shift m_Observers
    // under a running loop.
    const std::vector<Registration> snapshot = m_Observers;
    for (const Registration& entry : snapshot)
    {
        // Looked up afresh before each call and by serial, not by address. If the observer with
        // serial 3 is deleted during the broadcast and a new one with serial 7 lands at the same
        // address, entry 3 is no longer found and the new observer is not called by mistake. The
        // pointer is dereferenced after this test alone, since it may dangle before.
        const bool registered =
            std::any_of(m_Observers.begin(), m_Observers.end(),
                        [&entry](const Registration& current) { return current.serial == entry.serial; });
        if (registered)
            call(*entry.observer);
    }
}

// Announces nothing itself; Refresh does that. References obtained from GetDSN into the list end
// here, because the entries are cleared and built anew.
bool CDSNManager::Reload()
{
    m_DSNs.clear();
    std::vector<CVDSN> enumerated;
    const bool enumeratedOk = VELM::ODBC::GetDataSources(enumerated);
    // The enumeration lists file data sources by path; they are taken once below, by file name,
    // which is what the schema browser's file commands expect.
    for (const CVDSN& dsn : enumerated)
    {
        if (!dsn.IsFileDSN())
            m_DSNs.push_back(dsn);
    }
    CStringArray files;
    VELM::ODBC::GetFileDSN(files);
    // Just the last part of the path is kept: "/data/sales.dsn" becomes the entry "sales.dsn".
    for (const wxString& path : files)
        m_DSNs.emplace_back(wxFileName(path).GetFullName(), CVDSN::DSN_FILE);
    // The added data sources live in their own list because m_DSNs is emptied on each reload;
    // appending them here is what carries them over. It has to come before the counting so that
    // they are counted too.
    m_DSNs.insert(m_DSNs.end(), m_ExtraDSNs.begin(), m_ExtraDSNs.end());

    m_nUserDSNs =
        int(std::count_if(m_DSNs.begin(), m_DSNs.end(), [](const CVDSN& d) { return d.IsUserDSN(); }));
    m_nSystemDSNs =
        int(std::count_if(m_DSNs.begin(), m_DSNs.end(), [](const CVDSN& d) { return d.IsSystemDSN(); }));
    m_nFileDSNs =
        int(std::count_if(m_DSNs.begin(), m_DSNs.end(), [](const CVDSN& d) { return d.IsFileDSN(); }));
    return enumeratedOk;
}

void CDSNManager::Refresh()
{
    // Copied before Reload, which clears the member; without the copy there would be nothing to
    // compare with.
    const std::vector<CVDSN> old = m_DSNs;
    if (!Reload())
        return;
    std::vector<CVDSN> changed;
    // With the old list {A, B} and the new list {B, C}, this pass yields A as removed and the one
    // further down yields C as added. Equality decides, so a second copy of an entry already
    // listed announces nothing.
    Difference(old, m_DSNs, changed);
    for (CVDSN& dsn : changed)
    {
        // Fetched inside the loop and tested for null, so a refresh without a connection registry
        // still announces the removals.
        CVConnections* connections = AppServices::GetConnections();
        if (connections && connections->IsConnected(dsn))
        {
            // The order matters: the connection is closed first, then observers hear of the
            // disconnect, and the removal comes last. The pointer they get refers to an element of
            // the local vector, not to the manager's list.
            connections->Disconnect(dsn);
            // Observers would otherwise keep showing an open connection.
            NotifyDSNDisconnected(&dsn);
        }
        Broadcast([&dsn](CDSNObserver& observer) { observer.OnDSNRemoved(&dsn); });
    }
    // Uses the list as it stands after the removal calls. The vector is emptied and reused, so
    // pointers handed out in the first loop are no longer valid.
    Difference(m_DSNs, old, changed);
    for (CVDSN& dsn : changed)
        Broadcast([&dsn](CDSNObserver& observer) { observer.OnDSNAdded(&dsn); });
}

// The copy goes into the extra list and reaches m_DSNs through the reload. The result is true even
// when the enumeration fails.
bool CDSNManager::AddDSN(const CVDSN& dsn)
{
    m_ExtraDSNs.push_back(dsn);
    Refresh();
    return true;
}

// Works on the extra list alone. If ODBC enumerates an equal data source, or it was added twice,
// the entry stays in m_DSNs after the refresh and no removal is announced, although the result is
// true.
bool CDSNManager::RemoveDSN(const CVDSN& dsn)
{
    const auto found = std::find(m_ExtraDSNs.begin(), m_ExtraDSNs.end(), dsn);
    const bool removed = found != m_ExtraDSNs.end();
    if (removed)
        m_ExtraDSNs.erase(found);
    Refresh();
    return removed;
}

// The reference stays valid until the next reload; copy the entry to keep it longer.
const CVDSN& CDSNManager::GetDSN(int index) const
{
    if (index < 0 || index >= GetCount())
        return m_InvalidDSN;
    return m_DSNs[size_t(index)];
}

int CDSNManager::FindDSN(const CVDSN& dsn) const
{
    const auto found = std::find(m_DSNs.begin(), m_DSNs.end(), dsn);
    return found == m_DSNs.end() ? -1 : int(found - m_DSNs.begin());
}

// Duplicates in a are kept: {X, Y, Y} against {X} gives {Y, Y}. Because out is cleared first, it
// must not be the same vector as a or b.
void CDSNManager::Difference(const std::vector<CVDSN>& a, const std::vector<CVDSN>& b,
                             std::vector<CVDSN>& out)
{
    out.clear();
    for (const CVDSN& dsn : a)
    {
        if (std::find(b.begin(), b.end(), dsn) == b.end())
            out.push_back(dsn);
    }
}

// On another thread the call queues itself and runs again on the UI thread, where it takes the
// direct path.
void CDSNManager::NotifyDSN(DSNOperation operation, CVDSN* pDSN)
{
    if (!platform::IsUiThread())
    {
        // The caller's CVDSN may be gone by the time the queue is replayed, hence the copy. The
        // flag remembers whether a pointer was given, so that null arrives as null and not as a
        // default CVDSN. The lambda is mutable because observers take a non-const pointer to the
        // copy.
        platform::QueueForUiThread(
            [this, operation, copy = pDSN ? *pDSN : CVDSN(), given = pDSN != nullptr]() mutable
            { NotifyDSN(operation, given ? &copy : nullptr); });
        return;
    }
    Broadcast([operation, pDSN](CDSNObserver& observer) { (observer.*operation)(pDSN); });
}

void CDSNManager::NotifyCatalog(CatalogOperation operation, CVDSN* pDSN, CVODBCObject* pObject)
{
    if (!platform::IsUiThread())
    {
        // Unlike the CVDSN, the object is not copied: the bare pointer is queued, so the caller
        // must keep the object alive until the UI thread has replayed the call.
        platform::QueueForUiThread(
            [this, operation, pObject, copy = pDSN ? *pDSN : CVDSN(), given = pDSN != nullptr]() mutable
            { NotifyCatalog(operation, given ? &copy : nullptr, pObject); });
        return;
    }
    Broadcast([operation, pDSN, pObject](CDSNObserver& observer) { (observer.*operation)(pDSN, pObject); });
}

void CDSNManager::NotifyObjectSelected(CVODBCObject* pObject)
{
    // Comes before the macros are set, so that macros and observers change together on the UI
    // thread. The object must live until then. A null object leaves the macros at their previous
    // values but is still announced.
    if (!platform::IsUiThread())
    {
        platform::QueueForUiThread([this, pObject] { NotifyObjectSelected(pObject); });
        return;
    }
    // The object macros, stored as they are: a backslash in a name is no escape.
    if (pObject)
        for (const wchar_t* macro : {L"$(.TableName)", L"$(.ColumnName)", L"$(.IndexName)",
                                     L"$(.ProcedureName)", L"$(.PrimaryKeyName)", L"$(.ForeignKeyName)"})
            KT::MAKROS::SetMakroText(macro, pObject->GetMacroValue(macro));
    Broadcast([pObject](CDSNObserver& observer) { observer.OnObjectSelected(pObject); });
}

void CDSNManager::NotifyTextSelected(const wchar_t* pszText)
{
    if (!platform::IsUiThread())
    {
        // The text is copied for the queue, with a flag to tell null from an empty text. Observers
        // get a pointer into that copy, valid during the call.
        platform::QueueForUiThread([this, text = CString(pszText ? pszText : L""), given = pszText != nullptr]
                                   { NotifyTextSelected(given ? text.wc_str() : nullptr); });
        return;
    }
    Broadcast([pszText](CDSNObserver& observer) { observer.OnTextSelected(pszText); });
}

void CDSNManager::NotifyPluginsChanged()
{
    if (!platform::IsUiThread())
    {
        platform::QueueForUiThread([this] { NotifyPluginsChanged(); });
        return;
    }
    Broadcast([](CDSNObserver& observer) { observer.OnPluginsChanged(); });
}

// clang-format off
void CDSNManager::NotifyDSNSelected(CVDSN* pDSN) { NotifyDSN(&CDSNObserver::OnDSNSelected, pDSN); }
void CDSNManager::NotifyDSNConnected(CVDSN* pDSN) { NotifyDSN(&CDSNObserver::OnDSNConnected, pDSN); }
void CDSNManager::NotifyDSNDisconnected(CVDSN* pDSN) { NotifyDSN(&CDSNObserver::OnDSNDisconnected, pDSN); }
// The catalog events differ in the observer operation alone; thread change and null handling sit
// in NotifyCatalog. A new event needs a virtual operation in CDSNObserver, its empty default above
// and a line here.
void CDSNManager::NotifyTableAdded(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnTableAdded, pDSN, pObject); }
void CDSNManager::NotifyTableChanged(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnTableChanged, pDSN, pObject); }
void CDSNManager::NotifyTableRemoved(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnTableRemoved, pDSN, pObject); }
void CDSNManager::NotifyColumnAdded(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnColumnAdded, pDSN, pObject); }
void CDSNManager::NotifyColumnChanged(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnColumnChanged, pDSN, pObject); }
void CDSNManager::NotifyColumnRemoved(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnColumnRemoved, pDSN, pObject); }
void CDSNManager::NotifyIndexAdded(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnIndexAdded, pDSN, pObject); }
void CDSNManager::NotifyIndexChanged(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnIndexChanged, pDSN, pObject); }
void CDSNManager::NotifyIndexRemoved(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnIndexRemoved, pDSN, pObject); }
void CDSNManager::NotifyPrimaryKeyAdded(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnPrimaryKeyAdded, pDSN, pObject); }
void CDSNManager::NotifyPrimaryKeyChanged(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnPrimaryKeyChanged, pDSN, pObject); }
void CDSNManager::NotifyPrimaryKeyRemoved(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnPrimaryKeyRemoved, pDSN, pObject); }
void CDSNManager::NotifyForeignKeyAdded(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnForeignKeyAdded, pDSN, pObject); }
void CDSNManager::NotifyForeignKeyChanged(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnForeignKeyChanged, pDSN, pObject); }
void CDSNManager::NotifyForeignKeyRemoved(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnForeignKeyRemoved, pDSN, pObject); }
void CDSNManager::NotifyProcedureAdded(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnProcedureAdded, pDSN, pObject); }
void CDSNManager::NotifyProcedureChanged(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnProcedureChanged, pDSN, pObject); }
void CDSNManager::NotifyProcedureRemoved(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnProcedureRemoved, pDSN, pObject); }
void CDSNManager::NotifyProcedureColumnAdded(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnProcedureColumnAdded, pDSN, pObject); }
void CDSNManager::NotifyProcedureColumnChanged(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnProcedureColumnChanged, pDSN, pObject); }
void CDSNManager::NotifyProcedureColumnRemoved(CVDSN* pDSN, CVODBCObject* pObject) { NotifyCatalog(&CDSNObserver::OnProcedureColumnRemoved, pDSN, pObject); }
// clang-format on

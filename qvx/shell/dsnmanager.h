#pragma once
// The one list of ODBC data sources the program shows and the notification hub of the program:
// every window that wants to hear about data sources, connections, selections in the schema
// browser, catalog changes and plug-in changes derives from CDSNObserver, and every such event is
// announced through one Notify… operation of theDSNManager.
//
// Notifications reach the observers synchronously on the UI thread, in registration order. A
// notification walks a snapshot of the observer list taken when it starts and skips an observer
// unregistered meanwhile, so an observer may remove itself or another, or register a new one
// (which hears the next notification), from inside a call. A Notify… called on any other thread
// reaches no observer at once: it queues itself (platform::QueueForUiThread, the CVDSN copied) and
// runs when the UI thread replays the queue (platform::ReplayQueued).

#include "velconn/vdsn.h"

#include <vector>

class CVODBCObject;
class CODBCTable;
class CODBCColumn;
class CODBCPrimaryKey;
class CODBCForeignKey;
class CODBCStatistics;
class CODBCProcedures;
class CODBCProcedureColumn;

// Arguments are borrowed for the call: copy a CVDSN to keep it, and never keep a CVODBCObject*
// past the call of a …Removed operation. Observers register in their constructor and unregister in
// their destructor.
class CDSNObserver
{
public:
    CDSNObserver();
    virtual ~CDSNObserver();
    CDSNObserver(const CDSNObserver&) = delete;
    CDSNObserver& operator=(const CDSNObserver&) = delete;

    // The data source of a query document changed (called by the document on its own views only).
    virtual void OnSelectDSN(CVDSN* pDSN);
    virtual void OnObjectSelected(CVODBCObject* pObject);
    virtual void OnDSNSelected(CVDSN* pDSN);
    // Another tree item was selected; the argument is its text.
    virtual void OnTextSelected(const wchar_t* pszText);
    virtual void OnDSNConnected(CVDSN* pDSN);
    virtual void OnDSNDisconnected(CVDSN* pDSN);
    virtual void OnDSNAdded(CVDSN* pDSN);
    // The data source left the list; it was disconnected first.
    virtual void OnDSNRemoved(CVDSN* pDSN);
    virtual void OnTableAdded(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnTableChanged(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnTableRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnColumnAdded(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnColumnChanged(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnColumnRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnIndexAdded(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnIndexChanged(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnIndexRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnPrimaryKeyAdded(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnPrimaryKeyChanged(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnPrimaryKeyRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnForeignKeyAdded(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnForeignKeyChanged(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnForeignKeyRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnProcedureAdded(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnProcedureChanged(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnProcedureRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnProcedureColumnAdded(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnProcedureColumnChanged(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnProcedureColumnRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    virtual void OnPluginsChanged();
};

class CDSNManager
{
public:
    CDSNManager() = default;
    ~CDSNManager() = default;
    CDSNManager(const CDSNManager&) = delete;
    CDSNManager& operator=(const CDSNManager&) = delete;

    // Rebuilds the list and the counts: enumerated user and system data sources, the ".dsn" files
    // of the file-data-source folder (by file name, each once), then the added ones. True when the
    // ODBC enumeration succeeded; the list is rebuilt either way.
    bool Reload();
    // Reloads and announces the differences: a vanished data source is disconnected when connected
    // (through the application's registry) and announced with OnDSNDisconnected, then OnDSNRemoved;
    // new ones with OnDSNAdded. A failed reload announces nothing.
    void Refresh();
    // Keeps a data source ODBC does not enumerate (no test for duplicates), then refreshes. TRUE.
    bool AddDSN(const CVDSN& dsn);
    // Forgets the first equal added data source (FALSE when there is none); refreshes either way.
    bool RemoveDSN(const CVDSN& dsn);

    int GetCount() const { return int(m_DSNs.size()); }
    // The entry, or an invalid CVDSN for an index out of range.
    const CVDSN& GetDSN(int index) const;
    // Index of the first equal entry, or -1.
    int FindDSN(const CVDSN& dsn) const;
    // Every entry of a that equals no entry of b, in the order of a; out is emptied first.
    static void Difference(const std::vector<CVDSN>& a, const std::vector<CVDSN>& b, std::vector<CVDSN>& out);

    // Sets the six object macros ("$(.TableName)" …) from the object's own values, then tells the
    // observers.
    void NotifyObjectSelected(CVODBCObject* pObject);
    void NotifyDSNSelected(CVDSN* pDSN);
    void NotifyTextSelected(const wchar_t* pszText);
    void NotifyDSNConnected(CVDSN* pDSN);
    void NotifyDSNDisconnected(CVDSN* pDSN);
    void NotifyTableAdded(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyTableChanged(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyTableRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyColumnAdded(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyColumnChanged(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyColumnRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyIndexAdded(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyIndexChanged(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyIndexRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyPrimaryKeyAdded(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyPrimaryKeyChanged(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyPrimaryKeyRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyForeignKeyAdded(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyForeignKeyChanged(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyForeignKeyRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyProcedureAdded(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyProcedureChanged(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyProcedureRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyProcedureColumnAdded(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyProcedureColumnChanged(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyProcedureColumnRemoved(CVDSN* pDSN, CVODBCObject* pObject);
    void NotifyPluginsChanged();

    // Observers call these from their constructor and destructor. An observer is registered once
    // however often it is added; removing an unregistered one changes nothing.
    void AddObserver(CDSNObserver* pObserver);
    void RemoveObserver(CDSNObserver* pObserver);

    // Counts of the current list, shown by the main frame's status bar.
    int m_nUserDSNs = 0;
    int m_nSystemDSNs = 0;
    int m_nFileDSNs = 0;

private:
    using CatalogOperation = void (CDSNObserver::*)(CVDSN*, CVODBCObject*);
    using DSNOperation = void (CDSNObserver::*)(CVDSN*);

    struct Registration
    {
        CDSNObserver* observer;
        // Tells a new observer at a freed one's address apart from the old one.
        unsigned long long serial;
    };

    // Calls every observer registered now that is still registered when its turn comes.
    template <typename Call> void Broadcast(const Call& call);
    void NotifyDSN(DSNOperation operation, CVDSN* pDSN);
    void NotifyCatalog(CatalogOperation operation, CVDSN* pDSN, CVODBCObject* pObject);

    std::vector<Registration> m_Observers;
    unsigned long long m_nNextSerial = 0;
    std::vector<CVDSN> m_DSNs;
    std::vector<CVDSN> m_ExtraDSNs;
    CVDSN m_InvalidDSN;
};

// The one manager: a static object constructed before the wx application object and destroyed
// after it, so observers living in the application and its windows can always unregister.
extern CDSNManager theDSNManager;

#pragma once
// The configuration file "$(.ConfigDir)/qvx.config": one XML document whose root "qvx.config"
// holds the sections of their owners and the stamps of its creation and last change.
//
// Usage: construct for one read (read-only) or one write, Open, walk or change the nodes, call
// SetModified(true) after a change, Close. Close saves only a modified, writable object; the save
// replaces the file in one step and leaves it private to the user (mode 0600). A file that exists
// but does not load is never replaced: Open fails, with an error report naming it the first time
// in a run (again after it loaded in between). UI thread only; two writable objects open at once
// do not see each other's changes, the later Close wins.

#include "platform/text.h"
#include "velkit/xml/xml.h"

#include <memory>

class CQvxConfig
{
public:
    // A null path means the expansion of "$(.ConfigDir)/qvx.config", taken now.
    explicit CQvxConfig(const wchar_t* path = nullptr, bool readOnly = true);
    // Discards unsaved changes.
    virtual ~CQvxConfig() = default;
    // A copy shares the document.
    CQvxConfig(const CQvxConfig&) = default;
    CQvxConfig& operator=(const CQvxConfig&) = default;

    // Loads the file, or starts a new document when there is none and the object is writable
    // (nothing is written before Close). False when no document is available.
    virtual bool Open();
    // Saves when modified and writable, then releases the document. False when that save failed
    // (the document stays open and modified, so Close can be tried again) or, after a successful
    // save, when called a second time.
    virtual bool Close();

    // The root's child element of that local name, created when missing and create is set.
    std::unique_ptr<Domkit::CXmlNode> GetNode(const wxString& name, bool create);
    // The element children of the root's child of that name, which is created when missing.
    std::unique_ptr<Domkit::CXmlNodes> GetChildren(const wxString& name);
    // The element at a ';'-separated path of names below the root, created on the way when create
    // is set; the last element's name must match exactly, a prefixed one never does.
    std::unique_ptr<Domkit::CXmlNode> Find(const wxString& path, bool create);

    void SetModified(bool modified) { m_bModified = modified && !m_bReadOnly; }
    bool IsModified() const { return m_bModified; }
    bool IsReadOnly() const { return m_bReadOnly; }
    const CString& GetPath() const { return m_strPath; }

    long long GetCount() const { return m_nCount; }
    void IncCount() { ++m_nCount; }
    const CString& GetCreated() const { return m_strCreated; }
    const CString& GetCreatedBy() const { return m_strCreatedBy; }
    const CString& GetModified() const { return m_strModified; }
    const CString& GetModifiedBy() const { return m_strModifiedBy; }

protected:
    // The local time as "dd.mm.yyyy hh:mm:ss".
    static CString GetTime();

private:
    bool Create();

    Domkit::CXml m_xml;
    CString m_strPath;
    bool m_bModified = false;
    bool m_bReadOnly;
    long long m_nCount = 0;
    CString m_strCreated;
    CString m_strCreatedBy;
    CString m_strModified;
    CString m_strModifiedBy;
};

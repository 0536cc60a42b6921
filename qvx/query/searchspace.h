#pragma once
// Finding text in a window's content, shared by the SQL editor view, the result grid pane and the
// schema browser: each is a CSearchSpace that keeps its own search parameters and supplies its own
// FindNext; the one modeless find dialog of the main window is attached to the space that asked
// last. Progress and results go to the main window's status bar. UI thread only.

#include "platform/text.h"

#include <wx/weakref.h>
#include <wx/window.h>

class CFindDlg;
class CSearchSpace;

class CSearchParams
{
public:
    // A text matches when it is not the tree's placeholder "###DUMMY###" and either equals the
    // search text (whole word) or contains it; without match case both sides are lower-cased. An
    // empty text matches only an empty search text.
    bool Match(const wchar_t* text) const;

    // The window whose content is searched, set by CSearchSpace::Register; not owned.
    wxWeakRef<wxWindow> m_pOwner;
    CString m_strText;
    int m_bWholeWord = 0;
    int m_bMatchCase = 0;
    int m_bUp = 0;
    int m_bCancel = 0;
    // -1 total: unknown.
    int m_nTotal = -1;
    int m_nCount = -1;
};

// What the main window offers the spaces: its one find dialog, created on first use, attached to
// the space and shown; null when it cannot be made. The main frame implements it.
class CFindDialogHost
{
public:
    virtual ~CFindDialogHost() = default;
    virtual CFindDlg* ShowFindDialog(CSearchSpace* space) = 0;
};

class CSearchSpace
{
public:
    CSearchSpace() = default;
    // Detaches the find dialog (it hides itself).
    virtual ~CSearchSpace();
    CSearchSpace(const CSearchSpace&) = delete;
    CSearchSpace& operator=(const CSearchSpace&) = delete;

    // Keeps the owner and asks the registered main window (a CFindDialogHost) to show the find
    // dialog attached to this space; false without main window or dialog. The space also detaches
    // itself when the owner window is destroyed.
    virtual bool Register(wxWindow* owner);
    // Searches from the space's current place with its parameters; true when something was found.
    virtual bool FindNext() { return false; }
    // FindNext; a beep when it finds nothing (find next, F3).
    virtual bool Find();
    // What a search dialog's button does: BeginSearch, FindNext, then OnSearchCancelled,
    // OnSearchFound or OnNotFound as it ended; true when something was found.
    bool Search();
    // Clears the cancel flag; sets it when Escape is down and "Abbrechen?" is answered Yes.
    virtual bool IsSearchCancelled();
    virtual void BeginSearch();
    virtual void OnSearchCancelled();
    virtual void OnSearchFound();
    virtual void OnNotFound();
    // One more step: progress of count against total, and "count;total" in status pane 4.
    virtual void StepSearch();

    CSearchParams& GetSearchParams() { return m_searchParams; }
    const CSearchParams& GetSearchParams() const { return m_searchParams; }
    // The owner window that Register was given (also set by the dialog's host); null when gone.
    wxWindow* GetSearchOwner() const { return m_searchParams.m_pOwner.get(); }
    void SetSearchOwner(wxWindow* owner);
    // Called by the dialog when it attaches to the space.
    void SetFindDialog(CFindDlg* dialog);
    CFindDlg* GetFindDialog() const { return m_pFindDlg.get(); }

private:
    void DetachFindDialog();
    void OnOwnerDestroyed(wxWindowDestroyEvent& event);

    CSearchParams m_searchParams;
    wxWeakRef<CFindDlg> m_pFindDlg;
    wxWeakRef<wxWindow> m_pBoundOwner;
};

/*
 * Connects a searchable view with the find dialog and frames its searches. Register binds the
 * owner window and asks the main window for the dialog; the link is cut when either the owner
 * window or the search space goes. Search clears the cancel flag, lets FindNext work and ends in
 * one of three outcomes, with m_searchParams as the shared state.
 */
#include "searchspace.h"

#include "finddlg.h"

#include "qvx/shell/reporting.h"

#include "platform/keypoller.h"
#include "platform/messagebox.h"
#include "platform/messages.h"
#include "platform/windowids.h"

#include <algorithm>

bool CSearchParams::Match(const wchar_t* text) const
{
    if (!text)
        return false;
    const wxString candidate(text);
    if (candidate == L"###DUMMY###")
        return false;
    const wxString haystack = m_bMatchCase ? candidate : candidate.Lower();
    const wxString needle = m_bMatchCase ? m_strText : m_strText.Lower();
    // Compares the entire text, not words within it: "ab" matches "AB" when case is ignored, but
    // not "ab cd".
    if (m_bWholeWord)
        return haystack == needle;
    if (haystack.empty())
        return needle.empty();
    return haystack.find(needle) != wxString::npos;
}

CSearchSpace::~CSearchSpace()
{
    // The handler is bound to this object, so a window that outlives it must not keep the binding.
    if (wxWindow* owner = m_pBoundOwner.get())
        owner->Unbind(wxEVT_DESTROY, &CSearchSpace::OnOwnerDestroyed, this);
    DetachFindDialog();
}

void CSearchSpace::SetSearchOwner(wxWindow* owner)
{
    m_searchParams.m_pOwner = owner;
    // Returning here keeps the handler from being bound twice to the same window.
    if (owner == m_pBoundOwner.get())
        return;
    if (wxWindow* previous = m_pBoundOwner.get())
        previous->Unbind(wxEVT_DESTROY, &CSearchSpace::OnOwnerDestroyed, this);
    m_pBoundOwner = owner;
    if (owner)
        owner->Bind(wxEVT_DESTROY, &CSearchSpace::OnOwnerDestroyed, this);
}

// A view's canvas can go before the view object does; the dialog must not keep a space whose
// window is gone.
void CSearchSpace::OnOwnerDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // Destroy events of child windows travel up to the owner as well; only its own counts.
    if (event.GetEventObject() != m_pBoundOwner.get())
        return;
    DetachFindDialog();
}

void CSearchSpace::SetFindDialog(CFindDlg* dialog)
{
    m_pFindDlg = dialog;
}

void CSearchSpace::DetachFindDialog()
{
    if (CFindDlg* dialog = m_pFindDlg.get())
    {
        // Cleared before the call, so a call back into this object finds no dialog and cannot
        // notify it twice.
        m_pFindDlg = nullptr;
        dialog->OnSearchSpaceClosed(this);
    }
}

bool CSearchSpace::Register(wxWindow* owner)
{
    SetSearchOwner(owner);
    auto* host = dynamic_cast<CFindDialogHost*>(platform::GetMainWindow().get());
    CFindDlg* dialog = host ? host->ShowFindDialog(this) : nullptr;
    m_pFindDlg = dialog;
    return dialog != nullptr;
}

bool CSearchSpace::Find()
{
    const bool found = FindNext();
    if (!found)
        platform::GetMessageBox().Beep();
    return found;
}

bool CSearchSpace::Search()
{
    BeginSearch();
    const bool found = FindNext();
    // Cancelling outranks a hit.
    if (m_searchParams.m_bCancel)
        OnSearchCancelled();
    else if (found)
        OnSearchFound();
    else
        OnNotFound();
    return found && !m_searchParams.m_bCancel;
}

bool CSearchSpace::IsSearchCancelled()
{
    // Each call clears the flag first, so a search has to stop at the first true answer or the
    // cancel is lost.
    m_searchParams.m_bCancel = 0;
    if (platform::GetKeyPoller().IsEscapeDown() &&
        platform::ShowMessageBox(L"Abbrechen?", wxYES_NO | wxICON_QUESTION) == platform::IDYES)
        m_searchParams.m_bCancel = 1;
    return m_searchParams.m_bCancel != 0;
}

void CSearchSpace::BeginSearch()
{
    m_searchParams.m_bCancel = 0;
    SetStatusProgress(1);
    SetStatusText(L"Suche... (Abbruch mit Escape)");
}

void CSearchSpace::OnSearchCancelled()
{
    SetStatusProgress(101);
    SetStatusText(L"Bereit");
}

void CSearchSpace::OnSearchFound()
{
    OnSearchCancelled();
}

void CSearchSpace::OnNotFound()
{
    SetStatusProgress(101);
    SetStatusText(L"Bereit");
    platform::ShowMessageBox(wxString::Format(L"'%s' nicht gefunden.", m_searchParams.m_strText), wxOK);
}

void CSearchSpace::StepSearch()
{
    ++m_searchParams.m_nCount;
    // 30 of 120 gives 25. The wide product cannot overflow, and the limit holds when the count
    // passes the total.
    if (m_searchParams.m_nTotal > 0)
        SetStatusProgress(int(
            std::min<long long>(100, (long long)m_searchParams.m_nCount * 100 / m_searchParams.m_nTotal)));
    SetStatusPane4Text(wxString::Format(L"%d;%d", m_searchParams.m_nCount, m_searchParams.m_nTotal));
}

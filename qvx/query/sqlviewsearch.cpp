// The editor view's search and replace: the one place where the search parameters become a
// search in the editor's text.

#include "sqlview.h"

namespace
{
int SearchFlags(const CSearchParams& params)
{
    int flags = 0;
    if (params.m_bWholeWord)
        flags |= wxSTC_FIND_WHOLEWORD;
    if (params.m_bMatchCase)
        flags |= wxSTC_FIND_MATCHCASE;
    return flags;
}
} // namespace

bool CSQLView::SearchRange(int start, int end)
{
    wxStyledTextCtrl* editor = GetCtrl();
    const CSearchParams& params = GetSearchParams();
    if (params.m_strText.empty())
        return false;
    // A start behind the end makes the editor search backwards; FindNext uses this for the upward
    // direction.
    editor->SetTargetRange(start, end);
    editor->SetSearchFlags(SearchFlags(params));
    // On a hit the target has shrunk to the match, and callers read its start and end from there.
    return editor->SearchInTarget(params.m_strText) >= 0;
}

bool CSQLView::FindNext()
{
    wxStyledTextCtrl* editor = GetCtrl();
    const bool selected = !editor->GetSelectionEmpty();
    bool found = false;
    if (GetSearchParams().m_bUp)
    {
        const int start = selected ? editor->GetSelectionStart() - 1 : editor->GetCurrentPos();
        found = start >= 0 && SearchRange(start, 0);
    }
    else
    {
        // One position past the start of the selection, so overlapping hits count: for "aa" in
        // "aaa", the hit at 0 is followed by the one at 1.
        found = SearchRange(selected ? editor->GetSelectionStart() + 1 : editor->GetCurrentPos(),
                            editor->GetLength());
    }
    if (!found)
        return false;
    editor->SetSelection(editor->GetTargetStart(), editor->GetTargetEnd());
    editor->EnsureCaretVisible();
    return true;
}

bool CSQLView::CanReplace() const
{
    return !GetCtrl()->GetReadOnly();
}

int CSQLView::ReplaceSelection(const CString& replacement)
{
    wxStyledTextCtrl* editor = GetCtrl();
    if (!CanReplace() || editor->GetSelectionEmpty())
        return 0;
    const int start = editor->GetSelectionStart();
    const int end = editor->GetSelectionEnd();
    // The selection must be a hit from end to end under the current search options; any other
    // selected text stays untouched.
    if (!SearchRange(start, end) || editor->GetTargetStart() != start || editor->GetTargetEnd() != end)
        return 0;
    // The caret after the new text: the next search cannot find a hit inside it.
    editor->SetEmptySelection(start + editor->ReplaceTarget(replacement));
    return 1;
}

int CSQLView::ReplaceAll(const CString& replacement)
{
    wxStyledTextCtrl* editor = GetCtrl();
    if (!CanReplace())
        return 0;
    int count = 0;
    editor->BeginUndoAction();
    // The search goes on behind the inserted text, so a replacement that contains the search text
    // can't loop forever. Replacing "a" with "aa" in "aba" hits at 0 and 3 and ends at 5 with a
    // count of 2. The length is read anew, as each replacement may change it.
    for (int position = 0; SearchRange(position, editor->GetLength()); ++count)
        position = editor->GetTargetStart() + editor->ReplaceTarget(replacement);
    editor->EndUndoAction();
    return count;
}

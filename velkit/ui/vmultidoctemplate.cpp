/*
 * Turns a document string into a wx document template: the string is split once at its line feeds,
 * and the parts supply the filter, the default extension and the names, then stay in m_DocStrings
 * for later lookups. CreateView joins a new view to a new child frame under the main window, in an
 * order in which ownership moves step by step, so each early return has little to undo.
 */
#include "vmultidoctemplate.h"

#include "vchildframe.h"

#include <wx/app.h>
#include <wx/tokenzr.h>

#include <memory>

wxIMPLEMENT_CLASS(CVMultiDocTemplate, wxDocTemplate);

namespace
{
// A document string may stop early: parts past its end read as empty, so no lookup needs its own
// check.
wxString Part(const CStringArray& parts, CVMultiDocTemplate::DocStringIndex index)
{
    return static_cast<size_t>(index) < parts.size() ? parts[index] : wxString();
}

CStringArray PatternsOf(const wxString& extensions)
{
    CStringArray patterns;
    // L'\0' turns wxSplit's escape character off. Empty pieces, as in ".qsl;;.qvxql", are skipped
    // below, since a bare "*" would match every file.
    for (const wxString& extension : wxSplit(extensions, L';', L'\0'))
    {
        if (!extension.empty())
            patterns.push_back(L"*" + extension);
    }
    return patterns;
}
} // namespace

CVMultiDocTemplate::CVMultiDocTemplate(wxDocManager* manager, unsigned resourceId, const wxString& docString,
                                       wxClassInfo* documentClass, wxClassInfo* frameClass,
                                       wxClassInfo* viewClass)
    : CVMultiDocTemplate(manager, resourceId, wxSplit(docString, L'\n', L'\0'), documentClass, frameClass,
                         viewClass)
{
}

// The default extension goes to wx without its dot, and only the first one counts: ".qsl;.qvxql"
// becomes ".qsl", then "qsl".
CVMultiDocTemplate::CVMultiDocTemplate(wxDocManager* manager, unsigned resourceId, const CStringArray& parts,
                                       wxClassInfo* documentClass, wxClassInfo* frameClass,
                                       wxClassInfo* viewClass)
    : wxDocTemplate(manager, Part(parts, filterName), wxJoin(PatternsOf(Part(parts, filterExt)), L';', L'\0'),
                    wxString(), Part(parts, filterExt).BeforeFirst(L';').AfterFirst(L'.'),
                    Part(parts, docName), Part(parts, docName), documentClass, viewClass),
      m_nResourceId(resourceId), m_DocStrings(parts), m_pFrameClass(frameClass)
{
}

bool CVMultiDocTemplate::GetDocString(CString& out, DocStringIndex index) const
{
    out = Part(m_DocStrings, index);
    return !out.empty();
}

CStringArray CVMultiDocTemplate::GetFilePatterns() const
{
    return PatternsOf(Part(m_DocStrings, filterExt));
}

CString CVMultiDocTemplate::MakeUntitledName()
{
    return wxString::Format(L"%s%d", Part(m_DocStrings, docName), ++m_nUntitledCount);
}

wxView* CVMultiDocTemplate::CreateView(wxDocument* doc, long flags)
{
    auto* parent = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxAuiMDIParentFrame);
    if (!parent || !m_pFrameClass)
        return nullptr;
    std::unique_ptr<wxView> view(DoCreateView());
    if (!view)
        return nullptr;
    std::unique_ptr<wxObject> frameObject(m_pFrameClass->CreateObject());
    auto* frame = wxDynamicCast(frameObject.get(), CVChildFrame);
    if (!frame)
        return nullptr;
    // The class check has passed, so the smart pointer lets go: from here the frame has to end
    // through Destroy, not a plain delete.
    frameObject.release();

    view->SetDocument(doc);
    if (!frame->Create(doc, view.get(), parent, wxID_ANY, doc->GetUserReadableName()))
    {
        // The view must not reach the frame any more.
        frame->SetView(nullptr);
        view->SetDocChildFrame(nullptr);
        frame->Destroy();
        return nullptr;
    }
    // From here on a failing view takes its frame with it when it is deleted.
    if (!view->OnCreate(doc, flags))
        return nullptr;
    frame->InitialUpdateFrame();
    return view.release();
}

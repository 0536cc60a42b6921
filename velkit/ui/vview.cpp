/*
 * Ties a view to its canvas window: binds help to it, destroys it with the view and copies its
 * picture to the clipboard.
 */
#include "vview.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

wxIMPLEMENT_DYNAMIC_CLASS(CVView, wxView);

namespace
{
constexpr int CLIPBOARD_BOTTOM_CUT = 15;
}

CVView::~CVView()
{
    // The weak reference turns null when the window has been destroyed elsewhere, so it is not
    // destroyed twice.
    if (m_pCanvas && !m_pCanvas->IsBeingDeleted())
        m_pCanvas->Destroy();
}

void CVView::SetCanvas(wxWindow* canvas)
{
    m_pCanvas = canvas;
    if (canvas)
        BindHelp(canvas);
}

bool CVView::CopyToClipboard()
{
    if (!m_pCanvas)
        return false;
    wxSize size = m_pCanvas->GetClientSize();
    // A height of 400 leaves 385 rows; 15 or less leaves none and the copy fails.
    size.y -= CLIPBOARD_BOTTOM_CUT;
    if (size.x <= 0 || size.y <= 0)
        return false;
    wxBitmap bitmap(size);
    {
        // The block ends both contexts, releasing the bitmap before the clipboard gets it.
        wxClientDC source(m_pCanvas.get());
        wxMemoryDC target(bitmap);
        if (!target.IsOk() || !target.Blit(0, 0, size.x, size.y, &source, 0, 0))
            return false;
    }
    // GTK hands bitmaps to other programs as PNG.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxClipboardLocker clipboard;
    if (!clipboard)
        return false;
    wxTheClipboard->Clear();
    // The clipboard owns the data object from here on.
    return wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
}

#pragma once
// The base of the framework's documents. UI thread only.

#include <wx/docview.h>

class CVDocument : public wxDocument
{
    wxDECLARE_DYNAMIC_CLASS(CVDocument);

public:
    CVDocument() = default;
};

#pragma once
// The document of a query window. It holds nothing yet: the editor's text arrives with the editor.

#include <wx/docview.h>

class CSQLDoc : public wxDocument
{
    wxDECLARE_DYNAMIC_CLASS(CSQLDoc);
};

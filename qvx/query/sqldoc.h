#pragma once
// The document of a query window. It holds nothing yet: the editor's text arrives with the editor.

#include "velkit/ui/vdocument.h"

class CSQLDoc : public CVDocument
{
    wxDECLARE_DYNAMIC_CLASS(CSQLDoc);
};

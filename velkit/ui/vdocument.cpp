/*
 * Registers CVDocument with wxWidgets' runtime class information, which allows dynamic creation.
 */
#include "vdocument.h"

wxIMPLEMENT_DYNAMIC_CLASS(CVDocument, wxDocument);

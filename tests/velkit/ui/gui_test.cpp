/*
 * Registers both classes with wxWidgets for creation at run time.
 */
#include "gui_test.h"

namespace qvxtest
{
wxIMPLEMENT_DYNAMIC_CLASS(TestDocument, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(CanvasView, wxView);
} // namespace qvxtest

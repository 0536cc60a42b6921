#include "sqlchildframe.h"

wxIMPLEMENT_DYNAMIC_CLASS(CSQLChildFrame, CVChildFrame);

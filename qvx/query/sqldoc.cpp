#include "sqldoc.h"

wxIMPLEMENT_DYNAMIC_CLASS(CSQLDoc, CVDocument);

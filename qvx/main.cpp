// The program: its application object and nothing else.

#include "shell/qorvexapp.h"

wxIMPLEMENT_APP(CQorvexApp);

// The program's entry point.
#include "App.h"

wxIMPLEMENT_APP(QuilloraApp);

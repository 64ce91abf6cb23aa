// The window shown while the update check runs.
#include "Screenshots.h"

#include "dialogs/UpdateCheckDialog.h"

QUILLORA_SCREENSHOT(update_wait, wxDefaultSize) { return new CheckForUpdateProgressDialog(host, 0); }

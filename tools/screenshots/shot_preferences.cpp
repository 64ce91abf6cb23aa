// The preferences sheet on its first page.
#include "Screenshots.h"

#include "PreferencesSheet.h"

QUILLORA_SCREENSHOT(preferences, wxDefaultSize) { return new PreferencesPropertySheet(host); }

#pragma once
// The installer's fonts live with its theme in the controls library.
#include "controls/Fonts.h"

/*
 * Turns distances at scale 1 into distances at the screen scale.
 */
#include "controls/Scale.h"

#include "core/UiScale.h"

int ScaleForDpi(int n)
{
    return gUiScale <= 1.0 ? n : static_cast<int>(n * gUiScale);
}

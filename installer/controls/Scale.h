#pragma once
// Pixel distances of the installer's drawing at the screen scale (gUiScale of core/UiScale.h).

/// `n` pixels at the screen scale: n when gUiScale is at most 1, else n × gUiScale truncated.
int ScaleForDpi(int n);

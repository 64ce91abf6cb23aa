#pragma once
// The label fonts shared by the switches, the flat buttons and the panels.

#include <wx/font.h>

/// Weight 600, pixel height ScaleByDpi(14), interface face; made once from the caption font of
/// the main window's dock art. Before the main window exists: the same font made from the
/// toolkit's default font, not kept.
const wxFont& GetSemiboldCaptionFont();
/// The same with weight 500.
const wxFont& GetMediumCaptionFont();

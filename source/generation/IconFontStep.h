#pragma once
// The icon-font step of a generation run: one glyph per item, numbered from the first code of
// gFontCharStartIndex, built by FontForge into TTF, OTF, WOFF, WOFF2 and SVG fonts, plus an EOT
// font made here from the TTF, and with gCreateCss a style sheet and a demo page.
//
// Everything FontForge works on lives in a private folder made for the run below
// gUserDataFolder + "Script" and removed afterwards. FontForge is started as
// "fontforge -lang=py -script svgtofonts default.json" in that folder (once per size when the
// items have small versions); for a large font, several FontForge runs with their own
// configurations share the work instead (some import the glyphs, others generate the fonts from
// their outlines; the same fonts result). Exit statuses and every expected font are checked. The
// fonts are then moved into the output folder, so no file there is ever replaced by a work file.

#include "generation/FormatSteps.h"

/// Fills the font slot. The step is enabled by gVectorFontIcons while FontForge is known
/// (gFontForgeAvailable, gFontForgeExePathname). With openDemoPage the demo page is opened in
/// the default browser when a display is available (never in command-line runs).
void AddFontStep(FormatStepSet& steps, bool openDemoPage);

/// Fills the PS, EPS, PDF and font slots of a run's steps.
void AddExternalProgramSteps(FormatStepSet& steps, bool openDemoPage);

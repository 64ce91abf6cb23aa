#pragma once
// The background of the installer's pages and dialogs: the flat theme colour, the banner across
// the top of the inner pages (product name, edition line, program icon) and the illustration and
// the maker's logo on the welcome pages. Pages mark where these go with two hidden lines: 1008
// (the banner's bottom line) and 1019 (the welcome pages' vertical line).

#include "controls/SvgRaster.h"

#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

/// Page control ids the painting looks for.
enum PagePaintingIds { kBannerLineId = 1008, kWelcomeLineId = 1019 };

/// Paints `page` (a wizard page or dialog) on `dc`; hides the lines 1008 and 1019. True.
bool PaintPageBackground(wxWindow* page, wxDC& dc);
/// The banner rectangle of `page`: from its left to its right edge and from 0 to the bottom of the
/// line 1008; empty when the page has no such line.
wxRect BannerRect(wxWindow* page);
/// The picture "ILLUSTRATION", "ICON" or "VELMORA" at gUiScale, rasterised at its first use and kept
/// for the run; null when it cannot be loaded.
const Raster* PagePicture(const char* name);
/// Makes `window` paint its background with PaintPageBackground (binds its paint event).
void UsePagePainting(wxWindow* window);

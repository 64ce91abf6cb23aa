#pragma once
// The arithmetic of the generation preview, free of windows: which icon and overlay a
// combination index designates, where the large and small images go at a client size, and the
// counter and pane-caption texts of the generation panel.

#include <wx/gdicmn.h>
#include <wx/string.h>

/// Item `index` of the icon x overlay combinations. With more than one overlay the count is
/// icons x overlays and the index splits into index / overlays and index % overlays; otherwise
/// the count is the number of icons and the overlay index is 0.
struct PreviewCombination {
    int count = 0;         ///< combinations of the selection
    int index = 0;         ///< the index asked for, kept inside 0 .. count - 1 (0 without any)
    int iconIndex = 0;
    int overlayIndex = 0;  ///< meaningful only when overlays > 0
};
PreviewCombination DerivePreviewCombination(int icons, int overlays, int index);

/// Why the preview shows no images.
enum class PreviewNote {
    kNone,       ///< images are drawn
    kTooSmall,   ///< the control leaves no room (its smaller side at most twice the margin)
    kNoSize,     ///< the icon set gives no large size
    kNoCell,     ///< with the grid, the room is smaller than one screen pixel per icon pixel
};

/// The geometry of one paint. All inputs and outputs in pixels; `scale` is the screen scale that
/// device-independent distances are multiplied by (truncated), as ScaleByDpi does.
struct PreviewLayout {
    PreviewNote note = PreviewNote::kNone;
    bool two = false;       ///< large and small image
    bool vertical = false;  ///< the small image below the large one (else beside it)
    int margin = 0;
    int side = 0;           ///< the one image's side; with two images their extent with the gap
    int large = 0;          ///< side of the large (or only) image
    int small = 0;          ///< side of the small image
    int cell = 0;           ///< screen pixels per icon pixel with the grid, else 0
    wxPoint largeAt;        ///< top-left corner of the large (or only) image
    wxPoint smallAt;        ///< top-left corner of the small image
    int bottom = 0;         ///< the name is drawn in a band starting 20 (scaled) below this
    wxRect largeTitles;     ///< the band of the large (or only) image's title and subtitle
    wxRect smallTitles;     ///< the band of the small image's title and subtitle (two images)
};

/// Lays the images out in a w x h control for an icon set of large size L and small size S.
/// `smallLists` says the selection has small versions (the margin and the split depend on it);
/// `smallExists` that the small file of the shown combination exists (without it one image is
/// drawn in the room computed for two). With `grid` every side is a whole multiple of the icon
/// size (one common cell for both images). Sizes that would be zero or negative never divide:
/// the layout says why nothing is drawn instead.
/// One image, or two side by side, take at most the height that leaves the titles above them and
/// the name below them inside the control (the images are moved down or shrunk, never cut off).
/// Each image's titles go in a band 40 (scaled) high above it, centred on it and as wide as the
/// image or the widest of its texts (`largeTitleWidth`, `smallTitleWidth`). Side by side, the
/// small image's band keeps clear of the large image and its band: the band moves right, and the
/// two images left as far as the control's right edge needs and their left margin allows.
PreviewLayout ComputePreviewLayout(int w, int h, int L, int S, bool smallLists, bool smallExists, bool grid,
                                   double scale = 1.0, int largeTitleWidth = 0, int smallTitleWidth = 0);

/// "%d of %d" for the combination shown (index from 0).
wxString GenerationCounterText(int index, int count);
/// The generation pane's caption: a no-break space, then "Generated Icons", "Generated Icons -
/// 1 Icon" or "Generated Icons - %d Icons".
wxString GenerationPaneCaption(int count);
/// The name under the preview: the icon file's stem, and "-" with the overlay's stem when there
/// is an overlay.
wxString PreviewName(const wxString& iconPath, const wxString& overlayPath);

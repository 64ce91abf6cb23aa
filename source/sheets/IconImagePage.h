#pragma once
// The image pages of the icon property sheets: the icon's SVG and XAML code in read-only boxes,
// a bitmap preview over a pixel grid, and copy and save buttons for the code and for bitmaps at
// 1:1, 2:1 and 10:1. The large page's buttons are 1006 to 1015, the small page's 1016 to 1025
// (rows SVG, XAML, 1:1, 2:1, 10:1; even ids copy, odd ids save). The page only builds; the sheet
// binds the buttons.

#include "sheets/CopySaveCommands.h"
#include "svg/IconCompositionSettings.h"

#include <wx/bitmap.h>
#include <wx/string.h>

class wxPanel;
class wxStaticBitmap;
class wxVmTextCtrl;
class wxWindow;

/// The zoom of a preview that fits `space` pixels: space div size; 1 when the size is larger than
/// the space; 0 when the size is unknown (0 or less), which means no preview.
int PreviewZoom(int space, int size);

/// The icon rendered at zoom x size over a grid of size cells of zoom pixels (a (zoom x size + 1)
/// pixel square, dark when the composition is in dark mode), opaque. The null bitmap when the
/// size or zoom is not positive.
wxBitmap MakeIconPreview(const wxString& iconPath, const wxString& overlayPath, int size, int zoom,
                         const IconCompositionSettings& settings);

/// What an image page shows.
struct ImagePageContent {
    bool large = true;
    int size = 0;
    wxString svgCode;
    wxString xamlCode;
    wxString iconPath;
    wxString overlayPath;
    IconCompositionSettings settings;
    bool collectionSheet = false;  ///< the collection sheet's spacing (22) instead of 20
};

/// What the page of one version of an icon shows, from the data of its commands.
ImagePageContent MakeImagePageContent(const IconImageSource& source, bool large, bool collectionSheet);

/// The controls of a page that its sheet refreshes.
struct ImagePageControls {
    wxVmTextCtrl* svgBox = nullptr;
    wxVmTextCtrl* xamlBox = nullptr;
    wxStaticBitmap* preview = nullptr;
};

/// The height (before scaling) down to which a page's code boxes, 120 high where the screen has
/// room, give way on a low screen: four lines of code.
constexpr int kCodeBoxLeastHeight = 72;

/// The side of the image pages' preview area: the icon is zoomed by 128 div size.
constexpr int kImagePagePreviewSpace = 128;

/// Builds a page as a child of the notebook.
wxPanel* CreateIconImagePage(wxWindow* notebook, const ImagePageContent& content, ImagePageControls* controls);

/// The side of the General pages' preview area.
constexpr int kGeneralPagePreviewSpace = 320;

/// The "Preview" group of the General pages: the large image and, with a small version, the small
/// one, both zoomed by `space` (320 unless a low screen leaves less) div the large size, with their
/// headings and "aligned on %dx%d grid" notes.
struct PreviewGroupContent {
    wxString largeIconPath, largeOverlayPath;
    wxString smallIconPath, smallOverlayPath;
    int largeSize = 0;
    int smallSize = 0;
    bool hasSmall = false;
    IconCompositionSettings settings;
    int border = 20;  ///< space around the images and captions (22 on the collection sheet)
    int space = kGeneralPagePreviewSpace;  ///< the side of the preview area
};

class wxStaticBoxSizer;
/// Builds the group on the page; the two preview controls (the small one null without a small
/// version) go to the pointers given.
wxStaticBoxSizer* CreatePreviewGroup(wxPanel* page, const PreviewGroupContent& content, wxStaticBitmap** large,
                                     wxStaticBitmap** small);

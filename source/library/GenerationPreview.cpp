/*
 * Paints the generation preview for the combination at gCurrentCombinationIndex, using the
 * selected icon and overlay lists and the optional small lists. Each paint works out the sizes and
 * a layout, then calls Render only when the shown files, the layout side, the overlay position or
 * the grid flag differ from what Render last recorded; otherwise it draws the cached bitmaps.
 * RenderOne composes one image, on a grid with optional point markers drawn from vectors held in
 * CachedSvgFile slots. Those slots reload only when the path or the file's modification stamp
 * changes. The right-click menu lists the generation commands by id and sets gContextMenuView to 3
 * before it opens.
 */
#include "library/GenerationPreview.h"

#include "controls/ThemeColours.h"
#include "library/BrowsingViews.h"
#include "svg/IconRender.h"
#include "svg/SvgImage.h"
#include "svg/SvgImageHelpers.h"
#include "utilities/Bitmaps.h"
#include "utilities/CommandIds.h"
#include "utilities/Dpi.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconPaths.h"
#include "utilities/IconSetInfo.h"
#include "utilities/ImageOperations.h"
#include "utilities/Menus.h"

#include <wx/dcbuffer.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>

// OnRightDown sets this to 3 just before its popup menu opens.
int gContextMenuView = 0;

namespace {

const wxColour kMarkerColour(255, 0, 255);

// Any index outside the list, negative ones included, gives an empty path. A small list shorter
// than the large one therefore yields an empty small path.
wxString At(const PathList& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : wxString();
}

/// The combination shown now, with gCurrentCombinationIndex kept inside the count.
struct ShownCombination {
    wxString icon, overlay, smallIcon, smallOverlay;
    bool any = false;
};

// This writes the clamped index back into gCurrentCombinationIndex, so painting and the file check
// both keep the global in range. Small files use the same indices as the large ones. Without
// overlays, both overlay paths stay empty.
ShownCombination DeriveShown() {
    ShownCombination s;
    const PreviewCombination c = DerivePreviewCombination(int(gSelectedIconFiles.size()),
                                                          int(gSelectedOverlayFiles.size()), gCurrentCombinationIndex);
    gCurrentCombinationIndex = c.index;
    if (c.count <= 0) return s;
    s.any = true;
    s.icon = At(gSelectedIconFiles, c.iconIndex);
    s.smallIcon = At(gSelectedIconFilesSmall, c.iconIndex);
    if (!gSelectedOverlayFiles.empty()) {
        s.overlay = At(gSelectedOverlayFiles, c.overlayIndex);
        s.smallOverlay = At(gSelectedOverlayFilesSmall, c.overlayIndex);
    }
    return s;
}

bool SmallListsGiven() { return !gSelectedIconFilesSmall.empty() || !gSelectedOverlayFilesSmall.empty(); }

// The host's settings win when it provides them. Otherwise default settings are used, with only
// the overlay position taken from the global.
IconCompositionSettings CurrentComposition() {
    if (gBrowsingHost.compositionSettings) return gBrowsingHost.compositionSettings();
    IconCompositionSettings settings;
    settings.overlayPosition = gGenerationPaneOverlayPos;
    return settings;
}

/// Marks the points of a copy of the vector image, scaled to sw x sh and moved by the offset,
/// and blends the marks rasterised at rw x rh over the target.
void BlendPointMarkers(wxImage& target, const SvgImage* vector, double sw, double sh, wxPoint offset, int rw,
                       int rh) {
    if (!vector) return;
    SvgImage* copy = CopySvgImage(vector);
    if (!copy) return;
    ScaleSvgImage(copy, sw, sh);
    TranslateSvgImage(copy, float(offset.x), float(offset.y));
    AddPointMarkers(copy, kMarkerColour, SvgPaintColour, true, gShowGenerationPanelControlPoints);
    const wxImage marks = RasterizeSvgImage(copy, rw, rh);
    DeleteSvgImage(copy);
    if (marks.IsOk()) BlendImageOver(target, marks);
}

// Built on the first call and kept, so later calls return the same font, at the pixel size of the
// DPI scale at that first call.
const wxFont& NameFont() {
    static wxFont font;
    if (!font.IsOk()) {
        font = gUiFont.IsOk() ? gUiFont : *wxNORMAL_FONT;
        font.SetPixelSize(wxSize(0, ScaleByDpi(16)));
        font.SetWeight(wxFONTWEIGHT_BOLD);
    }
    return font;
}

// The format is translated here, at run time. For example, n 16 and factor 2 give "Bitmap at Scale
// 2:1 (32x32)", followed by "..." for the save menu.
wxString BitmapScaleText(const char* format, int n, int factor, bool save) {
    wxString text = wxString::Format(wxGetTranslation(format), n * factor, n * factor);
    return save ? text + "..." : text;
}

/// "Vector SVG Code", "Vector XAML Code", a separator and the three bitmap scales, ids from first.
wxMenu* CopySaveMenu(int first, int n, bool save) {
    // The ids are first for SVG, first+1 for XAML, and first+2 to first+4 for the scales 1:1, 2:1
    // and 10:1. The caller owns the menu until AppendSubMenu hands it to the parent menu.
    auto* menu = new wxMenu;
    const wxString dots = save ? "..." : "";
    AppendMenuItem(menu, first, _("Vector SVG Code") + dots);
    AppendMenuItem(menu, first + 1, _("Vector XAML Code") + dots);
    menu->AppendSeparator();
    AppendMenuItem(menu, first + 2, BitmapScaleText(wxTRANSLATE("Bitmap at Scale 1:1 (%dx%d)"), n, 1, save));
    AppendMenuItem(menu, first + 3, BitmapScaleText(wxTRANSLATE("Bitmap at Scale 2:1 (%dx%d)"), n, 2, save));
    AppendMenuItem(menu, first + 4, BitmapScaleText(wxTRANSLATE("Bitmap at Scale 10:1 (%dx%d)"), n, 10, save));
    return menu;
}

void PostToMainWindow(int id) {
    if (!gMainWindow) return;
    wxCommandEvent event(wxEVT_MENU, id);
    wxPostEvent(gMainWindow, event);
}

}  // namespace

// ---- Vector images ------------------------------------------------------------------------------

int64_t FileStampMs(const wxString& path) {
    if (path.empty() || !FileExists(path)) return INT64_MIN;
    const wxDateTime time = wxFileName(path).GetModificationTime();
    if (!time.IsValid()) return INT64_MIN;
    return int64_t(time.GetTicks()) * 1000;
}

CachedSvgFile::~CachedSvgFile() { DeleteSvgImage(m_image); }

// A matching path and stamp return the held image. Anything else deletes it and loads again. A
// missing file caches null with m_valid set, so it is not retried until its stamp changes. m_loads
// counts load attempts on existing files, including ones where LoadSvgImage fails. The pointer
// stays owned here and lasts until the next reload.
const SvgImage* CachedSvgFile::Get(const wxString& path) {
    const int64_t stamp = FileStampMs(path);
    if (m_valid && path == m_path && stamp == m_stamp) return m_image;
    DeleteSvgImage(m_image);
    m_image = path.empty() || stamp == INT64_MIN ? nullptr : LoadSvgImage(path);
    if (!path.empty() && stamp != INT64_MIN) ++m_loads;
    m_path = path;
    m_stamp = stamp;
    m_valid = true;
    return m_image;
}

// ---- The control --------------------------------------------------------------------------------

vmGenerationReportCtrl::vmGenerationReportCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size) {
    // This is set before Create because wxWidgets needs wxBG_STYLE_PAINT before the window exists.
    // The buffered paint then covers the whole client area with no background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxBORDER_NONE, wxDefaultValidator, "control");
    Bind(wxEVT_PAINT, &vmGenerationReportCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &vmGenerationReportCtrl::OnSize, this);
    Bind(wxEVT_RIGHT_DOWN, &vmGenerationReportCtrl::OnRightDown, this);
    Bind(wxEVT_LEFT_DCLICK, &vmGenerationReportCtrl::OnLeftDClick, this);
}

vmGenerationReportCtrl::~vmGenerationReportCtrl() = default;

// The sum of load attempts over all four vector slots.
int vmGenerationReportCtrl::VectorLoads() const {
    return m_largeIconVector.Loads() + m_largeOverlayVector.Loads() + m_smallIconVector.Loads() +
           m_smallOverlayVector.Loads();
}

// Zeroing the cached side makes PaintPreview's side comparison fail, so the next paint renders
// again.
void vmGenerationReportCtrl::Invalidate() {
    m_cachedSide = 0;
    Refresh(true);
}

// Compares the shown files' stamps with those Render recorded. A change in the large icon
// invalidates at once. The small icon is checked only when small lists exist.
void vmGenerationReportCtrl::CheckSourceFilesChanged() {
    if (gSelectedIconFiles.empty()) return;
    const ShownCombination shown = DeriveShown();
    if (FileStampMs(shown.icon) != m_largeStamp) {
        Invalidate();
        return;
    }
    if (SmallListsGiven() && FileStampMs(shown.smallIcon) != m_smallStamp) Invalidate();
}

void vmGenerationReportCtrl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintPreview(dc);
}

// The layout depends on the client size, so all of it is repainted. Skip lets the default size
// handling run as well.
void vmGenerationReportCtrl::OnSize(wxSizeEvent& event) {
    Refresh(true);
    event.Skip();
}

// Cells is the icon's grid size, and size is the pixel side to render at. With the grid, the
// renderer also reports the icon's drawn size, its offset and the file it actually used. The
// anchor markers are taken from that file when it is given.
wxBitmap vmGenerationReportCtrl::RenderOne(const wxString& icon, const wxString& overlay, int size, int cells,
                                           bool withGrid, CachedSvgFile& iconVector, CachedSvgFile& overlayVector) {
    const IconCompositionSettings settings = CurrentComposition();
    if (!withGrid) {
        // The grid's backdrop stays without its lines, so dark icons keep their contrast on a
        // dark panel.
        wxImage image = RenderIconImage(icon, overlay, size, settings);
        // A failed render or flatten returns an invalid bitmap, and PaintPreview skips drawing it.
        if (!image.IsOk() || !FlattenAlpha(image, GridBackdropColour(gIconPanelDarkMode))) return wxBitmap();
        return wxBitmap(image);
    }
    wxSize iconSize;
    wxPoint offset;
    wxString used;
    const wxImage rendered = RenderIconImage(icon, overlay, size, settings, &iconSize, &offset, &used);
    wxImage grid = MakeGridBitmap(cells, m_layout.cell, gIconPanelDarkMode).ConvertToImage();
    if (!grid.HasAlpha()) grid.InitAlpha();
    if (rendered.IsOk()) BlendImageOver(grid, rendered);
    if (gShowGenerationPanelAnchorPoints) {
        const SvgImage* iconImage = iconVector.Get(used.empty() ? icon : used);
        // When the renderer reports no icon size, the markers are scaled to the full side.
        const int scaledTo = iconSize.x > 0 ? iconSize.x : size;
        BlendPointMarkers(grid, iconImage, scaledTo, scaledTo, offset, size, size);
        wxString overlayPath = overlay;
        // Overlay markers come only when SetOverlayPositionSuffix succeeds. Their vector is loaded
        // from the suffixed path it leaves in overlayPath.
        if (!overlayPath.empty() && SetOverlayPositionSuffix(overlayPath, settings.overlayPosition))
            BlendPointMarkers(grid, overlayVector.Get(overlayPath), size, size, wxPoint(0, 0), size, size);
    }
    // Dropping alpha leaves an opaque bitmap of the grid and the icon.
    grid.ClearAlpha();
    return wxBitmap(grid);
}

// Small images are rendered only in the two-image layout, each size with its own vector slots. The
// values recorded here are the ones PaintPreview compares to decide whether to render again.
void vmGenerationReportCtrl::Render(const wxString& icon, const wxString& overlay, const wxString& smallIcon,
                                    const wxString& smallOverlay) {
    const bool grid = gShowGenerationPanelGrid;
    if (m_layout.two) {
        m_largeBitmap = RenderOne(icon, overlay, m_layout.large, m_largeSize, grid, m_largeIconVector,
                                  m_largeOverlayVector);
        m_smallBitmap = RenderOne(smallIcon, smallOverlay, m_layout.small, m_smallSize, grid, m_smallIconVector,
                                  m_smallOverlayVector);
    } else {
        m_largeBitmap = RenderOne(icon, overlay, m_layout.side, m_largeSize, grid, m_largeIconVector,
                                  m_largeOverlayVector);
        m_smallBitmap = wxBitmap();
    }
    ++m_renders;
    m_cachedSide = m_layout.side;
    m_cachedGrid = grid;
    m_cachedIcon = icon;
    m_cachedOverlay = overlay;
    m_overlayPosMarker = gGenerationPaneOverlayPos;
    m_largeStamp = FileStampMs(icon);
    // With one image, the small stamp is INT64_MIN.
    m_smallStamp = m_layout.two ? FileStampMs(smallIcon) : INT64_MIN;
}

// The frame colour fills the whole client area first, so every branch below draws on a clean
// background.
void vmGenerationReportCtrl::PaintPreview(wxDC& dc) {
    const wxSize client = GetClientSize();
    const int w = client.x, h = client.y;
    const bool dark = gInterfaceColorMode == 2;
    dc.SetBrush(wxBrush(gColourFrame));
    dc.SetPen(wxPen(gColourFrame, 1));
    dc.DrawRectangle(0, 0, w, h);

    if (gSelectedIconFiles.empty()) {
        // With nothing selected the layout is reset, and only the two lines of the prompt are
        // drawn.
        m_layout = PreviewLayout();
        dc.SetFont(gUiFontBold.IsOk() ? gUiFontBold : GetFont());
        dc.SetTextForeground(GetForegroundColour());
        dc.DrawLabel(_("No icon selected"), wxRect(0, h / 2 - ScaleByDpi(15), w, ScaleByDpi(30)), wxALIGN_CENTER);
        dc.SetFont(gUiFont.IsOk() ? gUiFont : GetFont());
        dc.SetTextForeground(dark ? wxColour(150, 150, 150) : wxColour(96, 96, 96));
        dc.DrawLabel(_("Please select one or several icons and overlays\nto generate composed icons."),
                     wxRect(w / 2 - ScaleByDpi(100), h / 2 + ScaleByDpi(15), ScaleByDpi(200), ScaleByDpi(30)),
                     wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
        return;
    }

    const ShownCombination shown = DeriveShown();
    const bool smallLists = SmallListsGiven();
    const bool smallExists = smallLists && FileExists(shown.smallIcon);
    // A set without information (one of the user's own) is drawn at the size its icons state.
    m_largeSize = gCurrentIconSetInfo.Size > 0 ? gCurrentIconSetInfo.Size : GetIconNominalSize(shown.icon);
    // For example, with SizeSmall 0 and an existing small file, the small size is that file's
    // nominal size. With neither, it is 0.
    m_smallSize = gCurrentIconSetInfo.SizeSmall > 0 ? gCurrentIconSetInfo.SizeSmall
                  : smallExists                     ? GetIconNominalSize(shown.smallIcon)
                                                    : 0;
    // Titles above each image, the name below them; the layout keeps the titles clear of the images.
    const wxFont& titleFont = gUiFontBold.IsOk() ? gUiFontBold : GetFont();
    const wxFont& subtitleFont = gUiFont.IsOk() ? gUiFont : GetFont();
    auto subtitle = [](int size) { return wxString::Format(_("(aligned on %dx%d grid)"), size, size); };
    const wxString largeTitle = smallExists && m_smallSize > 0 ? _("Large Image") : _("Icon Image");
    // The wider of the title and its subtitle is passed to the layout, so it can keep the images
    // clear of the text.
    auto titlesWidth = [&](const wxString& title, int size) {
        dc.SetFont(titleFont);
        const int width = dc.GetTextExtent(title).x;
        dc.SetFont(subtitleFont);
        return std::max(width, dc.GetTextExtent(subtitle(size)).x);
    };
    m_layout = ComputePreviewLayout(w, h, m_largeSize, m_smallSize, smallLists, smallExists, gShowGenerationPanelGrid,
                                    gDpiScale, titlesWidth(largeTitle, m_largeSize),
                                    titlesWidth(_("Small Image"), m_smallSize));
    const wxColour textColour = dark ? wxColour(200, 200, 200) : wxColour(90, 90, 90);
    if (m_layout.note != PreviewNote::kNone) {
        // Nothing to draw at this size; say why instead of drawing a broken image.
        wxString note;
        if (m_layout.note == PreviewNote::kNoSize)
            note = _("The icon set gives no icon size: no preview.");
        else if (m_layout.note == PreviewNote::kNoCell)
            note = _("Too little room for the grid of this icon size.");
        // A note other than these two draws nothing, and the paint still stops here.
        if (!note.empty()) {
            dc.SetFont(gUiFont.IsOk() ? gUiFont : GetFont());
            dc.SetTextForeground(textColour);
            dc.DrawLabel(note, wxRect(0, h / 2 - ScaleByDpi(15), w, ScaleByDpi(30)), wxALIGN_CENTER);
        }
        return;
    }

    // Rendering happens only when a compared value changed and the large icon file exists. If the
    // file is missing, the bitmaps from the previous render stay and are drawn.
    if ((shown.icon != m_cachedIcon || shown.overlay != m_cachedOverlay || m_layout.side != m_cachedSide ||
         gGenerationPaneOverlayPos != m_overlayPosMarker || gShowGenerationPanelGrid != m_cachedGrid) &&
        FileExists(shown.icon))
        Render(shown.icon, shown.overlay, shown.smallIcon, shown.smallOverlay);

    // Each title takes one band, with its subtitle one band below.
    const int band = ScaleByDpi(16);
    auto drawTitles = [&](const wxRect& rect, const wxString& title, const wxString& subtitle) {
        dc.SetFont(titleFont);
        dc.DrawLabel(title, wxRect(rect.x, rect.y, rect.width, band), wxALIGN_CENTER);
        dc.SetFont(subtitleFont);
        dc.DrawLabel(subtitle, wxRect(rect.x, rect.y + ScaleByDpi(16), rect.width, band), wxALIGN_CENTER);
    };
    dc.SetTextForeground(textColour);
    if (m_largeBitmap.IsOk()) dc.DrawBitmap(m_largeBitmap, m_layout.largeAt, true);
    if (m_layout.two) {
        if (m_smallBitmap.IsOk()) dc.DrawBitmap(m_smallBitmap, m_layout.smallAt, true);
        drawTitles(m_layout.largeTitles, _("Large Image"), subtitle(m_largeSize));
        drawTitles(m_layout.smallTitles, _("Small Image"), subtitle(m_smallSize));
    } else {
        drawTitles(m_layout.largeTitles, _("Icon Image"), subtitle(m_largeSize));
    }
    dc.SetFont(NameFont());
    // The combination's name sits below the layout's lowest point.
    dc.DrawLabel(PreviewName(shown.icon, shown.overlay),
                 wxRect(0, m_layout.bottom + ScaleByDpi(20), w, ScaleByDpi(30)), wxALIGN_CENTER);
}

// A double click asks the main window for the properties command.
void vmGenerationReportCtrl::OnLeftDClick(wxMouseEvent&) {
    SetFocus();
    PostToMainWindow(cmd::kProperties);
}

// The sizes in the copy and save labels come from the first selected file, not the current
// combination. The large size is always that file's nominal size, while the small size prefers the
// set's SizeSmall. The small copy and save submenus appear only when small lists exist. The check
// items show the current grid and point flags.
void vmGenerationReportCtrl::OnRightDown(wxMouseEvent&) {
    if (gSelectedIconFiles.empty()) return;
    SetFocus();
    const wxString first = gSelectedIconFiles.front();
    const int d = GetIconNominalSize(first);
    const bool small = !gSelectedIconFilesSmall.empty();
    const int s = !small                                 ? 0
                  : gCurrentIconSetInfo.SizeSmall > 0 ? gCurrentIconSetInfo.SizeSmall
                                                      : GetIconNominalSize(gSelectedIconFilesSmall.front());

    wxMenu menu;
    AppendMenuItemWithBitmap(&menu, cmd::kAddGeneratedIconsToCollection, _("Add All Generated Icons to Collection..."),
                             gBmpAddToCollectionMenu);
    AppendMenuItemWithBitmap(&menu, cmd::kAddCurrentIconToCollection, _("Add This Icon to Collection..."),
                             gBmpAddToCollectionMenu);
    menu.AppendSeparator();
    AppendMenuItemWithBitmap(&menu, cmd::kCreateGeneratedIconFiles, _("Create Generated Icon Files...\tF3"),
                             gBmpGenerateIcons);
    menu.AppendSeparator();
    AppendMenuItemWithBitmap(&menu, cmd::kGenerationOverlayTopLeft, _("Overlay Position: Top-Left\tF5"),
                             OverlayPositionBitmap(1));
    AppendMenuItemWithBitmap(&menu, cmd::kGenerationOverlayTopRight, _("Overlay Position: Top-Right\tF6"),
                             OverlayPositionBitmap(2));
    AppendMenuItemWithBitmap(&menu, cmd::kGenerationOverlayBottomLeft, _("Overlay Position: Bottom-Left\tF7"),
                             OverlayPositionBitmap(3));
    AppendMenuItemWithBitmap(&menu, cmd::kGenerationOverlayBottomRight, _("Overlay Position: Bottom-Right\tF8"),
                             OverlayPositionBitmap(4));
    AppendMenuItemWithBitmap(&menu, cmd::kNoOverlay, _("No Overlay"), gBmpDelete);
    menu.AppendSeparator();
    const int copyFirst = cmd::kCopySaveFirst;  // 6056: copy large, 6061 copy small, 6066 save large, 6071 save small
    if (!small) {
        menu.AppendSubMenu(CopySaveMenu(copyFirst, d, false), _("Copy Image as"));
        menu.AppendSubMenu(CopySaveMenu(copyFirst + 10, d, true), _("Save Image as"));
    } else {
        menu.AppendSubMenu(CopySaveMenu(copyFirst, d, false), _("Copy Large Image as"));
        menu.AppendSubMenu(CopySaveMenu(copyFirst + 10, d, true), _("Save Large Image as"));
        menu.AppendSeparator();
        menu.AppendSubMenu(CopySaveMenu(copyFirst + 5, s, false), _("Copy Small Image as"));
        menu.AppendSubMenu(CopySaveMenu(copyFirst + 15, s, true), _("Save Small Image as"));
    }
    menu.AppendSeparator();
    menu.AppendCheckItem(cmd::kToggleGrid, _("Show Grid"))->Check(gShowGenerationPanelGrid);
    menu.AppendCheckItem(cmd::kToggleAnchorPoints, _("Show Anchor Points"))->Check(gShowGenerationPanelAnchorPoints);
    menu.AppendCheckItem(cmd::kToggleControlPoints, _("Show Control Points"))->Check(gShowGenerationPanelControlPoints);
    menu.AppendSeparator();
    AppendMenuItemWithBitmap(&menu, cmd::kProperties, _("Properties"), gBmpProperties);
    gContextMenuView = 3;
    PopupMenu(&menu);
}

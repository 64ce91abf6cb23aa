#pragma once
// The generation preview: the combination of icon and overlay that gCurrentCombinationIndex
// designates, composed as a generation run composes it, at the largest size the control allows
// (one image, or the large and the small image side by side or stacked), optionally on a grid
// with one cell per icon pixel and the anchor and control points of the paths marked on top, and
// the combination's name below. A right click opens the generated-icon commands of the main
// window, a double click their properties.
//
// The rendered bitmaps are kept and made again only when the combination, the room, the overlay
// position, the grid or a setting behind the composition changes (MarkStale, Invalidate). The
// four vector images used for the point markers are parsed once per change of their files.

#include "library/GenerationLayout.h"

#include <wx/bitmap.h>
#include <wx/control.h>

#include <cstdint>
#include <memory>

struct SvgImage;
class wxDC;

/// Which view a context menu was opened on (3: the generation preview), for the commands that
/// act on "this" icon.
extern int gContextMenuView;

/// One vector image of a file, parsed again only when the path or the file's time changes.
class CachedSvgFile {
public:
    CachedSvgFile() = default;
    CachedSvgFile(const CachedSvgFile&) = delete;
    CachedSvgFile& operator=(const CachedSvgFile&) = delete;
    ~CachedSvgFile();
    /// The image of the file (null when absent or unreadable).
    const SvgImage* Get(const wxString& path);
    /// How many times a file was parsed since construction.
    int Loads() const { return m_loads; }

private:
    wxString m_path;
    int64_t m_stamp = INT64_MIN;
    SvgImage* m_image = nullptr;
    bool m_valid = false;
    int m_loads = 0;
};

/// Modification time of a file in milliseconds (whole seconds x 1000); INT64_MIN when unreadable.
int64_t FileStampMs(const wxString& path);

class vmGenerationReportCtrl : public wxControl {
public:
    vmGenerationReportCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize);
    ~vmGenerationReportCtrl() override;

    /// The next paint renders again (a colour, colorize flag, link or line stroke changed).
    void MarkStale() { m_overlayPosMarker = -1; }
    /// Forgets the rendering and repaints (dark mode, background, anchor or control points).
    void Invalidate();
    /// Renders again when the shown icon file (or its small twin) changed on disk.
    void CheckSourceFilesChanged();

    /// Draws the preview at the client size (what the paint handler draws).
    void PaintPreview(wxDC& dc);

    /// The layout of the last paint, the rendered bitmaps and how often they were made.
    const PreviewLayout& LastLayout() const { return m_layout; }
    const wxBitmap& LargeBitmap() const { return m_largeBitmap; }
    const wxBitmap& SmallBitmap() const { return m_smallBitmap; }
    int RenderCount() const { return m_renders; }
    /// Files parsed for the point markers since construction.
    int VectorLoads() const;

    bool AcceptsFocus() const override { return true; }

private:
    void Render(const wxString& icon, const wxString& overlay, const wxString& smallIcon,
                const wxString& smallOverlay);
    wxBitmap RenderOne(const wxString& icon, const wxString& overlay, int size, int cells, bool withGrid,
                       CachedSvgFile& iconVector, CachedSvgFile& overlayVector);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);

    int m_overlayPosMarker = 0;
    wxString m_cachedIcon;
    wxString m_cachedOverlay;
    int m_cachedSide = 0;
    bool m_cachedGrid = false;
    wxBitmap m_largeBitmap;
    wxBitmap m_smallBitmap;
    CachedSvgFile m_largeIconVector, m_largeOverlayVector, m_smallIconVector, m_smallOverlayVector;
    int m_largeSize = 0;
    int m_smallSize = 0;
    int64_t m_largeStamp = INT64_MIN;
    int64_t m_smallStamp = INT64_MIN;
    PreviewLayout m_layout;
    int m_renders = 0;
};

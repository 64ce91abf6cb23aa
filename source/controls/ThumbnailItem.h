#pragma once
// The cells of a thumbnail grid: the base item (file, flags, cell background and label) and the
// image item, whose thumbnail is a raster picture scaled to fit or a vector icon rendered at a
// whole multiple of its natural width and kept in the disk cache of rendered thumbnails.

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

class wxThumbnailCtrl;

/// State bits handed to the items' drawing (2 is never set).
enum ThumbnailState : int {
    kThumbnailSelected = 1,   ///< the item is selected
    kThumbnailFocused = 4,    ///< the control has the keyboard focus
    kThumbnailFocusItem = 8,  ///< the item is the focus item (only together with 4)
};

/// One cell of a thumbnail grid. The grid owns its items and deletes them.
class wxThumbnailItem : public wxObject {
public:
    explicit wxThumbnailItem(const wxString& fileName = wxEmptyString);
    ~wxThumbnailItem() override = default;

    /// Draws the item's image into the image rectangle. The base draws nothing: false.
    virtual bool Draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int state);
    /// Draws the cell background, the label and the edit badge; true. `index` is not used.
    virtual bool DrawBackground(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, const wxRect& imageRect,
                                int state, int index, bool dark);
    /// Loads the item's image (`force`: also when it has one). The base loads nothing: false.
    virtual bool Load(wxThumbnailCtrl* ctrl, bool force);
    /// Empties the item's image so that its next load renders it again. The base has none.
    virtual void ClearBitmap() {}
    /// Bytes of pixel memory the item's image holds now; 0 without one. The base has none.
    virtual size_t ImageBytes() const { return 0; }

    const wxString& GetFilename() const { return m_fileName; }
    void SetFilename(const wxString& fileName) { m_fileName = fileName; }
    /// The cell label: the file name without folder and without its last extension.
    wxString GetLabel() const;
    /// Modification time of the file at the last load in milliseconds since 1970; kInvalidTime
    /// when it could not be read.
    int64_t GetFileTime() const { return m_fileTime; }
    void SetFileTime(int64_t time) { m_fileTime = time; }
    static constexpr int64_t kInvalidTime = INT64_MIN;
    /// The file last loaded was an SVG file: the cell shows the edit badge.
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }
    /// The last load failed: the cell shows the error badge.
    bool HasError() const { return m_error; }
    void SetError(bool error) { m_error = error; }

    /// The file's modification time in milliseconds (seconds x 1000), kInvalidTime when unknown.
    static int64_t ReadFileTime(const wxString& path);

private:
    wxString m_fileName;
    int64_t m_fileTime = kInvalidTime;
    bool m_editable = false;
    bool m_error = false;

    wxDECLARE_DYNAMIC_CLASS(wxThumbnailItem);
};

/// A cell showing an image file: a raster picture, or an SVG or ".vmvi" icon rendered at a whole
/// multiple of its natural width through the thumbnail cache.
class wxImageThumbnailItem : public wxThumbnailItem {
public:
    /// `renderPath`, when not empty, is rendered instead of the file name; with `keepProportions`
    /// the drawing keeps its aspect ratio and is shown at its own size, else it is rendered square
    /// and shown at a whole multiple of its base width. `initialSize` is the render size until the
    /// first load.
    explicit wxImageThumbnailItem(const wxString& fileName = wxEmptyString, const wxString& renderPath = wxEmptyString,
                                  bool keepProportions = false, int initialSize = 0);

    bool Draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int state) override;
    bool Load(wxThumbnailCtrl* ctrl, bool force) override;
    void ClearBitmap() override { m_bitmap = wxBitmap(); }
    size_t ImageBytes() const override;

    /// The cache key of this item's rendering at width x height; empty when the file is missing.
    wxString GetCacheKey(int width, int height) const;
    /// Loads the image when it is missing or was rendered for another requested size; true when it
    /// (re)loaded and the caller should repaint the item.
    bool LoadIfNeeded(wxThumbnailCtrl* ctrl);

    const wxBitmap& GetBitmap() const { return m_bitmap; }
    void SetBitmap(const wxBitmap& bitmap) { m_bitmap = bitmap; }
    const wxString& GetRenderPath() const { return m_renderPath; }
    /// The path that is rendered: the render path when set, else the file name.
    const wxString& GetPathToRender() const { return m_renderPath.empty() ? GetFilename() : m_renderPath; }
    bool GetKeepProportions() const { return m_keepProportions; }
    int GetRequestedSize() const { return m_requestedSize; }
    void SetRequestedSize(int size) { m_requestedSize = size; }
    int GetRenderSize() const { return m_renderSize; }
    int GetBaseWidth() const { return m_baseWidth; }

private:
    wxBitmap m_bitmap;
    wxString m_renderPath;
    bool m_keepProportions = false;
    int m_requestedSize = 0;
    int m_renderSize = 0;
    int m_baseWidth = 0;

    wxDECLARE_DYNAMIC_CLASS(wxImageThumbnailItem);
};

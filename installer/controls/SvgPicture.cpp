/*
 * Turns straight RGBA rasters into wxImage with alpha, which serves both for drawing pictures on a
 * device context and for building window icons. VmPicture loads its SVG at gUiScale in its
 * constructor and sizes itself to one frame. On each paint it fills a canvas with a solid
 * background, blends only the current frame's columns onto it and draws the result opaque. A timer
 * moves to the next frame, but only once the first paint has happened. ReplacePlaceholder builds
 * such a control from a placeholder label and destroys the label.
 */
#include "controls/SvgPicture.h"

#include "controls/PicturePlaceholder.h"
#include "controls/Theme.h"
#include "core/UiScale.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxImage RasterToImage(const Raster& raster, int sx, int sy, int w, int h, int opacity)
{
    wxImage image(w, h);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int px = sx + x, py = sy + y;
            const size_t i = static_cast<size_t>(y) * w + x;
            // Pixels outside the raster come out fully transparent. With sx = -2, the first two
            // columns are empty.
            if (px < 0 || py < 0 || px >= raster.width || py >= raster.height) {
                alpha[i] = 0;
                continue;
            }
            const uint8_t* s = raster.At(px, py);
            rgb[i * 3] = s[0];
            rgb[i * 3 + 1] = s[1];
            rgb[i * 3 + 2] = s[2];
            // Example: source alpha 200 at opacity 128 gives 200 × 128 / 255 = 100.
            alpha[i] = static_cast<unsigned char>(opacity < 255 ? s[3] * opacity / 255 : s[3]);
        }
    return image;
}

wxIconBundle LoadSvgIconBundle(std::string_view name)
{
    wxIconBundle bundle;
    // The probe at scale 1 gives the drawing's whole-pixel width. Each size is then reached by
    // scaling against it: a 32-pixel-wide drawing at 48 uses scale 1.5.
    const std::optional<Raster> probe = LoadSvgPicture(name, 1.0);
    if (!probe || probe->width <= 0)
        return bundle;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::optional<Raster> raster = LoadSvgPicture(name, static_cast<double>(size) / probe->width);
        // A size that cannot be rasterised is left out of the bundle, and the other sizes are
        // still added.
        if (!raster)
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(RasterToImage(*raster, 0, 0, raster->width, raster->height)));
        bundle.AddIcon(icon);
    }
    return bundle;
}

bool AlphaBlendDib(wxDC& dc, int x, int y, int width, int height, const Raster& raster, int sx,
                   int sy, int sw, int sh, int opacity)
{
    // Example: width 0 and sw 0 fall back to raster.width, while width 0 and sw 40 give 40.
    const int w = width ? width : sw ? sw : raster.width;
    const int h = height ? height : sh ? sh : raster.height;
    if (w <= 0 || h <= 0 || raster.pixels.empty() || !dc.IsOk())
        return false;
    dc.DrawBitmap(wxBitmap(RasterToImage(raster, sx, sy, w, h, opacity)), x, y, true);
    return true;
}

VmPicture::VmPicture(wxWindow* parent, wxWindowID id, const wxString& name, int frameCount,
                     int period, const wxPoint& pos)
    : wxWindow(parent, id, pos, wxSize(1, 1), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_name(name), m_frameCount(frameCount < 1 ? 1 : frameCount), m_period(period < 0 ? 0 : period),
      m_timer(this)
{
    // The paint handler covers every pixel itself, so the system's background erase is switched
    // off. This is the style the buffered paint DC is meant for.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &VmPicture::OnPaint, this);
    Bind(wxEVT_TIMER, &VmPicture::OnTimer, this);
    // When the resource is missing, the control keeps its 1×1 size until ReplacePlaceholder or the
    // caller sizes it.
    LoadSvgResource();
}

VmPicture* VmPicture::ReplacePlaceholder(wxWindow* dialog, int controlId)
{
    wxWindow* placeholder = dialog ? dialog->FindWindow(controlId) : nullptr;
    // FindWindow can return the dialog itself when its id matches. That case is refused so that
    // the dialog is never destroyed below.
    if (!placeholder || placeholder == dialog)
        return nullptr;
    const PicturePlaceholder p = ParsePicturePlaceholder(placeholder->GetLabel().utf8_string());
    const wxRect rect = placeholder->GetRect();
    wxWindow* parent = placeholder->GetParent();
    auto* picture = new VmPicture(parent, controlId, wxString::FromUTF8(p.name), p.frameCount,
                                  p.period, wxPoint(rect.x, OddPictureEdge(rect.y)));
    // An out-of-range first frame from the placeholder becomes frame 0.
    picture->SetCurrentFrame(p.firstFrame);
    // Without a picture, the control takes the label's size so the layout keeps the same space.
    if (!picture->HasPicture())
        picture->SetSize(rect.x, OddPictureEdge(rect.y), rect.width, OddPictureEdge(rect.height));
    if (wxSizer* sizer = placeholder->GetContainingSizer()) {
        sizer->Replace(placeholder, picture);
        // The sizer reads the minimum size, so without this it could shrink or stretch the
        // picture.
        picture->SetMinSize(picture->GetSize());
    }
    // The tab order has to be taken from the label before it is destroyed.
    picture->MoveAfterInTabOrder(placeholder);
    placeholder->Destroy();
    picture->Show();
    return picture;
}

bool VmPicture::LoadSvgResource()
{
    // m_loaded is set even when loading fails, so a later paint draws only the background.
    m_picture = LoadSvgPicture(m_name.utf8_string(), gUiScale);
    m_loaded = true;
    if (!m_picture)
        return false;
    // Integer division: a 300-pixel strip with 4 frames gives 75-pixel frames. Any leftover
    // columns are never shown.
    m_frameWidth = m_picture->width / m_frameCount;
    const wxPoint pos = GetPosition();
    SetSize(pos.x, OddPictureEdge(pos.y), m_frameWidth, m_picture->height);
    SetMinSize(GetSize());
    // The timer starts only after a successful load, so IsAnimated stays false for a missing
    // picture.
    if (m_period != 0)
        m_timer.Start(m_period);
    return true;
}

void VmPicture::SetCurrentFrame(int frame)
{
    // Refresh(false) repaints without erasing; OnPaint fills the whole area anyway.
    m_currentFrame = frame >= 0 && frame < m_frameCount ? frame : 0;
    Refresh(false);
}

void VmPicture::AdvanceFrame()
{
    // Timer ticks that come before the first paint are dropped, so the animation starts on the
    // frame that was first shown. With 3 frames the order is 0, 1, 2, 0.
    if (!m_painted)
        return;
    m_currentFrame = (m_currentFrame + 1) % m_frameCount;
    Refresh(false);
}

void VmPicture::OnTimer(wxTimerEvent&) { AdvanceFrame(); }

void VmPicture::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // Frames are drawn onto a solid background each time, so an animation never blends a frame
    // onto the one before it.
    const wxColour background = m_period != 0 || !GetParent() ? gBackgroundColour
                                                              : GetParent()->GetBackgroundColour();
    const wxSize size = GetClientSize();
    Raster canvas;
    // The canvas is at least 1×1 even for a zero-sized client area.
    canvas.width = std::max(size.x, 1);
    canvas.height = std::max(size.y, 1);
    canvas.pixels.resize(static_cast<size_t>(canvas.width) * canvas.height * 4);
    for (size_t i = 0; i < canvas.pixels.size(); i += 4) {
        canvas.pixels[i] = background.Red();
        canvas.pixels[i + 1] = background.Green();
        canvas.pixels[i + 2] = background.Blue();
        canvas.pixels[i + 3] = 255;
    }
    // Only the current frame's columns are blended. Frame 2 of 75-pixel frames starts at column
    // 150.
    if (m_loaded && m_picture)
        BlendRaster(canvas, 0, 0, *m_picture, m_currentFrame * m_frameWidth, 0, m_frameWidth,
                    m_picture->height);
    wxImage image = RasterToImage(canvas, 0, 0, canvas.width, canvas.height);
    // The canvas is fully opaque, so the alpha channel is dropped before drawing.
    image.ClearAlpha();
    dc.DrawBitmap(wxBitmap(image), 0, 0);
    // From here on, timer ticks advance the frame.
    m_painted = true;
}

#include "svg/IconRender.h"

#include "svg/ColorPasses.h"
#include "svg/IconDocument.h"
#include "svg/SvgImageHelpers.h"
#include "svg/SvgImageParser.h"
#include "svg/SvgRasterizer.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconPaths.h"
#include "utilities/IconSetInfo.h"
#include "utilities/ImageOperations.h"
#include "utilities/ImageResample.h"
#include "utilities/XmlTree.h"
#include "utilities/ZlibBlock.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <string>
#include <vector>

namespace {

struct SvgImageDeleter {
    void operator()(SvgImage* image) const { DeleteSvgImage(image); }
};
using SvgImagePtr = std::unique_ptr<SvgImage, SvgImageDeleter>;

struct RasterizerDeleter {
    void operator()(SvgRasterizer* rasterizer) const { DeleteSvgRasterizer(rasterizer); }
};
using RasterizerPtr = std::unique_ptr<SvgRasterizer, RasterizerDeleter>;

bool IsVectorIcon(const wxString& path) {
    const ImageFileType type = GetImageFileType(path);
    return type == IMAGE_FILE_SVG || type == IMAGE_FILE_VMVI;
}

bool IsVmvi(const wxString& path) { return GetImageFileType(path) == IMAGE_FILE_VMVI; }

int32_t ReadSvgIconWidth(const wxString& path);

/// Icons drawn smaller than their document are drawn first at their own size, but at most at
/// kIntermediateFactor times the requested size (never below kMinIntermediateSide pixels).
constexpr double kIntermediateFactor = 4.0;
constexpr double kMinIntermediateSide = 512.0;

/// A whole image dimension in 1..kMaxRenderSide from a parsed size; 0 when out of range.
int WholeSide(double value) {
    if (!(value >= 1.0) || value > kMaxRenderSide) return 0;
    return static_cast<int>(value);
}

/// Parses SVG text (copied, since the parser writes into it) into an image in pixels at 96 dpi.
SvgImagePtr ParseText(const char* text, size_t length) {
    std::vector<char> buffer(text, text + length);
    buffer.push_back('\0');
    return SvgImagePtr(ParseSvgImage(buffer.data(), "px", 96.0f));
}

/// Whether the settings or the colorize flag ask for any of ApplyColourPasses' passes.
bool ChangesColours(bool colorize, const IconCompositionSettings* settings) {
    if (colorize) return true;
    if (!settings) return false;
    return (settings->darkMode != 0 && !settings->darkModeFromColors.empty()) || settings->lineStroke != 0.0 ||
           settings->colorizeMode == COLORIZE_MONOCHROME_BG;
}

/// The colour passes of the settings and the colorize flag, in the renderer's order.
void ApplyColourPasses(wxXmlDocument& document, const wxString& path, bool colorize, const wxColour& colour,
                       const IconCompositionSettings* settings) {
    if (settings) {
        if (settings->darkMode != 0 && !settings->darkModeFromColors.empty()) {
            if (settings->colorizeMode == COLORIZE_MONOCHROME || settings->colorizeMode == COLORIZE_FLAT)
                PrepareDarkModeDocument(document);
            ApplyDarkModeColors(document, settings->darkModeFromColors, settings->darkModeToColors);
        }
        if (settings->lineStroke != 0.0)
            SetDocumentLineStroke(document, settings->lineStroke * (IsVmvi(path) ? 10.0 : 1.0));
    }
    if (colorize) {
        const int mode = settings ? settings->colorizeMode : GetIconSetColorization(path);
        ColorizeDocument(document, colour, mode);
    }
    if (settings && settings->colorizeMode == COLORIZE_MONOCHROME_BG)
        SetDocumentBackground(document, settings->backgroundShow, settings->backgroundColorize, settings->backgroundColor);
}

/// The calling thread's rasteriser, made on first use and kept: its edge, point and coverage
/// arrays then serve every rendering of the thread instead of being allocated (and their pages
/// first touched) again for each icon. Every rendering resets the state it uses.
SvgRasterizer* ThreadRasterizer() {
    static thread_local RasterizerPtr rasterizer;
    if (!rasterizer) rasterizer.reset(CreateSvgRasterizer());
    return rasterizer.get();
}

/// Rasterises the image into a width x height image with alpha at the given scale.
wxImage Rasterize(SvgRasterizer* rasterizer, const SvgImage* image, float scale, int width, int height) {
    // The rasteriser writes the image's planes itself, a band of rows at a time.
    wxImage result = AllocateImageWithAlpha(width, height);
    if (!result.IsOk() ||
        !RasterizeSvgImagePlanes(rasterizer, image, 0.0f, 0.0f, scale, result.GetData(), result.GetAlpha(), width,
                                 height))
        return wxImage();
    return result;
}

/// The identity of a file's present content: device, inode, size and modification time to the
/// nanosecond; empty when there is no such file.
std::string FileIdentity(const wxString& path) {
    struct stat st;
    if (::stat(path.fn_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
    char text[128];
    std::snprintf(text, sizeof text, "%llx:%llx:%llx:%llx.%lx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino), static_cast<unsigned long long>(st.st_size),
                  static_cast<unsigned long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
    return text;
}

/// Results of earlier renderings that depend only on unchanged files and the same settings:
/// overlay and mask images (a view renders many icons with the same overlay) and icon widths
/// (every composed rendering asks for one). Keys name every input of the result and the file's
/// identity, so an entry is used only where rendering again would give the same pixels. Rendering
/// runs on the GUI thread; the lock only keeps the lists whole.
class RenderMemo {
public:
    static RenderMemo& Get() {
        static RenderMemo memo;
        return memo;
    }
    /// Only images up to this side are kept, which bounds the memo's memory.
    static bool Keeps(int side) { return side <= kLargestImage; }
    bool Find(const std::string& key, wxImage& image) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Entry& e : entries_)
            if (e.key == key) {
                image = e.image;
                return true;
            }
        return false;
    }
    void Put(const std::string& key, const wxImage& image) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (entries_.size() >= kCapacity) entries_.pop_front();
        entries_.push_back({key, image});
    }
    bool FindWidth(const std::string& path, const std::string& identity, int32_t& width) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = widths_.find(path);
        if (found == widths_.end() || found->second.first != identity) return false;
        width = found->second.second;
        return true;
    }
    void PutWidth(const std::string& path, const std::string& identity, int32_t width) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (widths_.size() >= kWidthCapacity) widths_.clear();
        widths_[path] = {identity, width};
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
        widths_.clear();
    }

private:
    static constexpr size_t kCapacity = 64;
    static constexpr size_t kWidthCapacity = 8192;
    static constexpr int kLargestImage = 512;  // larger renderings are not kept
    struct Entry {
        std::string key;
        wxImage image;  // shared, never changed after it is stored
    };
    std::mutex mutex_;
    std::deque<Entry> entries_;
    std::unordered_map<std::string, std::pair<std::string, int32_t>> widths_;  // path -> identity, width
};

void AppendColour(std::string& key, const wxColour& colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X|", static_cast<unsigned>(colour.GetRGBA()));
    key += text;
}

void AppendNumber(std::string& key, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    key += std::to_string(bits) + "|";
}

/// LoadIconImage of a file without changes since an earlier call with the same arguments is
/// answered from the memo.
wxImage RememberedIconImage(const wxString& path, int size, bool colorize, const wxColour& colour,
                            const IconCompositionSettings* settings) {
    const std::string identity = FileIdentity(path);
    if (identity.empty() || !RenderMemo::Keeps(size)) return LoadIconImage(path, size, 1.0, colorize, colour, settings);
    std::string key = "image|" + std::string(path.utf8_str()) + "|" + identity + "|" + std::to_string(size) + "|";
    key += colorize ? "1|" : "0|";
    AppendColour(key, colour);
    if (settings) {
        key += std::to_string(settings->colorizeMode) + "|" + std::to_string(settings->darkMode) + "|";
        for (const wxColour& c : settings->darkModeFromColors) AppendColour(key, c);
        key += "to|";
        for (const wxColour& c : settings->darkModeToColors) AppendColour(key, c);
        AppendNumber(key, settings->lineStroke);
        key += settings->backgroundShow ? "1|" : "0|";
        key += settings->backgroundColorize ? "1|" : "0|";
        AppendColour(key, settings->backgroundColor);
    } else if (colorize) {
        key += std::to_string(GetIconSetColorization(path)) + "|";
    }
    key += gCreateTransparentAreasWhenColorizing ? "T" : "F";
    wxImage image;
    if (RenderMemo::Get().Find(key, image)) return image;
    image = LoadIconImage(path, size, 1.0, colorize, colour, settings);
    RenderMemo::Get().Put(key, image);
    return image;
}

/// An image placed at ((side - inner) / 2, (side - inner) / 2) of a transparent side x side image.
wxImage Centre(const wxImage& image, int side, int inner) {
    const int at = (side - inner) / 2;
    return PlaceOnCanvas(image, side, side, at, at);
}

}  // namespace

wxImage RenderSvgIconImage(const wxString& path, int width, int height, double scale, bool trim, bool colorize,
                           const wxColour& colour, const IconCompositionSettings* settings) {
    XmlTree tree;
    if (!LoadIconTree(path, tree)) return wxImage();
    SvgImagePtr image;
    if (ChangesColours(colorize, settings)) {
        // The colour passes work on the toolkit's tree; an icon drawn as it is parses from the
        // compact one directly.
        wxXmlDocument document;
        tree.ToDocument(document);
        ApplyColourPasses(document, path, colorize, colour, settings);
        image.reset(ParseSvgDocument(document));
    } else {
        image.reset(ParseSvgTree(tree, false));  // only drawn: no editor nodes
    }
    if (!image) return wxImage();

    if (width == 0) width = WholeSide(image->width);
    if (height == 0) height = WholeSide(image->height);
    if (width <= 0 || height <= 0 || width > kMaxRenderSide || height > kMaxRenderSide) return wxImage();
    if (!(image->width > 0.0f)) return wxImage();
    SvgRasterizer* rasterizer = ThreadRasterizer();
    if (!rasterizer) return wxImage();

    const double d = static_cast<double>(width) / image->width;
    if (d >= 1.0) return Rasterize(rasterizer, image.get(), static_cast<float>(d * scale), width, height);

    // Smaller icons are drawn at their own size and resampled down, so that thin strokes keep their
    // weight; a document that declares a size far above the request is drawn at a bounded
    // intermediate size instead, which costs the same whatever size it declares.
    if (!(image->height > 0.0f)) return wxImage();
    const double largest = std::max<double>(image->width, image->height);
    const double bound = std::max<double>(kMinIntermediateSide, kIntermediateFactor * std::max(width, height));
    const double f = largest > bound ? bound / largest : 1.0;
    const int w0 = WholeSide(image->width * f), h0 = WholeSide(image->height * f);
    if (w0 <= 0 || h0 <= 0) return wxImage();
    if (!trim && w0 > width && h0 > height) {
        // A shrink of an icon of one colour needs its coverage alone.
        wxImage full = AllocateImageWithAlpha(w0, h0);
        uint8_t colour[3];
        bool oneColour = false;
        const float s = static_cast<float>(scale * f);
        if (!full.IsOk() || !RasterizeSvgImageCoverage(rasterizer, image.get(), 0.0f, 0.0f, s, full.GetData(),
                                                       full.GetAlpha(), w0, h0, colour, oneColour))
            return wxImage();
        return oneColour ? ShrinkOneColourImage(full.GetAlpha(), w0, h0, colour, width, height)
                         : ResampleImage(full, width, height);
    }
    const wxImage full = Rasterize(rasterizer, image.get(), static_cast<float>(scale * f), w0, h0);
    if (!full.IsOk()) return wxImage();
    if (!trim) return ResampleImage(full, width, height);
    const wxImage square = TrimToSquare(full, 0);
    const double m = static_cast<double>(square.GetWidth()) / square.GetHeight();
    if (m < 1.0) return ResampleImage(square, static_cast<int>(width * m), height);
    return ResampleImage(square, width, static_cast<int>(height / m));
}

wxImage LoadIconImage(const wxString& path, int size, double scale, bool colorize, const wxColour& colour,
                      const IconCompositionSettings* settings) {
    if (IsVectorIcon(path)) return RenderSvgIconImage(path, size, size, scale, false, colorize, colour, settings);
    if (!FileExists(path)) return wxImage();
    wxImage image;
    {
        wxLogNull quiet;
        if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk()) return wxImage();
    }
    if (image.HasMask() && !image.HasAlpha()) image.InitAlpha();  // mask colour becomes transparency
    const int w = image.GetWidth(), h = image.GetHeight();
    if (w > size || h > size) {
        const double f = std::min(static_cast<double>(size) / w, static_cast<double>(size) / h);
        const int nw = static_cast<int>(w * f), nh = static_cast<int>(h * f);
        if (nw <= 0 || nh <= 0) return wxImage();
        image = image.Scale(nw, nh, wxIMAGE_QUALITY_NORMAL);
    }
    return image;
}

bool IconDrawsNothing(const wxString& path) {
    if (!IsVectorIcon(path)) return false;
    const SvgImagePtr image(LoadSvgImage(path));
    return image && !SvgImagePaintsAnything(image.get());
}

void ForgetRememberedRenderings() { RenderMemo::Get().Clear(); }

int32_t GetSvgIconWidth(const wxString& path) {
    const std::string identity = FileIdentity(path);
    if (identity.empty()) return ReadSvgIconWidth(path);
    const std::string name(path.utf8_str());
    int32_t width = 0;
    if (RenderMemo::Get().FindWidth(name, identity, width)) return width;
    width = ReadSvgIconWidth(path);
    RenderMemo::Get().PutWidth(name, identity, width);
    return width;
}

int32_t GetIconNominalSize(const wxString& path) {
    const int32_t width = GetSvgIconWidth(path);
    return IsVmvi(path) ? width / 10 : width;
}

namespace {

int32_t ReadSvgIconWidth(const wxString& path) {
    SvgImagePtr image;
    if (IsVmvi(path)) {
        std::string text;
        wxLogNull quiet;
        if (!ReadVmviIconText(path, text)) return 0;
        image = ParseText(text.data(), text.size());
    } else {
        if (!FileExists(path)) return 0;
        const wxULongLong size = wxFileName::GetSize(path);
        if (size == wxInvalidSize || IconDocumentTooLarge(path, size.GetValue())) return 0;
        const wxCharBuffer onDisk = path.fn_str();
        if (!onDisk.data()) return 0;
        image.reset(ParseSvgImageFile(onDisk.data(), "px", 96.0f));
    }
    if (!image || !(image->width >= 0.0f) || image->width > 1e9f) return 0;
    return static_cast<int32_t>(image->width);
}

}  // namespace

wxImage RenderIconImage(const wxString& iconPath, wxString overlayPath, int size, const IconCompositionSettings& settings,
                        wxSize* iconSize, wxPoint* iconOffset, wxString* usedIconPath) {
    if (!FileExists(iconPath) || size <= 0 || size > kMaxRenderSide) return wxImage();
    const bool vmvi = IsVmvi(iconPath);
    int nominal = GetIconNominalSize(iconPath);
    if (nominal <= 0) nominal = 32;
    // A size below the nominal size draws the icon at that size (shrunk from its nominal size).
    const int k = std::max(1, size / nominal);
    const int e = size >= nominal ? k * nominal : size;

    SetOverlayPositionSuffix(overlayPath, settings.overlayPosition);
    wxImage overlay;
    if (FileExists(overlayPath)) {
        overlay = RememberedIconImage(overlayPath, e, settings.colorizeOverlay, settings.overlayColor, &settings);
        if (overlay.IsOk() && e != size) overlay = Centre(overlay, size, e);
    }
    wxImage mask;
    const wxString maskPath = GetMaskFilePath(overlayPath);
    if (!overlayPath.empty() && FileExists(maskPath)) {
        mask = RememberedIconImage(maskPath, e, false, wxColour(0, 0, 0), nullptr);
        if (mask.IsOk() && e != size) mask = Centre(mask, size, e);
    }
    const int unit = vmvi && settings.overlayOffset != 0 ? k : 0;

    wxImage icon;
    wxPoint offset(0, 0);
    if (overlay.IsOk()) {
        const wxString variantPath = GetOverlayVariantFilePath(iconPath);
        if (FileExists(variantPath)) {
            icon = LoadIconImage(variantPath, e, 1.0, settings.colorize, settings.colorizeColor, &settings);
            if (usedIconPath) *usedIconPath = variantPath;
            const int w = vmvi ? k * settings.overlayOffset : 0;
            switch (settings.overlayPosition) {
                case 1: offset = wxPoint(w, w); break;
                case 2: offset = wxPoint(0, w); break;
                case 3: offset = wxPoint(w, 0); break;
                default: break;
            }
        } else {
            icon = LoadIconImage(iconPath, e, 1.0, settings.colorize, settings.colorizeColor, &settings);
            switch (settings.overlayPosition) {
                case 1: offset = wxPoint(unit, unit); break;
                case 2: offset = wxPoint(-unit, unit); break;
                case 3: offset = wxPoint(unit, -unit); break;
                case 4: offset = wxPoint(-unit, -unit); break;
                default: break;
            }
        }
        if (!icon.IsOk()) return wxImage();
        if (iconSize) *iconSize = icon.GetSize();
        if (offset != wxPoint(0, 0)) icon = PlaceOnCanvas(icon, e, e, offset.x, offset.y);
        if (icon.GetWidth() != size || icon.GetHeight() != size) icon = Centre(icon, size, e);
        if (mask.IsOk()) ApplyAlphaMask(icon, mask);
        BlendImageOver(icon, overlay);
    } else {
        icon = LoadIconImage(iconPath, e, 1.0, settings.colorize, settings.colorizeColor, &settings);
        if (!icon.IsOk()) return wxImage();
        if (iconSize) *iconSize = icon.GetSize();
        if (icon.GetWidth() != size || icon.GetHeight() != size) icon = Centre(icon, size, e);
    }
    if (iconOffset) *iconOffset = offset;
    return icon;
}

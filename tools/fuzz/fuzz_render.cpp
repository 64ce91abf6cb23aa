// Icon files through the raster renderer: RenderSvgIconImage at sizes below, at and above the
// document's (trimmed or not, colourised in each mode) and RenderIconImage with an overlay. The
// first byte chooses the file kind, the size and the mode; the rest is the file's content.
// fuzz-libs: quillora_svg quillora_packwriter

#include "FuzzSupport.h"
#include "svg/IconRender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const uint8_t flags = data[0];
    const std::filesystem::path path = fuzzsupport::WriteIconInput(flags & 1, data + 1, size - 1);
    if (path.empty()) return 0;
    ForgetRememberedRenderings();
    const wxString file = path.string();
    const int side = 1 + (flags >> 1) % 64;
    IconCompositionSettings settings;
    settings.colorizeMode = (flags >> 5) % 5;
    settings.darkMode = flags & 2;
    settings.darkModeFromColors.push_back(wxColour(0, 0, 0));
    settings.darkModeToColors.push_back(wxColour(255, 255, 255));
    settings.lineStroke = (flags & 4) ? 1.5 : 0.0;
    RenderSvgIconImage(file, side, side, 1.0, flags & 8, true, wxColour(200, 10, 10), &settings);
    RenderSvgIconImage(file, side * 5, side * 3, 1.0, false, false, *wxBLACK, nullptr);
    settings.overlayPosition = 1 + (flags >> 3) % 4;
    settings.overlayOffset = 1;
    const std::filesystem::path overlay = fuzzsupport::Root() / "ov.svg";
    if (!std::filesystem::exists(overlay))
        std::ofstream(overlay) << "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'><rect width='16' height='16'/></svg>";
    RenderIconImage(file, overlay.string(), 8 + side, settings);
    return 0;
}

// Colour values alone through every reader of colour text: the SVG colour reader (hex of any
// length, rgb()/hsl() with units, keywords), "currentColor", the paint colours of the colour
// passes, HTML colours of the picker, short hex colours of the settings and the XAML colour form.
// The text is handed over in a buffer of its own size, so a read past its end is caught.
// fuzz-libs: quillora_svg quillora_utilities

#include "FuzzSupport.h"
#include "svg/ColorPasses.h"
#include "svg/SvgColour.h"
#include "svg/SvgPresentation.h"
#include "utilities/ColorSpace.h"
#include "utilities/TextUtils.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    fuzzsupport::Root();
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = 0;
    uint32_t rgb = 0;
    float alpha = 0.0f;
    if (ReadSvgColour(text.get(), &rgb, &alpha)) {
        if (rgb > 0xFFFFFFu || !(alpha >= 0.0f && alpha <= 1.0f)) std::abort();
    } else if (rgb != kSvgColourUnreadable || alpha != 1.0f) {
        std::abort();
    }
    if (ParseSvgColour(text.get()) != rgb) std::abort();
    IsSvgCurrentColour(text.get());
    uint32_t keyword = 0;
    LookupSvgColourKeyword(text.get(), &keyword);

    const wxString wide = wxString::FromUTF8(text.get(), size);
    const wxColour colour(0x12, 0x80, 0xEE);
    ColorizeColorValue(wide, colour);
    ReadPaintColour(wide);
    IsChromaticColor(wide);
    XamlColour(wide);
    if (IsValidHtmlColour(wide) != !NormaliseHtmlColour(wide).empty()) std::abort();
    ParseHtmlColour(wide.Strip(wxString::both));
    ExpandShortHexColour(wide);
    return 0;
}

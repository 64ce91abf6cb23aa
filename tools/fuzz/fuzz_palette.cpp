// Colour palettes: the bytes as a ".vmpal" XML palette and as an ".aco" colour-swatch file. A
// palette that loads has as many names as colours.
// fuzz-libs: quillora_library

#include "FuzzSupport.h"
#include "library/ColourPalettes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    for (const char* name : {"p.vmpal", "p.aco"}) {
        const wxString path = wxString::FromUTF8(fuzzsupport::WriteInput(name, data, size).string());
        ColorPalette palette;
        wxString error;
        const bool loaded = name[2] == 'v' ? LoadXmlPalette(palette, path) : LoadAcoPalette(palette, path, &error);
        if (palette.colours.size() != palette.names.size()) std::abort();
        if (loaded && name[2] == 'a' && palette.size() == 0) std::abort();
    }
    return 0;
}

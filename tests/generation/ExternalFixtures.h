#pragma once
// What the tests of the Inkscape and font steps share: an SVG composer that stands in for the
// icon engine's composition (plain SVG icons as they are, vector icon files converted to plain
// SVG) and reading files.

#include "generation/FormatSteps.h"
#include "generation/VectorWriters.h"
#include "svg/SvgIconForm.h"
#include "TestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace external {

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The icon as plain SVG text (the overlay is left out).
inline wxString ComposeForTest(const wxString& iconPath, const wxString&, const IconCompositionSettings&, bool) {
    if (iconPath.Lower().EndsWith(".svg"))
        return wxString::FromUTF8(Slurp(std::filesystem::path(iconPath.utf8_string())));
    testsupport::TempDir tmp;
    const wxString out = wxString::FromUTF8((tmp / "icon.svg").string());
    if (!ConvertIconFileToSvg(iconPath, out)) return wxString();
    return wxString::FromUTF8(Slurp(tmp / "icon.svg"));
}

/// Installs the stand-in unless a composer is linked in.
inline void UseTestComposer() {
    if (!gVectorComposers.svg) gVectorComposers.svg = &ComposeForTest;
}

}  // namespace external

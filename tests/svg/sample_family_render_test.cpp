// Every icon of the packed sample family with each overlay in each corner, plain, in the four
// colorize modes, in dark mode and with a changed line stroke. Sentinel pixels of every case:
// the overlay lies in its corner and covers the icon there, the mask leaves the icon transparent,
// the colour pass shows in the icon's opaque pixels. Contact sheets of all cases are written to
// <build>/contact-sheets/ for looking at.
#include "svg/IconRender.h"
#include "utilities/FileUtils.h"
#include "utilities/IconPaths.h"
#include "utilities/ImageOperations.h"
#include "utilities/ColorSpace.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr int kSize = 32;
const wxColour kPaint(0xC0, 0x26, 0xD3);

struct Variant {
    const char* name;
    int colorizeMode;  // -2: no colour pass
    bool dark;
    double stroke;
};
const Variant kVariants[] = {
    {"plain", -2, false, 0}, {"mode0", 0, false, 0}, {"mode1", 1, false, 0}, {"mode2", 2, false, 0},
    {"mode3", 3, false, 0},  {"dark", -2, true, 0},  {"stroke", -2, false, 4.0},
};

wxArrayString SortedFiles(const wxString& folder, const wxString& pattern) {
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, pattern, wxDIR_FILES);
    files.Sort();
    return files;
}

unsigned Rgb(const wxImage& image, int x, int y) {
    return unsigned(image.GetRed(x, y)) << 16 | unsigned(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y);
}
unsigned Rgb(const wxColour& c) { return unsigned(c.Red()) << 16 | unsigned(c.Green()) << 8 | c.Blue(); }

/// Equal within one level per channel (the rasteriser's un-premultiplying may round an opaque
/// pixel made of overlapping edges one level down).
bool Near(unsigned a, unsigned b);

/// Inside one shape: the pixel and its eight neighbours are opaque and of the same colour
/// (edges between two shapes mix their colours).
bool Interior(const wxImage& image, int x, int y) {
    if (x < 1 || y < 1 || x >= image.GetWidth() - 1 || y >= image.GetHeight() - 1) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.GetAlpha(x + dx, y + dy) != 255 || !Near(Rgb(image, x + dx, y + dy), Rgb(image, x, y))) return false;
    return true;
}

bool Near(unsigned a, unsigned b) {
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 1) return false;
    return true;
}

IconCompositionSettings SettingsFor(const Variant& v, const wxString& icon, int corner) {
    IconCompositionSettings s;
    s.overlayPosition = corner;
    if (v.colorizeMode >= 0) {
        s.colorize = true;
        s.colorizeColor = kPaint;
        s.colorizeMode = v.colorizeMode;
    }
    if (v.dark) {
        s.darkMode = 1;
        s.SetDarkModeColorsFromIconFile(icon);
    }
    s.lineStroke = v.stroke;
    return s;
}

/// A sheet of cells of kSize + 2 pixels on a checkerboard (dark for dark mode).
class ContactSheet {
public:
    ContactSheet(int columns, int rows, bool dark) : image_(columns * (kSize + 2), rows * (kSize + 2)) {
        for (int y = 0; y < image_.GetHeight(); ++y)
            for (int x = 0; x < image_.GetWidth(); ++x) {
                const int shade = ((x / 4 + y / 4) % 2 ? 20 : 0) + (dark ? 30 : 215);
                image_.SetRGB(x, y, shade, shade, shade);
            }
    }
    void Put(int column, int row, const wxImage& cell) {
        wxImage base = image_.GetSubImage(wxRect(column * (kSize + 2) + 1, row * (kSize + 2) + 1, kSize, kSize));
        BlendImageOver(base, cell);
        FlattenAlpha(base, wxColour(255, 255, 255));
        image_.Paste(base, column * (kSize + 2) + 1, row * (kSize + 2) + 1);
    }
    bool Save(const fs::path& path) { return image_.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG); }

private:
    wxImage image_;
};

}  // namespace

TEST(SampleFamilyRender, EveryIconOverlayCornerAndColourPass) {
    const fs::path root = testsupport::SampleStockRoot() / "Quill Basics";
    const wxString iconFolder = wxString::FromUTF8((root / "Line" / "large").string());
    const wxString overlayFolder = wxString::FromUTF8((root / "Overlays" / "large").string());
    QUILLORA_SKIP_OR_FAIL_UNLESS(wxDirExists(iconFolder), "the sample family is not built");

    std::vector<wxString> icons;
    for (const wxString& f : SortedFiles(iconFolder, "*.vmvi"))
        if (!f.EndsWith(".o.vmvi")) icons.push_back(f);
    std::set<wxString> overlayNames;  // "plus.vmvi", from "plus.1.vmvi"
    for (const wxString& f : SortedFiles(overlayFolder, "*.1.vmvi")) {
        const wxString name = wxFileName(f).GetFullName();
        if (!name.Contains(".mask.")) overlayNames.insert(name.BeforeFirst('.') + ".vmvi");
    }
    ASSERT_GE(icons.size(), 20u);
    ASSERT_GE(overlayNames.size(), 4u);
    std::vector<wxString> overlays;
    for (const wxString& n : overlayNames) overlays.push_back(overlayFolder + "/" + n);

    const fs::path sheets = testsupport::BinaryDir() / "contact-sheets";
    fs::create_directories(sheets);
    std::map<size_t, wxImage> plainIcons;  // each icon alone, without colour passes
    double h0 = 0, s0 = 0, l0 = 0;
    RgbToHsl(kPaint.Red() / 255.0, kPaint.Green() / 255.0, kPaint.Blue() / 255.0, h0, s0, l0);

    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        int colouredTotal = 0, darkInterior = 0;
        ContactSheet sheet(int(overlays.size() * 4 + 1), int(icons.size()), v.dark);
        // Overlays and masks alone, rendered with the same settings.
        std::map<std::pair<size_t, int>, std::pair<wxImage, wxImage>> parts;
        for (size_t o = 0; o < overlays.size(); ++o)
            for (int corner = 1; corner <= 4; ++corner) {
                wxString path = overlays[o];
                SetOverlayPositionSuffix(path, corner);
                const IconCompositionSettings s = SettingsFor(v, icons[0], corner);
                wxImage ov = LoadIconImage(path, kSize, 1.0, false, wxColour(0, 0, 0), &s);
                wxImage mask = LoadIconImage(GetMaskFilePath(path), kSize, 1.0, false, wxColour(0, 0, 0), nullptr);
                ASSERT_TRUE(ov.IsOk()) << path;
                // The overlay's painted pixels lie in its corner.
                double sx = 0, sy = 0, n = 0;
                for (int y = 0; y < kSize; ++y)
                    for (int x = 0; x < kSize; ++x)
                        if (ov.GetAlpha(x, y) > 0) sx += x, sy += y, ++n;
                ASSERT_GT(n, 0) << path;
                EXPECT_EQ(sx / n >= kSize / 2, corner == 2 || corner == 4) << path;
                EXPECT_EQ(sy / n >= kSize / 2, corner >= 3) << path;
                parts[{o, corner}] = {ov, mask};
            }

        for (size_t i = 0; i < icons.size(); ++i) {
            for (int c = 0; c <= int(overlays.size() * 4); ++c) {
                const size_t o = c == 0 ? 0 : size_t(c - 1) / 4;
                const int corner = c == 0 ? 0 : (c - 1) % 4 + 1;
                const IconCompositionSettings s = SettingsFor(v, icons[i], corner);
                const wxImage image = RenderIconImage(icons[i], c == 0 ? wxString() : overlays[o], kSize, s);
                ASSERT_TRUE(image.IsOk()) << icons[i];
                ASSERT_EQ(image.GetSize(), wxSize(kSize, kSize));
                sheet.Put(c, int(i), image);
                const wxImage* ov = c ? &parts[{o, corner}].first : nullptr;
                const wxImage* mask = c ? &parts[{o, corner}].second : nullptr;

                int coloured = 0;
                for (int y = 0; y < kSize; ++y)
                    for (int x = 0; x < kSize; ++x) {
                        const int oa = ov ? ov->GetAlpha(x, y) : 0;
                        if (oa == 255) {  // an opaque overlay pixel covers the icon
                            ASSERT_EQ(Rgb(image, x, y), Rgb(*ov, x, y)) << icons[i] << " " << c << " at " << x << "," << y;
                            ASSERT_EQ(image.GetAlpha(x, y), 255);
                            continue;
                        }
                        if (oa != 0) continue;
                        if (mask && mask->IsOk() && mask->GetAlpha(x, y) == 0) {
                            ASSERT_EQ(image.GetAlpha(x, y), 0) << "masked " << icons[i] << " " << c << " at " << x << "," << y;
                        }
                        if (image.GetAlpha(x, y) != 255) continue;
                        const unsigned rgb = Rgb(image, x, y);
                        switch (v.colorizeMode) {
                            case 0: ASSERT_TRUE(Near(rgb, Rgb(kPaint))) << icons[i] << " " << std::hex << rgb; ++coloured; break;
                            case 3:
                                coloured += Near(rgb, Rgb(kPaint));
                                if (!Interior(image, x, y)) break;
                                ASSERT_TRUE(Near(rgb, Rgb(kPaint)) || Near(rgb, 0xFFFFFFu)) << icons[i] << " " << std::hex << rgb;
                                break;
                            case 2: coloured += Near(rgb, Rgb(kPaint)); break;
                            case 1: {
                                double h = 0, sat = 0, l = 0;
                                RgbToHsl(image.GetRed(x, y) / 255.0, image.GetGreen(x, y) / 255.0, image.GetBlue(x, y) / 255.0, h, sat, l);
                                if (sat > 0.3 && l > 0.1 && l < 0.9) {
                                    ASSERT_NEAR(h, h0, 0.02) << icons[i] << " at " << x << "," << y;
                                    ++coloured;
                                }
                                break;
                            }
                            default: break;
                        }
                        if (v.dark && Interior(image, x, y)) {
                            ++darkInterior;
                            bool mapped = false;
                            for (const wxColour& t : s.darkModeToColors) mapped = mapped || Near(rgb, Rgb(t));
                            ASSERT_TRUE(mapped) << icons[i] << " " << std::hex << rgb;
                        }
                    }
                // Every icon shows the colour, except in the flat mode, which leaves icons without
                // chromatic paint (a grey gear) as they are.
                if (v.colorizeMode >= 0 && v.colorizeMode != 2 && c == 0) {
                    EXPECT_GT(coloured, 0) << icons[i];
                }
                colouredTotal += coloured;
                // Thicker lines change every icon that has lines (all but three); the icons alone
                // are compared.
                if (c == 0 && v.name == std::string("plain")) plainIcons[i] = image;
                const wxString name = wxFileName(icons[i]).GetName();
                if (v.stroke != 0 && c == 0) {
                    const wxImage& plain = plainIcons[i];
                    int changed = 0;
                    for (int y = 0; y < kSize; ++y)
                        for (int x = 0; x < kSize; ++x)
                            changed += plain.GetAlpha(x, y) != image.GetAlpha(x, y) || Rgb(plain, x, y) != Rgb(image, x, y);
                    if (name == "gear" || name == "heart" || name == "user") {
                        EXPECT_EQ(changed, 0) << icons[i];
                    } else {
                        EXPECT_GT(changed, 0) << icons[i];
                    }
                }
            }
        }
        if (v.colorizeMode >= 0) {
            EXPECT_GT(colouredTotal, 0);
        }
        if (v.dark) {
            EXPECT_GT(darkInterior, 100);
        }
        EXPECT_TRUE(sheet.Save(sheets / (std::string("sample-family-") + v.name + ".png")));
    }
}

// The arrows are drawn a second time for sitting under an overlay, clear of every overlay's cut:
// composed at 256 pixels in each corner, nothing of the arrow is cut away, so no stub of a
// half-cut arm is left beside the overlay.
TEST(SampleFamilyRender, ArrowsUnderAnOverlayLoseNothingToTheCut) {
    const fs::path root = testsupport::SampleStockRoot() / "Quill Basics";
    const wxString iconFolder = wxString::FromUTF8((root / "Line" / "large").string());
    const wxString overlayFolder = wxString::FromUTF8((root / "Overlays" / "large").string());
    QUILLORA_SKIP_OR_FAIL_UNLESS(wxDirExists(iconFolder), "the sample family is not built");
    std::vector<wxString> overlays;
    for (const wxString& f : SortedFiles(overlayFolder, "*.1.vmvi"))
        if (!f.Contains(".mask.")) overlays.push_back(f);
    ASSERT_GE(overlays.size(), 4u);

    constexpr int kLarge = 256;
    for (const char* arrow : {"arrow-down", "arrow-up", "arrow-left", "arrow-right"}) {
        const wxString icon = iconFolder + "/" + arrow + ".vmvi";
        for (const wxString& overlayFile : overlays)
            for (int corner = 1; corner <= 4; ++corner) {
                wxString overlay = overlayFile;
                SetOverlayPositionSuffix(overlay, corner);
                SCOPED_TRACE(testing::Message() << arrow << " under " << wxFileName(overlay).GetFullName());
                IconCompositionSettings s;
                s.overlayPosition = corner;
                wxString used;
                const wxImage composed = RenderIconImage(icon, overlayFile, kLarge, s, nullptr, nullptr, &used);
                ASSERT_TRUE(composed.IsOk());
                EXPECT_EQ(used.utf8_string(), GetOverlayVariantFilePath(icon).utf8_string()) << "no arrow drawn for overlays";
                // The arrow as drawn, uncut, and the overlay alone.
                const wxImage drawn = LoadIconImage(used.empty() ? icon : used, kLarge, 1.0, false, *wxBLACK, &s);
                const wxImage ov = LoadIconImage(overlay, kLarge, 1.0, false, *wxBLACK, &s);
                ASSERT_TRUE(drawn.IsOk() && ov.IsOk());
                int lost = 0;
                for (int y = 0; y < kLarge; ++y)
                    for (int x = 0; x < kLarge; ++x)
                        if (ov.GetAlpha(x, y) == 0 && drawn.GetAlpha(x, y) > 64 &&
                            composed.GetAlpha(x, y) + 64 < drawn.GetAlpha(x, y))
                            ++lost;
                EXPECT_EQ(lost, 0) << "pixels of the arrow cut away beside the overlay";
            }
    }
}

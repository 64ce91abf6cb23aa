// The decisions behind the collection and icon-file commands, without windows: family and set
// from paths, where added items go, the items a selection makes, overlay positions of the
// commands, the context menu, and the naming rules of editable icons.
#include <gtest/gtest.h>

#include "CollectionCommands.h"
#include "EditableIcons.h"
#include "SelectionQueries.h"
#include "TestSupport.h"
#include "utilities/CommandIds.h"
#include "packtool/PackWriter.h"
#include "svg/IconComposition.h"
#include "svg/IconRender.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

TEST(SelectionQueries, FamilyAndSetComeFromTheFolders) {
    const struct {
        const char* path;
        const char* family;
        const char* set;
    } cases[] = {
        {"/root/Family/Set/large/star.vmvi", "Family", "Set"},
        {"/root/Family/Set/star.vmvi", "Family", "Set"},
        {"/home/u/Documents/Icons/P/C/star.svg", "P", "C"},
        // A dot in a folder name is part of the name, not an extension.
        {"/root/Fam.ily/Set v2.1/large/star.vmvi", "Fam.ily", "Set v2.1"},
        // Only the exact "large" is stepped over.
        {"/root/Family/Large/star.svg", "Family", "Large"},
    };
    for (const auto& c : cases) {
        wxString family, set;
        FamilyAndSetOfIconPath(c.path, family, set);
        EXPECT_EQ(family, c.family) << c.path;
        EXPECT_EQ(set, c.set) << c.path;
    }
}

TEST(CollectionCommands, InsertionPointFollowsTheSelection) {
    const struct {
        std::vector<int> selected;
        int count, expected;
    } cases[] = {
        {{}, 6, 6},       // nothing selected: append
        {{1, 3}, 6, 1},   // items 2 and 4 of six: before item 2
        {{3, 1}, 6, 1},   // any order
        {{5}, 6, 6},      // the last item: append
        {{0, 5}, 6, 6},   // the last selected index is the last item
        {{}, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CollectionInsertionPoint(c.selected, c.count), c.expected);
}

TEST(CollectionCommands, ThreeIconsTimesTwoOverlaysInIconOrder) {
    const std::vector<wxString> icons{"/r/F/S/large/a.vmvi", "/r/F/S/large/b.vmvi", "/r/F/S/c.svg"};
    const std::vector<wxString> overlays{"/r/F/Overlays/large/plus.vmvi", "/r/F/Overlays/large/minus.vmvi"};
    std::ostringstream got;
    for (const NewCollectionItem& item : ItemsForSelection(icons, overlays))
        got << item.displayName << " " << item.iconFile << " " << item.overlayFile << " " << item.family << "/"
            << item.set << "\n";
    EXPECT_EQ(got.str(),
              "a-plus a.vmvi plus.vmvi F/S\n"
              "a-minus a.vmvi minus.vmvi F/S\n"
              "b-plus b.vmvi plus.vmvi F/S\n"
              "b-minus b.vmvi minus.vmvi F/S\n"
              "c-plus c.svg plus.vmvi F/S\n"
              "c-minus c.svg minus.vmvi F/S\n");
    const auto alone = ItemsForSelection(icons, {});
    ASSERT_EQ(alone.size(), 3u);
    EXPECT_EQ(alone[1].displayName, "b");
    EXPECT_TRUE(alone[1].overlayFile.empty());
}

TEST(CollectionCommands, OverlayCommandsSetTheCornerTheirLabelNames) {
    // Labels: top-left, top-right, bottom-right, bottom-left for each group of four ids.
    const int groups[][4] = {{6043, 6044, 6045, 6046}, {6047, 6048, 6049, 6050}, {6052, 6053, 6054, 6055}};
    for (const auto& group : groups) {
        EXPECT_EQ(OverlayPositionOfCommand(group[0]), 1);
        EXPECT_EQ(OverlayPositionOfCommand(group[1]), 2);
        EXPECT_EQ(OverlayPositionOfCommand(group[2]), 4);  // bottom-right
        EXPECT_EQ(OverlayPositionOfCommand(group[3]), 3);  // bottom-left
    }
    EXPECT_EQ(OverlayPositionOfCommand(cmd::kRemoveOverlay), 0);
}

/// The menu as text: one line per entry, submenus indented.
std::string Dump(const std::vector<ContextMenuEntry>& entries, const std::string& indent = "") {
    std::ostringstream out;
    for (const ContextMenuEntry& entry : entries) {
        if (entry.IsSeparator())
            out << indent << "--\n";
        else if (entry.IsSubmenu())
            out << indent << "[" << entry.text << "]\n" << Dump(entry.children, indent + "  ");
        else
            out << indent << entry.id << " " << entry.text.utf8_string()
                << (entry.bitmap.empty() ? "" : " @" + entry.bitmap.utf8_string()) << "\n";
    }
    return out.str();
}

const char* kFixedPart = R"(6006 Create Collection Icon Files...	F4 @GenerateIcons
--
6014 Cut @Cut
6015 Copy @Copy
6016 Paste @Paste
6017 Delete @Delete
--
6019 Select All
6020 Select None
--
[Sort]
  6021 Ascending
  6022 Descending
--
6043 Overlay Position: Top-Left	F5 @Ov1
6044 Overlay Position: Top-Right	F6 @Ov2
6046 Overlay Position: Bottom-Left	F7 @Ov3
6045 Overlay Position: Bottom-Right	F8 @Ov4
6096 Remove Overlay
)";

TEST(CollectionCommands, ContextMenuContentsAndSizes) {
    EXPECT_EQ(Dump(CollectionContextMenuEntries(false, false, 0)), std::string(kFixedPart) + "--\n6018 Properties @Properties\n");

    // A vector icon file 240 units wide is a 24-pixel icon.
    const int32_t width = LabelWidthOfIcon(240, true);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(LabelWidthOfIcon(24, false), 24);
    EXPECT_EQ(LabelWidthOfIcon(255, true), 25);
    EXPECT_EQ(Dump(CollectionContextMenuEntries(true, true, width)), std::string(kFixedPart) + R"(--
[Copy Large Image as]
  6076 Vector SVG Code
  6077 Vector XAML Code
  --
  6078 Bitmap at Scale 1:1 (24x24)
  6079 Bitmap at Scale 2:1 (48x48)
  6080 Bitmap at Scale 10:1 (240x240)
[Save Large Image as]
  6086 Vector SVG
  6087 Vector XAML
  --
  6088 Bitmap at Scale 1:1 (24x24)
  6089 Bitmap at Scale 2:1 (48x48)
  6090 Bitmap at Scale 10:1 (240x240)
--
[Copy Small Image as]
  6081 Vector SVG Code
  6082 Vector XAML Code
  --
  6083 Bitmap at Scale 1:1 (12x12)
  6084 Bitmap at Scale 2:1 (24x24)
  6085 Bitmap at Scale 10:1 (120x120)
[Save Small Image as]
  6091 Vector SVG
  6092 Vector XAML
  --
  6093 Bitmap at Scale 1:1 (12x12)
  6094 Bitmap at Scale 2:1 (24x24)
  6095 Bitmap at Scale 10:1 (120x120)
--
6018 Properties @Properties
)");

    // One image only, and an unreadable file (width 0); an odd width halves truncating.
    const std::string single = Dump(CollectionContextMenuEntries(true, false, 0));
    EXPECT_NE(single.find("[Copy Image as]"), std::string::npos);
    EXPECT_NE(single.find("[Save Image as]"), std::string::npos);
    EXPECT_EQ(single.find("Small"), std::string::npos);
    EXPECT_NE(single.find("6090 Bitmap at Scale 10:1 (0x0)"), std::string::npos);
    EXPECT_NE(Dump(CollectionContextMenuEntries(true, true, 25)).find("6083 Bitmap at Scale 1:1 (12x12)"),
              std::string::npos);
}

TEST(EditableIcons, CopyNamesCutTheirNumberAndTakeTheFirstFreeOne) {
    const struct {
        const char* name;
        const char* base;
    } bases[] = {{"star-3", "star"},         {"star-outline", "star-outline"}, {"arrow-", "arrow-"},
                 {"arrow-2", "arrow"},       {"a-b-12", "a-b"},                {"plain", "plain"},
                 {"x-2y", "x"}};
    for (const auto& c : bases) EXPECT_EQ(CopyNameBase(c.name), c.base) << c.name;

    std::set<wxString> taken;
    const auto isTaken = [&](const wxString& name) { return taken.count(name) > 0; };
    EXPECT_EQ(FirstFreeCopyName("arrow", isTaken), "arrow-2");
    taken = {"arrow-2", "arrow-3"};
    EXPECT_EQ(FirstFreeCopyName("arrow", isTaken), "arrow-4");
    EXPECT_EQ(FirstFreeCopyName(CopyNameBase("arrow-"), isTaken), "arrow--2");
    for (int n = 2; n <= 255; ++n) taken.insert(wxString::Format("full-%d", n));
    EXPECT_TRUE(FirstFreeCopyName("full", isTaken).empty());
}

TEST(EditableIcons, NumberFormatsSortedPlacesAndSmallTwins) {
    const struct {
        size_t n;
        const char* expected;
    } formats[] = {{2, "star-2"}, {9, "star-2"}, {10, "star-02"}, {99, "star-02"}, {100, "star-002"}, {1000, "star-0002"}};
    for (const auto& c : formats) EXPECT_EQ(wxString::Format(RenameNumberFormat(c.n), "star", 2), c.expected) << c.n;

    const std::vector<wxString> paths{"/s/Arrow.svg", "/s/arrow.vmvi", "/s/box.vmvi"};
    EXPECT_EQ(SortedInsertIndex(paths, "Arrow-2"), 1u);  // code-unit order: upper case first
    EXPECT_EQ(SortedInsertIndex(paths, "arrow-2"), 2u);
    EXPECT_EQ(SortedInsertIndex(paths, "zebra"), 3u);
    EXPECT_EQ(SortedInsertIndex(paths, "0"), 0u);

    EXPECT_EQ(SmallTwinPath("/r/F/S/large/a.svg"), "/r/F/S/small/a.svg");
    EXPECT_EQ(SmallTwinPath("/r/F/S/Large/a.svg"), "/r/F/S/Small/a.svg");
    EXPECT_EQ(SmallTwinPath("/r/F/S/a.svg"), "/r/F/S/a.svg");
}

TEST(EditableIcons, StockIconsBecomePlainSvgAtTheirNominalSize) {
    testsupport::TempDir dir;
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240"><path d="M0 0h240v240z"/></svg>)";
    const wxString source = (dir / "star.vmvi").string();
    ASSERT_TRUE(packtool::WriteVmviFile((dir / "star.vmvi"), svg));
    const wxString target = (dir / "custom/F/S/large/star-2.svg").string();
    ASSERT_TRUE(WriteEditableCopy(source, target));
    // An independent reader sees a 24 x 24 document whose drawing was rebuilt at that scale.
    const auto info = testsupport::Run({"/usr/bin/python3", "-c",
                                        "import sys,xml.etree.ElementTree as E;r=E.parse(sys.argv[1]).getroot();"
                                        "p=r.find('.//{http://www.w3.org/2000/svg}path');"
                                        "print(r.get('width'),r.get('height'),r.get('viewBox'),p.get('d'))",
                                        target.ToStdString()});
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(info.output, "24px 24px 0 0 24 24 M0,0h24v24z\n");
    if (testsupport::UseProgram("rsvg-convert")) {
        const auto png = testsupport::Run({"rsvg-convert", target.ToStdString(), "-o", (dir / "x.png").string()});
        EXPECT_EQ(png.status, 0) << png.output;
    }

    // A plain SVG file is copied as it is; a missing or unreadable source leaves nothing.
    const wxString copy = (dir / "b/copy.svg").string();
    ASSERT_TRUE(WriteEditableCopy(target, copy));
    EXPECT_EQ(testsupport::ReadFile(copy.ToStdString()), testsupport::ReadFile(target.ToStdString()));
    testsupport::WriteFile(dir / "bad.vmvi", "VMVI garbage");
    EXPECT_FALSE(WriteEditableCopy((dir / "bad.vmvi").string(), (dir / "c/bad.svg").string()));
    EXPECT_FALSE(wxFileExists((dir / "c/bad.svg").string()));
    EXPECT_FALSE(WriteEditableCopy((dir / "missing.vmvi").string(), (dir / "c/m.svg").string()));

    testsupport::WriteFile(dir / "big-star.vmvi", "x");
    for (const char* name : {"big star", "big-star"}) EXPECT_TRUE(IconNameTaken(dir.path().string(), name)) << name;
    EXPECT_FALSE(IconNameTaken(dir.path().string(), "small star"));
}

/// How two renderings of one size differ: pixels fully inside the drawing in one and fully
/// outside in the other (a real difference of shape, not of antialiasing), the ink of each (the
/// sum of alpha, or of darkness for images without alpha) and the largest colour difference of
/// pixels covered in both.
struct ImageDifference {
    int shape = 0;
    double ink[2] = {0, 0};
    int colour = 0;
    bool SameWithinAntialiasing() const {
        // Colours may differ where two shapes' antialiased edges meet; the shape and the amount of
        // ink may not (a stroke ten times thinner changes both).
        return shape == 0 && std::abs(ink[0] - ink[1]) <= 0.05 * std::max(ink[0], ink[1]);
    }
};
ImageDifference CompareImages(const wxImage& a, const wxImage& b) {
    ImageDifference d;
    const auto coverage = [](const wxImage& image, int x, int y) {
        if (image.HasAlpha()) return int(image.GetAlpha(x, y));
        return 255 - (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
    };
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const int ca = coverage(a, x, y), cb = coverage(b, x, y);
            d.ink[0] += ca;
            d.ink[1] += cb;
            d.shape += (ca == 255 && cb == 0) || (ca == 0 && cb == 255);
            if (ca == 255 && cb == 255)
                d.colour = std::max({d.colour, std::abs(a.GetRed(x, y) - b.GetRed(x, y)),
                                     std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)),
                                     std::abs(a.GetBlue(x, y) - b.GetBlue(x, y))});
        }
    return d;
}

TEST(EditableIcons, CopiesOfLineStrokeIconsDrawLikeTheirOriginals) {
    // The packed sample family's "Line" set has an adjustable line stroke. Editable copies of its
    // icons (large and small) must draw like the stock icons in the views and the preview
    // (RenderIconImage) and in generated files (the composed SVG, drawn by librsvg), at the
    // stored stroke and at a changed one.
    const std::filesystem::path packed = testsupport::SampleStockRoot() / "Quill Basics";
    QUILLORA_SKIP_OR_FAIL_UNLESS(std::filesystem::is_directory(packed / "Line"), "the sample family is not built");
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "stock");
    std::filesystem::copy(packed, dir / "stock/Quill Basics", std::filesystem::copy_options::recursive);
    const wxString oldStock = gStockIconsRoot, oldCustom = gCustomIconsRoot;
    gStockIconsRoot = (dir / "stock").string();
    gCustomIconsRoot = (dir / "custom").string();
    ForgetRememberedRenderings();

    wxArrayString icons;
    wxDir::GetAllFiles((dir / "stock/Quill Basics/Line").string(), &icons, "*.vmvi", wxDIR_FILES | wxDIR_DIRS);
    icons.Sort();
    ASSERT_GE(icons.size(), 10u);
    const bool rsvg = testsupport::UseProgram("rsvg-convert");
    int compared = 0;
    for (const wxString& stock : icons) {
        if (stock.EndsWith(".o.vmvi")) continue;  // overlay variants are not listed icons
        const wxFileName name(stock);
        const wxString copy = ReplacePathRoot(name.GetPath() + "/" + name.GetName() + "-2.svg", gStockIconsRoot, gCustomIconsRoot);
        ASSERT_TRUE(WriteEditableCopy(stock, copy)) << stock;
        const bool large = stock.Contains("/large/");
        for (double stroke : {0.0, 1.5, 4.0}) {
            SCOPED_TRACE(::testing::Message() << stock << " stroke " << stroke);
            IconCompositionSettings settings;
            settings.lineStroke = stroke;
            const int size = large ? 64 : 32;
            const wxImage original = RenderIconImage(stock, wxString(), size, settings);
            const wxImage edited = RenderIconImage(copy, wxString(), size, settings);
            ASSERT_TRUE(original.IsOk() && edited.IsOk());
            ASSERT_EQ(original.GetSize(), edited.GetSize());
            const ImageDifference view = CompareImages(original, edited);
            EXPECT_TRUE(view.SameWithinAntialiasing())
                << "shape " << view.shape << ", ink " << view.ink[0] << " / " << view.ink[1] << ", colour " << view.colour;

            if (!rsvg) continue;
            const wxString set = "Line";
            const wxString svgs[] = {
                GetComposedIconSvg(name.GetFullName(), wxString(), "Quill Basics", set, large, settings),
                GetComposedIconSvg(name.GetName() + "-2.svg", wxString(), "Quill Basics", set, large, settings)};
            ASSERT_FALSE(svgs[0].empty());
            ASSERT_FALSE(svgs[1].empty());
            wxImage drawn[2];
            for (int i = 0; i < 2; ++i) {
                const std::filesystem::path svgFile = dir / ("composed" + std::to_string(i) + ".svg");
                const std::filesystem::path pngFile = dir / ("composed" + std::to_string(i) + ".png");
                ASSERT_TRUE(testsupport::WriteFile(svgFile, std::string(svgs[i].utf8_str())));
                const auto run = testsupport::Run({"rsvg-convert", "-w", std::to_string(size), "-h",
                                                   std::to_string(size), svgFile.string(), "-o", pngFile.string()});
                ASSERT_EQ(run.status, 0) << run.output;
                ASSERT_TRUE(drawn[i].LoadFile(pngFile.string(), wxBITMAP_TYPE_PNG));
            }
            ASSERT_EQ(drawn[0].GetSize(), drawn[1].GetSize());
            const ImageDifference file = CompareImages(drawn[0], drawn[1]);
            EXPECT_TRUE(file.SameWithinAntialiasing())
                << "shape " << file.shape << ", ink " << file.ink[0] << " / " << file.ink[1] << ", colour " << file.colour;
        }
        ++compared;
    }
    EXPECT_GE(compared, 10);
    gStockIconsRoot = oldStock;
    gCustomIconsRoot = oldCustom;
    ForgetRememberedRenderings();
}

}  // namespace

// The pure parts of the property sheets, the copy and save commands and the find history: command
// tables, the resource-ID rule, three-state results, preview zooms, file names and types, the
// icon-set rows, and the files the save commands write (checked with Pillow).
#include "TestSupport.h"
#include "dialogs/FindDialog.h"
#include "generation/GenerationOptions.h"
#include "generation/SaveAs.h"
#include "sheets/CopySaveCommands.h"
#include "sheets/IconCollectionPropertySheet.h"
#include "sheets/IconImagePage.h"
#include "sheets/IconsetInfoPropertySheet.h"
#include "sheets/PropertySheet.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Turns a command into one phrase so each table row checks the whole decoding at once; the scale
// follows only bitmaps, as in "save generated large bitmap10".
std::string Describe(const CopySaveCommand& c) {
    const char* format = c.format == IconFormat::Svg ? "svg" : c.format == IconFormat::Xaml ? "xaml" : "bitmap";
    return std::string(c.save ? "save" : "copy") + (c.collectionItem ? " item " : " generated ") +
           (c.large ? "large " : "small ") + format + (c.format == IconFormat::Bitmap ? std::to_string(c.scale) : "");
}

// Main window ids form eight blocks of five from 6056, one per action, source and variant, and the
// offset k picks svg, xaml or a bitmap at scale 1, 2 or 10; so 6070, which is 6066 plus 4, saves
// the generated large icon at 10:1.
TEST(CopySaveCommands, MainWindowIdsMapToActionSourceVariantAndFormat) {
    const char* formats[] = {"svg", "xaml", "bitmap1", "bitmap2", "bitmap10"};
    const struct { int base; const char* prefix; } bases[] = {
        {6056, "copy generated large "}, {6061, "copy generated small "}, {6066, "save generated large "},
        {6071, "save generated small "}, {6076, "copy item large "},      {6081, "copy item small "},
        {6086, "save item large "},      {6091, "save item small "}};
    for (const auto& base : bases)
        for (int k = 0; k < 5; ++k) {
            CopySaveCommand command;
            ASSERT_TRUE(MainCopySaveCommand(base.base + k, command)) << base.base + k;
            EXPECT_EQ(Describe(command), std::string(base.prefix) + formats[k]) << base.base + k;
        }
    CopySaveCommand command;
    // 6055 is just below the first block and 6096, which is 6091 plus 5, is just past the last.
    EXPECT_FALSE(MainCopySaveCommand(6055, command));
    EXPECT_FALSE(MainCopySaveCommand(6096, command));
}

// Ids 1006 to 1015 serve the large icon and 1016 to 1025 the small one, with a copy and save pair
// per format; 1019 is 3 past 1016, the odd member of the second pair, so it saves the small XAML.
TEST(CopySaveCommands, SheetButtonsCopyOnEvenIdsAndSaveOnOdd) {
    const struct { int id; const char* what; } cases[] = {
        {1006, "copy generated large svg"},      {1007, "save generated large svg"},
        {1008, "copy generated large xaml"},     {1009, "save generated large xaml"},
        {1010, "copy generated large bitmap1"},  {1011, "save generated large bitmap1"},
        {1012, "copy generated large bitmap2"},  {1013, "save generated large bitmap2"},
        {1014, "copy generated large bitmap10"}, {1015, "save generated large bitmap10"},
        {1016, "copy generated small svg"},      {1019, "save generated small xaml"},
        {1020, "copy generated small bitmap1"},  {1023, "save generated small bitmap2"},
        {1025, "save generated small bitmap10"},
    };
    for (const auto& c : cases) {
        CopySaveCommand command;
        ASSERT_TRUE(SheetCopySaveCommand(c.id, command)) << c.id;
        EXPECT_EQ(Describe(command), c.what) << c.id;
    }
    CopySaveCommand command;
    EXPECT_FALSE(SheetCopySaveCommand(1005, command));
    EXPECT_FALSE(SheetCopySaveCommand(1026, command));
}

// Each case must yield an invalid bitmap: no icon path, a size of 0, and 2000 pixels at scale 10,
// a side of 20000.
TEST(CopySaveCommands, BitmapsAreScaleTimesSizeAndNothingWithoutAnIcon) {
    IconImageSource source;
    source.size = 32;
    EXPECT_FALSE(RenderIconBitmap(source, 2).IsOk()) << "no icon path";
    source.iconPath = "/nowhere/icon.vmvi";
    source.size = 0;
    EXPECT_FALSE(RenderIconBitmap(source, 1).IsOk()) << "unknown size";
    source.size = 2000;
    EXPECT_FALSE(RenderIconBitmap(source, 10).IsOk()) << "beyond the side limit";
}

// Leading blanks are skipped, trailing text is ignored and a plus sign is accepted; overflow
// clamps to INT32_MAX, while unparsable text, -5 and an overflowing negative give 0 in single
// mode. In multiple mode -1 passes and blank text gives -2, which the display test relies on to
// leave each item's value alone.
TEST(CollectionSheetRules, ResourceIdValueParsing) {
    const struct { const char* text; bool multiple; int32_t value; } cases[] = {
        {"-5", false, 0},          {" 12abc", false, 12},   {"-2", false, -2},   {"-1", true, -1},
        {"", false, 0},            {"", true, -2},          {"   ", true, -2},   {"abc", false, 0},
        {"+7  ", false, 7},        {"99999999999", false, INT32_MAX},           {"-99999999999", false, 0},
        {"2147483647", true, INT32_MAX}, {"0", true, 0},    {"\t42", true, 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseResourceIdValue(c.text, c.multiple), c.value) << '"' << c.text << "\" multiple " << c.multiple;
}

// The undetermined state maps to the flag for a field left unchanged on the items.
TEST(CollectionSheetRules, ThreeStateBoxesGiveOneZeroOrUnchanged) {
    EXPECT_EQ(TriStateResult(wxCHK_CHECKED), 1);
    EXPECT_EQ(TriStateResult(wxCHK_UNCHECKED), 0);
    EXPECT_EQ(TriStateResult(wxCHK_UNDETERMINED), CollectionItemProperties::kUnchangedFlag);
}

// The zoom is how many whole times the size fits the space, at least 1 for any positive size: 128
// over 20 is 6.4, so 6, and 128 over 200 still gives 1; a size of 0 or below gives 0 without
// dividing.
TEST(SheetPreviews, ZoomFollowsTheSpaceAndNeverDividesByZero) {
    const struct { int space, size, zoom; } cases[] = {
        {128, 16, 8}, {128, 20, 6}, {128, 24, 5}, {128, 32, 4},  {128, 48, 2},  {128, 64, 2}, {128, 128, 1},
        {320, 16, 20}, {320, 24, 13}, {320, 32, 10}, {320, 48, 6}, {320, 64, 5}, {320, 128, 2},
        {128, 200, 1}, {320, 400, 1}, {128, 0, 0}, {320, -3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PreviewZoom(c.space, c.size), c.zoom) << c.space << " / " << c.size;
    EXPECT_FALSE(MakeIconPreview("", "", 0, 0, IconCompositionSettings()).IsOk());
}

// Theme 2 gives dark greys and 1 gives light ones; titles gain two trailing spaces, hence "General
// " in the display tests.
TEST(SheetFrame, ThemeColours) {
    EXPECT_EQ(SheetPageColour(2), wxColour(30, 30, 30));
    EXPECT_EQ(SheetDialogColour(2), wxColour(40, 40, 40));
    EXPECT_EQ(SheetPageColour(1), wxColour(250, 250, 250));
    EXPECT_EQ(SheetDialogColour(1), wxColour(230, 230, 230));
    EXPECT_EQ(SheetPageTitle("General"), "General  ");
}

TEST(FindHistory, TrimmedLowerCasedMovedToFrontAtMostThirty) {
    // Blanks and tabs at both ends are trimmed and the text is lower-cased; blank text becomes
    // empty.
    EXPECT_EQ(NormalizeFindText("  Arrow Left \t"), "arrow left");
    EXPECT_EQ(NormalizeFindText("   "), "");

    wxArrayString history;
    for (const char* text : {"home", "gear", "mail"}) AddToFindHistory(history, text);
    EXPECT_EQ(wxJoin(history, ','), "mail,gear,home");
    // Re-adding "home" moves it from the back to the front instead of adding a second copy.
    AddToFindHistory(history, "home");
    EXPECT_EQ(wxJoin(history, ','), "home,mail,gear") << "an existing entry moves to the front, once";

    history.clear();
    // At 30 entries, with s0 at the front, adding one drops the back entry s29, leaving s28 last.
    for (int i = 0; i < 30; ++i) history.push_back(wxString::Format("s%d", i));
    AddToFindHistory(history, "new");
    ASSERT_EQ(history.size(), 30u);
    EXPECT_EQ(history.front(), "new");
    EXPECT_EQ(history.back(), "s28") << "the oldest entry is dropped";

    // A list lifted above the limit by stored "|" entries keeps its length: one out per search.
    for (int i = 0; i < 3; ++i) history.push_back(wxString::Format("x%d", i));
    // 30 entries plus x0, x1 and x2 make 33 before the call and 33 after it.
    AddToFindHistory(history, "another");
    EXPECT_EQ(history.size(), 33u);
}

// The export name is the icon's stem, then a dash and the overlay's stem if there is one; folders
// go in either slash style and only the last extension is removed, so "badge.2.vmvi" keeps
// "badge.2".
TEST(SaveAs, ExportNamesTypesAndExtensions) {
    const struct { const char* icon; const char* overlay; const char* name; } names[] = {
        {"/icons/home.vmvi", "/ov/badge.vmvi", "home-badge"}, {"home.vmvi", "add.vmvi", "home-add"},
        {"/icons/home.vmvi", "", "home"},                      {"arrow.left.svg", "", "arrow.left"},
        {"C:\\icons\\home.vmvi", "C:\\ov\\badge.2.vmvi", "home-badge.2"}};
    for (const auto& n : names) EXPECT_EQ(MakeExportFileName(n.icon, n.overlay), n.name) << n.icon;

    // Extensions match without regard to case; anything but png, bmp, jpg or jpeg, including gif
    // and no extension at all, gives PNG.
    const struct { const char* path; int type; } types[] = {
        {"/t/a.png", wxBITMAP_TYPE_PNG},  {"/t/a.bmp", wxBITMAP_TYPE_BMP},  {"/t/a.BMP", wxBITMAP_TYPE_BMP},
        {"/t/a.Jpg", wxBITMAP_TYPE_JPEG}, {"/t/a.jpeg", wxBITMAP_TYPE_JPEG}, {"/t/a.gif", wxBITMAP_TYPE_PNG},
        {"/t/a", wxBITMAP_TYPE_PNG}};
    for (const auto& t : types) EXPECT_EQ(BitmapTypeForPath(t.path), t.type) << t.path;

    // An extension is added only when the file name has none; an existing one keeps its case, and
    // the dot in the folder "/t.d" does not count.
    EXPECT_EQ(WithDefaultExtension("/t/home-add", "png"), "/t/home-add.png");
    EXPECT_EQ(WithDefaultExtension("/t/home.BMP", "png"), "/t/home.BMP");
    EXPECT_EQ(WithDefaultExtension("/t.d/home", "svg"), "/t.d/home.svg");
}

// One image is written in each format and checked with Pillow, which identifies the format from
// the file's content.
TEST(SaveAs, WrittenFilesAreWhatTheirExtensionsSay) {
    QUILLORA_REQUIRE_PROGRAM("python3");
    testsupport::TempDir dir;
    // 20 x 10, left half opaque red, right half transparent.
    wxImage image(20, 10);
    image.InitAlpha();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            image.SetRGB(x, y, 255, 0, 0);
            image.SetAlpha(x, y, x < 10 ? 255 : 0);
        }
    // White differs from the red that the transparent pixels hold, so the JPEG check can tell the
    // two apart.
    gColourJpgBackground = wxColour(255, 255, 255);
    for (const char* name : {"a.png", "b.BMP", "c.jpg"})
        ASSERT_TRUE(WriteBitmapFile(image, (dir / name).string())) << name;
    ASSERT_TRUE(WriteCodeFile(wxString::FromUTF8("<svg>\xC3\xA9</svg>"), (dir / "d.svg").string()));
    EXPECT_EQ(testsupport::ReadFile(dir / "d.svg"), "<svg>\xC3\xA9</svg>") << "UTF-8 without byte-order mark";

    const std::string script =
        "import sys\nfrom PIL import Image\n"
        "for n in ('a.png','b.BMP','c.jpg'):\n"
        "    im=Image.open(sys.argv[1]+'/'+n)\n"
        "    print(n, im.format, im.size[0], im.size[1], im.convert('RGBA').getpixel((15,5)))\n";
    const auto run = testsupport::Run({"/usr/bin/python3", "-c", script, dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.output;
    // At (15, 5), in the transparent half, PNG keeps the red colour with alpha 0.
    EXPECT_NE(run.output.find("a.png PNG 20 10 (255, 0, 0, 0)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("b.BMP BMP 20 10"), std::string::npos) << run.output;
    // JPEG: transparent areas take the background colour (allow for compression).
    const size_t at = run.output.find("c.jpg JPEG 20 10 (");
    ASSERT_NE(at, std::string::npos) << run.output;
    // A pixel still red would show green and blue near 0; over white both are near 255, and 200
    // leaves room for compression loss.
    int r = 0, g = 0, b = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "c.jpg JPEG 20 10 (%d, %d, %d", &r, &g, &b), 3);
    EXPECT_GT(g, 200);
    EXPECT_GT(b, 200);
    // A code file whose folder does not exist is not written, and the call returns false.
    EXPECT_FALSE(WriteCodeFile("x", (dir / "missing" / "e.svg").string()));
}

TEST(IconSetSheet, RowsFollowTheSetAndTheSearchMode) {
    IconSetInfo info;
    info.Family = "Quill Basics";
    info.Name = "Line";
    info.Size = 32;
    info.SizeSmall = 16;
    info.IconCount = 24;
    info.Copyright = "Velmora";
    info.Author = "Ann";
    info.Version = 2;
    info.Subversion = 5;
    info.Date = "13 12 2026";
    // Flattens rows into label=value lines, with ";gap" where a row asks for space after it, so a
    // whole sheet compares as one string.
    const auto text = [](const std::vector<IconSetInfoRow>& rows) {
        std::string s;
        for (const auto& r : rows) s += (r.label + "=" + r.value + (r.gapAfter ? ";gap" : "") + "\n").utf8_string();
        return s;
    };
    // In full mode the sizes read as large and small squares, the version as Version.Subversion,
    // and the date "13 12 2026" as day, month and year written out.
    EXPECT_EQ(text(IconSetInfoRows(info, false)),
              "Family:=Quill Basics\nIcon Set:=Line\nSize:=32x32 (large) - 16x16 (small)\n"
              "Icons in Set:=24 icons;gap\nCopyright:=\xC2\xA9 Velmora\nAuthor:=Ann;gap\nVersion:=2.5\n"
              "Release Date:=December 13, 2026;gap\n");
    info.SizeSmall = 0;
    info.Copyright2 = "Second line";
    EXPECT_EQ(text(IconSetInfoRows(info, true)),
              "Family:=Quill Basics;gap\nCopyright:=\xC2\xA9 Velmora\n=\xC2\xA9 Second line\nAuthor:=Ann;gap\n");
    // A small size of 0 drops the small part of the size row.
    EXPECT_NE(text(IconSetInfoRows(info, false)).find("Size:=32x32\n"), std::string::npos);
    // A date not in the information file's form is shown as it stands.
    info.Date = "2026-12-13";
    EXPECT_NE(text(IconSetInfoRows(info, false)).find("Release Date:=2026-12-13;gap\n"), std::string::npos);

    wxString label, url;
    // A link exists only with a URL; its label is the URL unless UrlLabel is set.
    EXPECT_FALSE(IconSetInfoLink(info, label, url));
    info.UrlLink = "https://example.org/sets";
    ASSERT_TRUE(IconSetInfoLink(info, label, url));
    EXPECT_EQ(label, "https://example.org/sets");
    info.UrlLabel = "Home page";
    ASSERT_TRUE(IconSetInfoLink(info, label, url));
    EXPECT_EQ(label, "Home page");

    // Only http and https open, with the scheme matched without regard to case; file, javascript
    // and ftp links, a plain path and empty text are refused.
    for (const char* ok : {"https://example.org/a", "http://example.org", "HTTPS://EXAMPLE.ORG/"})
        EXPECT_TRUE(IsOpenableLink(ok)) << ok;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "ftp://example.org", ""})
        EXPECT_FALSE(IsOpenableLink(bad)) << bad;
}

}  // namespace

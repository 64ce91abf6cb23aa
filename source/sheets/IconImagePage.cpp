/*
 * Builds the image pages and the General page's preview group for the icon property sheets, and
 * renders the zoomed previews they show. CreateIconImagePage stacks an SVG and a XAML code group
 * made by CodeGroup above a bitmap group whose three rows carry copy and save buttons for 1:1, 2:1
 * and 10:1. Button ids count up from a base picked by the page's large flag. The page and
 * CreatePreviewGroup both get their pictures from MakeIconPreview with a zoom from PreviewZoom,
 * and hand their controls back through out-parameters for the sheet to refresh. Nothing here binds
 * an event.
 */
#include "sheets/IconImagePage.h"

#include "controls/DialogEnds.h"
#include "controls/InputWrappers.h"
#include "sheets/PropertySheet.h"
#include "svg/IconRender.h"
#include "utilities/Bitmaps.h"
#include "utilities/Dpi.h"
#include "utilities/ImageOperations.h"
#include "utilities/TextUtils.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

namespace {

// MakeIconPreview refuses any preview wider than this and returns the null bitmap, so a large size
// or zoom cannot ask for a huge image.
constexpr int kMaxPreviewSide = 2048;

// The translated label goes through PadWithSpaces with `blanks`, which is three unless the caller
// passes another count.
wxButton* PageButton(wxWindow* parent, int id, const char* label, int blanks = 3) {
    return new wxButton(parent, id, PadWithSpaces(wxGetTranslation(label), blanks));
}

/// A code group: the read-only box and its copy and save buttons.
wxStaticBoxSizer* CodeGroup(wxPanel* page, const char* caption, int boxId, const wxString& code, int width,
                            int copyId, int saveBlanks, int gap, wxVmTextCtrl** box) {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation(caption));
    auto* inner = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    *box = new wxVmTextCtrl(group->GetStaticBox(), boxId, code, wxDefaultPosition,
                            wxSize(ScaleByDpi(width), ScaleByDpi(120)), wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    row->Add(*box, 1, wxEXPAND | wxALL, ScaleByDpi(1));
    inner->Add(row, 0, wxEXPAND | wxALL, ScaleByDpi(5));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The copy label is picked by the caption's first letter: "SVG Code" starts with 'S' and "XAML
    // Code" does not. The copy button takes copyId and the save button takes copyId + 1, which
    // keeps the page's rule of even ids for copy and odd ids for save.
    buttons->Add(PageButton(group->GetStaticBox(), copyId, caption[0] == 'S' ? wxTRANSLATE("Copy SVG Code to Clipboard")
                                                                              : wxTRANSLATE("Copy XAML Code to Clipboard")),
                 0, wxALL, ScaleByDpi(3));
    buttons->Add(1, ScaleByDpi(gap));
    buttons->Add(PageButton(group->GetStaticBox(), copyId + 1, wxTRANSLATE("Save to File..."), saveBlanks), 0, wxALL,
                 ScaleByDpi(3));
    inner->Add(buttons, 0, wxEXPAND | wxALL, ScaleByDpi(3));
    group->Add(inner, 0, wxEXPAND | wxALL, ScaleByDpi(1));
    SetGroupCaptionFont(group);
    return group;
}

}  // namespace

int PreviewZoom(int space, int size) {
    // A zero zoom makes MakeIconPreview return the null bitmap. With a space of 128, size 48 gives
    // 2 and size 16 gives 8, while size 256 gives 0, which is raised to 1.
    if (size <= 0) return 0;
    return std::max(1, space / size);
}

wxBitmap MakeIconPreview(const wxString& iconPath, const wxString& overlayPath, int size, int zoom,
                         const IconCompositionSettings& settings) {
    // The product is taken in 64 bits so it cannot overflow before the limit check. Size 32 at
    // zoom 10 gives 320 and passes; size 256 at zoom 10 gives 2560 and is refused.
    if (size <= 0 || zoom <= 0 || int64_t(size) * zoom > kMaxPreviewSide) return wxBitmap();
    wxImage grid = MakeGridBitmap(size, zoom, settings.darkMode != 0).ConvertToImage();
    // The grid gets an alpha channel if it has none before the icon is blended over it. A render
    // that fails leaves the bare grid as the preview.
    if (!grid.HasAlpha()) grid.InitAlpha();
    const wxImage icon = RenderIconImage(iconPath, overlayPath, size * zoom, settings);
    if (icon.IsOk()) BlendImageOver(grid, icon);
    // Dropping alpha after the blend is what makes the returned preview opaque.
    grid.ClearAlpha();
    return wxBitmap(grid);
}

ImagePageContent MakeImagePageContent(const IconImageSource& source, bool large, bool collectionSheet) {
    ImagePageContent content;
    content.large = large;
    content.size = source.size;
    content.svgCode = source.svgCode;
    content.xamlCode = source.xamlCode;
    content.iconPath = source.iconPath;
    content.overlayPath = source.overlayPath;
    content.settings = source.settings;
    content.collectionSheet = collectionSheet;
    return content;
}

wxPanel* CreateIconImagePage(wxWindow* notebook, const ImagePageContent& content, ImagePageControls* controls) {
    // The SVG buttons are base and base + 1 and the XAML buttons base + 2 and base + 3. Bitmap row
    // i uses base + 4 + 2i to copy and one more to save, so the large page's 10:1 row (i = 2) gets
    // 1014 and 1015.
    const int base = content.large ? 1006 : 1016;
    // This value serves as the gap inside both code groups and as the border around the bitmap
    // preview.
    const int gap = content.collectionSheet ? 22 : 20;
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    SheetCaptionFont(notebook->GetParent());
    ImagePageControls made;

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Only the collection sheet's large page pads its SVG save label with six blanks; every other
    // save label gets three.
    const int svgSaveBlanks = content.collectionSheet && content.large ? 6 : 3;
    column->Add(CodeGroup(page, wxTRANSLATE("SVG Code"), 1004, content.svgCode, 400, base, svgSaveBlanks, gap, &made.svgBox), 0,
                wxEXPAND | wxALL, ScaleByDpi(1));
    column->Add(1, ScaleByDpi(10));
    column->Add(CodeGroup(page, wxTRANSLATE("XAML Code"), 1005, content.xamlCode, 500, base + 2, 3, gap, &made.xamlBox), 0,
                wxEXPAND | wxALL, ScaleByDpi(1));

    auto* bitmapGroup = new wxStaticBoxSizer(wxVERTICAL, page, _("Bitmap Image"));
    wxWindow* box = bitmapGroup->GetStaticBox();
    auto* bitmapInner = new wxBoxSizer(wxVERTICAL);
    auto* bitmapRow = new wxBoxSizer(wxHORIZONTAL);
    // Size 32 gives zoom 4 here, which makes a 129-pixel grid square.
    const int zoom = PreviewZoom(kImagePagePreviewSpace, content.size);
    made.preview = new wxStaticBitmap(
        box, wxID_ANY, MakeIconPreview(content.iconPath, content.overlayPath, content.size, zoom, content.settings));
    bitmapRow->Add(made.preview, 0, wxALL, ScaleByDpi(gap));
    auto* rows = new wxBoxSizer(wxVERTICAL);
    static constexpr struct { const char* label; int scale; } kRows[] = {
        {wxTRANSLATE("Scale 1:1 (%dx%d): "), 1},
        {wxTRANSLATE("Scale 2:1 (%dx%d): "), 2},
        {wxTRANSLATE("Scale 10:1 (%dx%d): "), 10}};
    for (int i = 0; i < 3; ++i) {
        // Size 24 labels its rows 24x24, 48x48 and 240x240.
        const int side = content.size * kRows[i].scale;
        rows->Add(new wxStaticText(box, wxID_ANY, wxString::Format(wxGetTranslation(kRows[i].label), side, side)), 0,
                  wxLEFT | wxRIGHT, ScaleByDpi(10));
        rows->Add(1, ScaleByDpi(2));
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        const int id = base + 4 + 2 * i;
        buttons->Add(PageButton(box, id, wxTRANSLATE("Copy Image to Clipboard")), 0, wxLEFT | wxRIGHT, ScaleByDpi(10));
        buttons->Add(PageButton(box, id + 1, wxTRANSLATE("Save to File...")), 0, wxLEFT | wxRIGHT, ScaleByDpi(10));
        rows->Add(buttons, 0, wxEXPAND | wxALL, ScaleByDpi(1));
        // The spacer goes only between rows and not after the last one.
        if (i < 2) rows->Add(1, ScaleByDpi(8));
    }
    bitmapRow->Add(rows, 0, wxEXPAND | wxALL, ScaleByDpi(1));
    bitmapInner->Add(bitmapRow, 0, wxEXPAND | wxALL, ScaleByDpi(1));
    bitmapGroup->Add(bitmapInner, 0, wxEXPAND | wxALL, ScaleByDpi(1));
    SetGroupCaptionFont(bitmapGroup);
    column->Add(bitmapGroup, 0, wxEXPAND | wxALL, ScaleByDpi(1));

    top->Add(column, 1, wxEXPAND | wxALL, ScaleByDpi(5));
    top->SetMinSize(ScaleByDpi(360), ScaleByDpi(240));
    page->SetSizerAndFit(top);
    // A null `controls` is allowed: the page is still built, but its controls are not handed back.
    if (controls) *controls = made;
    return page;
}

wxStaticBoxSizer* CreatePreviewGroup(wxPanel* page, const PreviewGroupContent& content, wxStaticBitmap** large,
                                     wxStaticBitmap** small) {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, page, _("Preview"));
    wxWindow* box = group->GetStaticBox();
    const int border = ScaleByDpi(content.border);
    // One zoom, taken from the large size, serves both columns, so the small image is drawn at its
    // true proportion. With large 32, small 16 and space 320, the zoom is 10 and the images are
    // 320 and 160 pixels, matching the column widths passed below.
    const int zoom = PreviewZoom(content.space, content.largeSize);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    auto* images = new wxBoxSizer(wxHORIZONTAL);
    auto* headings = new wxBoxSizer(wxHORIZONTAL);
    auto* notes = new wxBoxSizer(wxHORIZONTAL);
    std::vector<wxStaticText*> titles;
    const auto addColumn = [&](const wxString& iconPath, const wxString& overlayPath, int size, int width,
                               const wxString& heading) {
        auto* bitmap =
            new wxStaticBitmap(box, wxID_ANY, MakeIconPreview(iconPath, overlayPath, size, zoom, content.settings));
        auto* title = new wxStaticText(box, wxID_ANY, heading, wxDefaultPosition,
                                       wxSize(ScaleByDpi(width), ScaleByDpi(16)), wxALIGN_CENTRE_HORIZONTAL);
        title->SetFont(SheetCaptionFont(page));
        titles.push_back(title);
        auto* note = new wxStaticText(box, wxID_ANY, wxString::Format(_("aligned on %dx%d grid"), size, size),
                                      wxDefaultPosition, wxSize(ScaleByDpi(width), ScaleByDpi(20)),
                                      wxALIGN_CENTRE_HORIZONTAL);
        // A heading or note longer than the column widens it; the picture keeps its place in the
        // middle of the wider column.
        const int column = std::max({ScaleByDpi(width), title->GetBestSize().x, note->GetBestSize().x});
        for (wxStaticText* text : {title, note}) {
            text->SetMinSize(wxSize(column, text->GetMinSize().y));
            KeepWholeText(text);
        }
        // The extra width is split around the bitmap, and an odd amount puts the larger half after
        // it: an extra of 7 gives 3 before and 4 after.
        const int extra = column - ScaleByDpi(width);
        if (extra > 0) images->Add(extra / 2, 1);
        // Bottom alignment keeps the small image on the same base line as the large one.
        images->Add(bitmap, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_BOTTOM, border);
        if (extra > 0) images->Add(extra - extra / 2, 1);
        headings->Add(title, 0, wxLEFT | wxRIGHT, border);
        notes->Add(note, 0, wxLEFT | wxRIGHT, border);
        return bitmap;
    };
    *large = addColumn(content.largeIconPath, content.largeOverlayPath, content.largeSize, 320,
                       content.hasSmall ? _("Large Image") : _("Image"));
    *small = content.hasSmall ? addColumn(content.smallIconPath, content.smallOverlayPath, content.smallSize, 160,
                                          _("Small Image"))
                              : nullptr;
    inner->Add(images, 0, wxEXPAND);
    inner->Add(1, ScaleByDpi(10));
    inner->Add(headings, 0, wxEXPAND);
    inner->Add(notes, 0, wxEXPAND);
    group->Add(inner, 0, wxEXPAND | wxALL, ScaleByDpi(5));
    SetGroupCaptionFont(group);
    for (wxStaticText* title : titles) title->SetFont(SheetCaptionFont(page));
    return group;
}

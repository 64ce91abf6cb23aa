/*
 * Builds and runs the export dialog: a folder tree with a path field on the left, and on the right
 * the check boxes for vector formats, bitmap formats, scales, fixed and custom sizes, variants and
 * forced colours. Controls are registered in m_controls by id, and m_bindings ties each check box
 * to a global option that OnOK copies back before it validates the font fields and the folder.
 * UpdateControls recomputes the enabled controls from the current checks through
 * ExportDialogEnables after each relevant change. The custom size list and the two colours change
 * their globals at once, not on OK. The layout measures itself against the screen: it wraps long
 * labels, moves some boxes to a new line and scrolls on a low screen.
 */
#include "dialogs/ExportDialog.h"

#include "controls/DialogEnds.h"
#include "controls/InputWrappers.h"
#include "controls/MessageBox.h"
#include "dialogs/ColourChoice.h"
#include "generation/GenerationOptions.h"
#include "utilities/Bitmaps.h"
#include "utilities/Dpi.h"
#include "utilities/FileUtils.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"
#include "utilities/TextUtils.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirctrl.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/fileconf.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

using namespace exportid;

/// Bold fonts of the headings, made once from the first dialog's font.
wxFont gHeadingFont, gSubHeadingFont;

// Headings and sub-headings differ only in font. The text is white when gInterfaceColorMode is 2
// and near-black otherwise. The text is translated here, so callers pass wxTRANSLATE-marked
// strings.
wxStaticText* Heading(wxWindow* parent, const wxString& text, bool sub) {
    auto* label = new wxStaticText(parent, wxID_ANY, wxGetTranslation(text));
    label->SetFont(sub ? gSubHeadingFont : gHeadingFont);
    label->SetForegroundColour(gInterfaceColorMode == 2 ? wxColour(255, 255, 255) : wxColour(20, 20, 20));
    return label;
}

// Named cases cover the fractional scales and 10x. Any other percent is cut to whole multiples, so
// 200 gives "2x  ". The one-digit labels carry two trailing spaces.
wxString ScaleLabel(int percent) {
    switch (percent) {
    case 100: return "1x  ";
    case 125: return "1.25x";
    case 150: return "1.5x";
    case 1000: return "10x";
    default: return wxString::Format("%dx  ", percent / 100);
    }
}

}  // namespace

// The plural form is chosen from the item count, and the same count is printed as an int.
wxString CollectionExportTitle(const wxString& collectionName, size_t items) {
    return wxString::Format(wxPLURAL("Create Collection Icon Files (%s) - %d icon",
                                     "Create Collection Icon Files (%s) - %d icons", unsigned(items)),
                            collectionName, int(items));
}

// With more than one overlay, each icon counts once per overlay: 3 icons and 2 overlays give 6.
// With 0 or 1 overlay the count is the icon count.
wxString SelectionExportTitle(size_t icons, size_t overlays) {
    const size_t count = overlays > 1 ? icons * overlays : icons;
    return wxString::Format(wxPLURAL("Create Generated Icon Files - %d icon", "Create Generated Icon Files - %d icons",
                                     unsigned(count)),
                            int(count));
}

vmDlgExportTo::vmDlgExportTo(wxWindow* parent, const wxString& title, const wxString& defaultPath, long style) {
    Create(parent, title, defaultPath, style);
}

// Each check box made here is registered under its id, so Control and Checked can find it later. A
// second control with the same id replaces the first in the map.
wxCheckBox* vmDlgExportTo::AddCheck(wxWindow* parent, int id, const wxString& label, bool value) {
    auto* box = new wxCheckBox(parent, id, label);
    box->SetValue(value);
    m_controls[id] = box;
    return box;
}

bool vmDlgExportTo::Create(wxWindow* parent, const wxString& title, const wxString& defaultPath, long style) {
    // The busy cursor lasts for the whole build, including the folder tree's first read.
    wxBusyCursor busy;
    // The dialog is parented to the top-level window that holds parent, not to parent itself.
    if (!wxDialog::Create(parent ? wxGetTopLevelParent(parent) : nullptr, wxID_ANY, title, wxDefaultPosition,
                          wxDefaultSize, style, "wxDirCtrl"))
        return false;
    // "~" and "." expand to the home folder and the current folder; any other value is used as
    // given.
    m_path = defaultPath == "~" ? wxGetHomeDir() : defaultPath == "." ? wxGetCwd() : defaultPath;
    // Both fonts are gated on gHeadingFont alone. The heading font is bold at 16 px; the
    // sub-heading font is only bold.
    if (!gHeadingFont.IsOk()) {
        gHeadingFont = GetFont();
        gHeadingFont.SetWeight(wxFONTWEIGHT_BOLD);
        gHeadingFont.SetPixelSize(wxSize(0, ScaleByDpi(16)));
        gSubHeadingFont = GetFont();
        gSubHeadingFont.SetWeight(wxFONTWEIGHT_BOLD);
    }
    // The common gap of 4 scaled pixels; many margins use it or half of it.
    const int gap = ScaleByDpi(4);

    // Left column: folders.
    auto* left = new wxBoxSizer(wxVERTICAL);
    // The tree shows only folders and allows label editing, which OnNew relies on when it starts
    // renaming a new folder.
    m_tree = new wxGenericDirCtrl(this, kTree, m_path, wxDefaultPosition, wxDefaultSize,
                                  wxDIRCTRL_DIR_ONLY | wxDIRCTRL_EDIT_LABELS | wxBORDER_SIMPLE, wxEmptyString, 0,
                                  "treeCtrl");
    m_tree->SetMinSize(wxSize(ScaleByDpi(300), ScaleByDpi(570)));
    m_controls[kTree] = m_tree;
    left->Add(m_tree, 1, wxEXPAND | wxALL, gap);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    auto* newFolder = new wxButton(this, kNewFolder, PadWithSpaces(wxGetTranslation("&New Folder"), 3));
    m_controls[kNewFolder] = newFolder;
    folderRow->Add(newFolder, 0, wxALIGN_CENTER_VERTICAL);
    folderRow->AddStretchSpacer();
    folderRow->Add(AddCheck(this, kShowHidden, wxGetTranslation("Show &Hidden Folders"), gShowHidden), 0,
                   wxALIGN_CENTER_VERTICAL);
    left->Add(folderRow, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    m_pathField = new wxVmTextCtrl(this, kPath, m_path, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_controls[kPath] = m_pathField;
    left->Add(m_pathField, 0, wxEXPAND | wxALL, gap);

    // The width a line of the right column may take: the screen, with the frame and title bar the
    // window manager gives the dialog, less the folder column (its buttons' row may be wider than
    // the tree in a longer translation), the gaps and the scroll bar the dialog gets on a low screen.
    const int checkRoom =
        std::max(ScaleByDpi(510), DialogWidthRoom(parent) - std::max(left->CalcMin().x, ScaleByDpi(300)) -
                                      ScaleByDpi(60));

    // Right column: vector formats.
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(Heading(this, wxTRANSLATE("Vector Icons"), false), 0, wxTOP | wxBOTTOM, gap);
    auto* vector = new wxBoxSizer(wxVERTICAL);
    vector->SetMinSize(wxSize(ScaleByDpi(510), ScaleByDpi(100)));
    // Puts a window on its own line, with a left margin of indent plus half a gap and the same
    // half gap below it.
    auto line = [&](wxSizer* sizer, wxWindow* window, int indent = 0) {
        sizer->Add(window, 0, wxLEFT | wxBOTTOM, indent + gap / 2);
    };
    line(vector, AddCheck(this, kSvg, wxGetTranslation("&Scalable Vector Graphics Icons (*.SVG)"), gVectorSvgIcons));
    line(vector, AddCheck(this, kXaml, wxGetTranslation("Microsoft &XAML Icons (*.XAML)"), gVectorXamlIcons));
    auto* xamlRow = new wxBoxSizer(wxHORIZONTAL);
    xamlRow->Add(AddCheck(this, kXamlDictionary, wxGetTranslation("Embed in a Resource Dictionary"),
                          gVectorXamlDictionary));
    xamlRow->Add(AddCheck(this, kXamlGeometry, wxGetTranslation("Generate XAML as WPF Geometry"), gVectorXamlGeometry),
                 0, wxLEFT, ScaleByDpi(16));
    // The XAML options are indented 20 scaled pixels under the XAML box. The wrap pass below
    // counts this indent plus the 16-pixel gap as 36 for the geometry box.
    vector->Add(xamlRow, 0, wxLEFT | wxBOTTOM, ScaleByDpi(20));
    auto* psRow = new wxBoxSizer(wxHORIZONTAL);
    psRow->Add(AddCheck(this, kPs, wxGetTranslation("&PostScript Icons (*.PS) - Inkscape required"), gVectorPsIcons), 0,
               wxALIGN_CENTER_VERTICAL);
    psRow->Add(new wxHyperlinkCtrl(this, wxID_ANY, "inkscape.org", "https://inkscape.org/"), 0,
               wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
    vector->Add(psRow, 0, wxLEFT | wxBOTTOM, gap / 2);
    line(vector, AddCheck(this, kEps, wxGetTranslation("&Encapsulated PostScript Icons (*.EPS) - Inkscape required"),
                          gVectorEpsIcons));
    line(vector,
         AddCheck(this, kPdf, wxGetTranslation("Adobe P&DF Icons (*.PDF) - Inkscape required"), gVectorPdfIcons));
    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    fontRow->Add(AddCheck(this, kFont,
                          wxGetTranslation("&Font Icons (*.EOT, *.TTF, *.WOFF, *.OTF...) - FontForge required:"),
                          gVectorFontIcons),
                 0, wxALIGN_CENTER_VERTICAL);
    fontRow->Add(new wxHyperlinkCtrl(this, wxID_ANY, "fontforge.org", "https://fontforge.org/"), 0,
                 wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
    vector->Add(fontRow, 0, wxLEFT | wxBOTTOM, gap / 2);
    auto* fontFields = new wxBoxSizer(wxHORIZONTAL);
    auto* nameLabel = new wxStaticText(this, wxID_ANY, wxGetTranslation("Font Name:"));
    auto* indexLabel = new wxStaticText(this, wxID_ANY, wxGetTranslation("First icon index:"));
    // The labels are registered beside their fields, so they can be looked up and enabled by id
    // like any other control.
    m_controls[kFontNameLabel] = nameLabel;
    m_controls[kFontIndexLabel] = indexLabel;
    auto* fontName = new wxVmTextCtrl(this, kFontName, gFontName, wxDefaultPosition,
                                      wxSize(ScaleByDpi(120), ScaleByDpi(22)), wxTE_PROCESS_ENTER);
    auto* fontIndex = new wxVmTextCtrl(this, kFontIndex, gFontCharStartIndex, wxDefaultPosition,
                                       wxSize(ScaleByDpi(50), ScaleByDpi(22)), wxTE_PROCESS_ENTER);
    m_controls[kFontName] = fontName;
    m_controls[kFontIndex] = fontIndex;
    fontFields->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    fontFields->Add(fontName, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * gap);
    fontFields->Add(indexLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    fontFields->Add(fontIndex, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * gap);
    // "Create CSS" ends the line of the font's fields where the line has room for it; in a longer
    // translation it takes the line below them.
    wxCheckBox* css = AddCheck(this, kCss, wxGetTranslation("&Create CSS"), gCreateCss);
    auto* fontBlock = new wxBoxSizer(wxVERTICAL);
    fontBlock->Add(fontFields);
    // The 20 is the font block's left indent. For example, with checkRoom 510, fields 400 wide and
    // a box 100 wide, 20 + 400 + 100 = 520 exceeds the room, so the box goes to the line below.
    if (ScaleByDpi(20) + fontFields->CalcMin().x + css->GetBestSize().x <= checkRoom)
        fontFields->Add(css, 0, wxALIGN_CENTER_VERTICAL);
    else
        fontBlock->Add(css, 0, wxTOP, gap);
    vector->Add(fontBlock, 0, wxLEFT | wxBOTTOM, ScaleByDpi(20));
    right->Add(vector, 0, wxEXPAND | wxLEFT, gap);

    // Raster formats.
    right->Add(Heading(this, wxTRANSLATE("Bitmap Icon"), false), 0, wxTOP | wxBOTTOM, gap);
    auto* raster = new wxBoxSizer(wxVERTICAL);
    raster->SetMinSize(wxSize(ScaleByDpi(510), ScaleByDpi(100)));
    line(raster, AddCheck(this, kPng, wxGetTranslation("&PNG Icons (*.PNG) - 32BPP Alpha Channel Transparency"),
                          gBitmapPngIcons));
    line(raster, AddCheck(this, kBmp,
                          wxGetTranslation("&Windows BMP Icons (*.BMP) - 32BPP Alpha Channel Transparency"),
                          gBitmapBmpIcons));
    line(raster, AddCheck(this, kBmp24, wxGetTranslation("Wi&ndows BMP Icons (*.BMP) - 24BPP No Transparency"),
                          gBitmapBmp24Icons));
    line(raster,
         AddCheck(this, kJpeg, wxGetTranslation("&JPEG Icons (*.JPG) - 24BPP No Transparency"), gBitmapJpgIcons));
    auto* iconRow = new wxBoxSizer(wxHORIZONTAL);
    iconRow->Add(AddCheck(this, kIco, wxGetTranslation("&Windows Icons (*.ICO)"), gBitmapIcoIcons));
    iconRow->Add(AddCheck(this, kIcns, wxGetTranslation("&Mac OS-X Icons (*.ICNS) - Specific sizes, see help"),
                          gBitmapIcnsIcons),
                 0, wxLEFT, ScaleByDpi(16));
    raster->Add(iconRow, 0, wxLEFT | wxBOTTOM, gap / 2);
    raster->Add(Heading(this, wxTRANSLATE("Sizes Based on Native Size:"), true), 0, wxTOP | wxBOTTOM, gap);
    // Wrap sizers let the scale and size boxes flow onto more lines when the column is narrow.
    auto* scales = new wxWrapSizer(wxHORIZONTAL);
    // Each scale box's id is kFirstScale plus its index, and its start value is the flag ScaleFlag
    // returns for that index. The same pairs are bound back into m_bindings below.
    for (int i = 0; i < kBitmapScaleCount; ++i)
        scales->Add(AddCheck(this, kFirstScale + i, ScaleLabel(kBitmapScales[i]), *ScaleFlag(i)), 0, wxRIGHT | wxBOTTOM,
                    gap);
    raster->Add(scales, 0, wxEXPAND | wxLEFT, gap / 2);
    raster->Add(Heading(this, wxTRANSLATE("Specific Sizes In Pixels:"), true), 0, wxTOP | wxBOTTOM, gap);
    auto* sizes = new wxWrapSizer(wxHORIZONTAL);
    for (int i = 0; i < kFixedBitmapSizeCount; ++i)
        sizes->Add(AddCheck(this, kFirstSize + i,
                            wxString::Format("%dx%d", kFixedBitmapSizes[i], kFixedBitmapSizes[i]), *FixedSizeFlag(i)),
                   0, wxRIGHT | wxBOTTOM, gap);
    raster->Add(sizes, 0, wxEXPAND | wxLEFT, gap / 2);
    auto* customRow = new wxBoxSizer(wxHORIZONTAL);
    customRow->Add(AddCheck(this, kCustom, wxGetTranslation("Custom:"), gBitmapCustom), 0, wxRIGHT, gap);
    // The list sits in a bordered panel with a 5-pixel inner margin; the list itself has no
    // border.
    auto* listPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    m_customList = new wxListBox(listPanel, kCustomList, wxDefaultPosition,
                                 wxSize(ScaleByDpi(150), ScaleByDpi(50)), 0, nullptr, wxLB_SINGLE | wxBORDER_NONE);
    auto* listSizer = new wxBoxSizer(wxVERTICAL);
    listSizer->Add(m_customList, 1, wxEXPAND | wxALL, 5);
    listPanel->SetSizer(listSizer);
    m_controls[kCustomList] = m_customList;
    customRow->Add(listPanel, 0, wxRIGHT, gap);
    auto* listButtons = new wxBoxSizer(wxVERTICAL);
    // Builds the Add and Remove buttons from pairs of id and untranslated text.
    for (auto [id, text] :
         {std::pair{kAddSize, wxTRANSLATE("Add...")}, std::pair{kRemoveSize, wxTRANSLATE("Remove")}}) {
        auto* button = new wxButton(this, id, PadWithSpaces(wxGetTranslation(text), 3));
        // At least 80 wide, wider where the language's word needs it.
        button->SetMinSize(wxSize(std::max(ScaleByDpi(80), button->GetBestSize().x), -1));
        m_controls[id] = button;
        listButtons->Add(button, 0, wxEXPAND | wxBOTTOM, gap);
    }
    customRow->Add(listButtons);
    raster->Add(customRow, 0, wxLEFT | wxTOP | wxBOTTOM, gap / 2);
    line(raster, AddCheck(this, kSubfolders,
                          wxGetTranslation("Create a Sub-folder for Each Image Size (otherwise suffixes are added to "
                                           "filenames)"),
                          gBitmapCreateSubdirs));
    auto* variants = new wxWrapSizer(wxHORIZONTAL);
    // The doubled ampersand shows a literal & instead of marking a mnemonic.
    variants->Add(AddCheck(this, kHotDisabled, wxGetTranslation("Generate Hot && Disabled Versions"),
                           gBitmapHotAndDisabled),
                  0, wxRIGHT, ScaleByDpi(16));
    variants->Add(AddCheck(this, kStrips, wxGetTranslation("Generate Image Strips (PNG, BMP, JPEG)"),
                           gSaveAsImageStrips));
    raster->Add(variants, 0, wxEXPAND | wxLEFT | wxBOTTOM, gap / 2);
    right->Add(raster, 0, wxEXPAND | wxLEFT, gap);

    // Colours.
    right->Add(Heading(this, wxTRANSLATE("Icon Colors"), false), 0, wxTOP | wxBOTTOM, gap);
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    // Each colour button falls back to dark grey (60, 60, 60) when the stored colour is not valid.
    auto colourButton = [&](int id, const wxColour& colour) {
        ColourChoiceOptions options;
        options.title = wxGetTranslation("Colorize Icons - Color");
        options.paletteChoiceIsRecent = false;
        options.lastPaletteId = 8001;
        auto* button = new vmColourChoiceButton(this, id, colour.IsOk() ? colour : wxColour(60, 60, 60), options,
                                                wxDefaultPosition, wxSize(ScaleByDpi(80), ScaleByDpi(26)));
        m_controls[id] = button;
        return button;
    };
    colourRow->Add(AddCheck(this, kMonochrome, wxGetTranslation("Force Icon Colorization:"), gSaveAsMonochromeIcons),
                   0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    colourRow->Add(colourButton(kIconColour, gColourMonochromeIcons), 0, wxRIGHT, 3 * gap);
    auto* overlayRow = new wxBoxSizer(wxHORIZONTAL);
    overlayRow->Add(AddCheck(this, kOverlaysSeparately, wxGetTranslation("Overlays Separately:"),
                             gSaveAsMonochromeColorizeOverlays),
                    0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    overlayRow->Add(colourButton(kOverlayColour, gColourMonochromeOverlays));
    // The overlays' colour shares the line of the icons' colour where there is room for both; in a
    // longer translation it takes the line below.
    if (colourRow->CalcMin().x + overlayRow->CalcMin().x <= checkRoom) {
        colourRow->Add(overlayRow);
        right->Add(colourRow, 0, wxLEFT | wxBOTTOM, gap);
    } else {
        right->Add(colourRow, 0, wxLEFT | wxBOTTOM, gap);
        right->Add(overlayRow, 0, wxLEFT | wxBOTTOM, gap);
    }
    right->Add(AddCheck(this, kDarkMode, wxGetTranslation("Force Icon Generation in Dark Mode"), gDarkModeIcons), 0,
               wxLEFT | wxBOTTOM, gap);

    // Every check box made above is listed with the global it is saved into on OK. The scale and
    // size boxes are added by index in the two loops after this.
    m_bindings = {{kShowHidden, &gShowHidden},   {kSvg, &gVectorSvgIcons},
                  {kXaml, &gVectorXamlIcons},    {kXamlDictionary, &gVectorXamlDictionary},
                  {kXamlGeometry, &gVectorXamlGeometry}, {kPs, &gVectorPsIcons},
                  {kEps, &gVectorEpsIcons},      {kPdf, &gVectorPdfIcons},
                  {kFont, &gVectorFontIcons},    {kCss, &gCreateCss},
                  {kPng, &gBitmapPngIcons},      {kBmp, &gBitmapBmpIcons},
                  {kBmp24, &gBitmapBmp24Icons},  {kJpeg, &gBitmapJpgIcons},
                  {kIco, &gBitmapIcoIcons},      {kIcns, &gBitmapIcnsIcons},
                  {kCustom, &gBitmapCustom},     {kSubfolders, &gBitmapCreateSubdirs},
                  {kHotDisabled, &gBitmapHotAndDisabled}, {kStrips, &gSaveAsImageStrips},
                  {kDarkMode, &gDarkModeIcons},  {kMonochrome, &gSaveAsMonochromeIcons},
                  {kOverlaysSeparately, &gSaveAsMonochromeColorizeOverlays}};
    for (int i = 0; i < kBitmapScaleCount; ++i) m_bindings[kFirstScale + i] = ScaleFlag(i);
    for (int i = 0; i < kFixedBitmapSizeCount; ++i) m_bindings[kFirstSize + i] = FixedSizeFlag(i);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 1, wxEXPAND);
    columns->Add(right, 0, wxEXPAND | wxALL, gap);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 1, wxEXPAND);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 2 * gap);
    LabelStandardButtons(this);

    // Closing the window ends with wxID_CANCEL without saving any check box; only OnOK copies them
    // back.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(wxID_CANCEL); });
    Bind(wxEVT_BUTTON, &vmDlgExportTo::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &vmDlgExportTo::OnNew, this, kNewFolder);
    m_tree->GetTreeCtrl()->Bind(wxEVT_TREE_SEL_CHANGED, &vmDlgExportTo::OnTreeSelected, this);
    // Enter in the path field runs the same handler as OK.
    m_pathField->GetInner()->Bind(wxEVT_TEXT_ENTER, &vmDlgExportTo::OnOK, this);
    Bind(wxEVT_CHECKBOX, &vmDlgExportTo::OnShowHidden, this, kShowHidden);
    // Toggling any of these boxes reruns UpdateControls; the other boxes do not.
    for (int id : {kFont, kXaml, kXamlDictionary, kPng, kBmp, kBmp24, kJpeg, kIco, kIcns, kCustom, kMonochrome,
                   kOverlaysSeparately})
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateControls(); }, id);
    Bind(wxEVT_BUTTON, &vmDlgExportTo::OnAddCustomSize, this, kAddSize);
    Bind(wxEVT_BUTTON, &vmDlgExportTo::OnRemoveCustomSize, this, kRemoveSize);
    Bind(wxEVT_COLOURPICKER_CHANGED, &vmDlgExportTo::OnColourChanged, this, kIconColour);
    Bind(wxEVT_COLOURPICKER_CHANGED, &vmDlgExportTo::OnColourChanged, this, kOverlayColour);

    // A check box whose text (a longer translation) would make the dialog wider than the screen
    // shows it on further lines, so that the dialog and its folder tree fit the screen's width.
    // (The Mac OS-X box shares its line with the Windows icons box, the WPF geometry box its
    // indented line with the resource dictionary box.)
    for (const auto& [id, control] : m_controls) {
        // Controls that are not check boxes give null here and are skipped below.
        auto* box = dynamic_cast<wxCheckBox*>(control);
        // A box sharing its line (the web address of the program it needs beside it) has the room
        // the rest of the line leaves.
        int room = id == kIcns          ? checkRoom - Control(kIco)->GetBestSize().x - ScaleByDpi(16)
                   : id == kXamlGeometry ? checkRoom - Control(kXamlDictionary)->GetBestSize().x - ScaleByDpi(36)
                                         : checkRoom;
        // For the boxes with an address beside them, the rest of their row (the link and its gap)
        // is taken off the room.
        if (id == kPs || id == kFont)
            if (wxSizer* row = control->GetContainingSizer())
                room -= row->CalcMin().x - control->GetBestSize().x;
        // The Show Hidden box sits in the folder column, so it is never wrapped to the right
        // column's width.
        if (!box || id == kShowHidden || box->GetBestSize().x <= room) continue;
        // The decoration is the part of the box's width beyond its text, the mark and its spacing,
        // and is kept out of the width the text wraps to.
        const int decoration = box->GetBestSize().x - box->GetTextExtent(box->GetLabelText()).x;
        box->SetLabel(WrapToWidth(box->GetLabel(), box, room - decoration));
        // Clearing the cached best size makes the sizers measure the wrapped label when the dialog
        // is fitted below.
        box->InvalidateBestSize();
    }

    m_pathField->SetFocus();
    SetSizer(top);
    top->SetSizeHints(this);
    Fit();
    // On a screen lower than the dialog (1280x720 and below) its content scrolls, with OK and
    // Cancel kept in view below it; adapted here, not when shown, so that it is centred at the
    // size it shows at.
    SetLayoutAdaptationMode(wxDIALOG_ADAPTATION_MODE_ENABLED);
    if (CanDoLayoutAdaptation()) {
        DoLayoutAdaptation();
        // The toolkit hides the windows it moves into the scrolled area until the next idle time;
        // they show at once, as the focus given below scrolls the area when the dialog shows, and
        // GTK refuses (with a critical message for each) to move a hidden window.
        if (wxWindow* area = m_pathField->GetParent(); area != this)
            for (wxWindow* child : area->GetChildren()) child->OnInternalIdle();
    }
    // The toolkit's adaptation keeps the dialog a little below the work area's height; the window
    // manager's title bar and frame need more than that.
    const wxSize client = GetClientSize();
    const wxSize room(client.x, std::min(client.y, DialogHeightRoom(this)));
    if (room != client) {
        // The minimum is cleared first so the client area may shrink below the fitted size; the
        // shrunk size then becomes the new minimum.
        SetMinSize(wxDefaultSize);
        SetClientSize(room);
        SetMinSize(GetSize());
    }
    // The folder field has the focus but lies below the fold there, and the scrolled content
    // follows the focus when the dialog first shows: it goes back to its first lines then.
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(m_pathField->GetParent())) {
        // event.Skip lets the scrolled window follow the focus as usual. m_openedAtTop limits the
        // reset to the first focus change, and CallAfter runs the scroll after that follow has
        // happened.
        scrolled->Bind(wxEVT_CHILD_FOCUS, [this, scrolled](wxChildFocusEvent& event) {
            event.Skip();
            if (m_openedAtTop) return;
            m_openedAtTop = true;
            CallAfter([scrolled] { scrolled->Scroll(0, 0); });
        });
    }
    // The dialog is centred only after its final size is set.
    Centre(wxBOTH);
    // The list and the enabled states come from the globals, and the tree's hidden-folder state
    // from gShowHidden.
    FillCustomSizeList();
    UpdateControls();
    m_tree->ShowHidden(gShowHidden);
    return true;
}

// Returns null for an id that was never registered.
wxWindow* vmDlgExportTo::Control(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

// Returns false both for an unchecked box and for an id that is not a check box.
bool vmDlgExportTo::Checked(int id) const {
    auto* box = dynamic_cast<wxCheckBox*>(Control(id));
    return box && box->GetValue();
}

void vmDlgExportTo::UpdateControls() {
    ExportChecks checks;
    checks.xaml = Checked(kXaml);
    checks.xamlDictionary = Checked(kXamlDictionary);
    checks.font = Checked(kFont);
    // Reads the six bitmap format boxes as the consecutive ids starting at kPng.
    for (int i = 0; i < 6; ++i) checks.raster[i] = Checked(kPng + i);
    checks.custom = Checked(kCustom);
    checks.monochrome = Checked(kMonochrome);
    checks.overlaysSeparately = Checked(kOverlaysSeparately);
    // Only the number of custom sizes is passed, not the sizes. darkTheme is set when
    // gInterfaceColorMode is 2.
    checks.customSizes = gBitmapCustomSizes.size();
    checks.darkTheme = gInterfaceColorMode == 2;
    // Ids that have no registered control are ignored.
    for (const auto& [id, enabled] : ExportDialogEnables(checks))
        if (wxWindow* window = Control(id)) window->Enable(enabled);
}

void vmDlgExportTo::FillCustomSizeList() {
    m_customList->Clear();
    // Each size is shown square (40 becomes "40x40") in the order of gBitmapCustomSizes, so a list
    // row index is also a vector index, which OnRemoveCustomSize relies on.
    for (int32_t size : gBitmapCustomSizes) m_customList->Append(wxString::Format("%dx%d", size, size));
}

int vmDlgExportTo::ShowModal() {
    // Each show refills the path field from m_path, which SetPath or an earlier OnOK may have
    // changed.
    m_pathField->SetValue(m_path);
    return wxDialog::ShowModal();
}

// A modeless dialog only records the code.
void vmDlgExportTo::Finish(int code) {
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

// Moves the tree's selection and m_path together; the path field follows m_path at the next
// ShowModal.
void vmDlgExportTo::SetPath(const wxString& path) {
    m_tree->SetPath(path);
    m_path = path;
}

void vmDlgExportTo::OnOK(wxCommandEvent&) {
    // All bound flags and both font fields are written to the globals first, so they stay stored
    // even when a check below keeps the dialog open.
    for (const auto& [id, flag] : m_bindings) *flag = Checked(id);
    gFontName = static_cast<wxVmTextCtrl*>(Control(kFontName))->GetValue();
    gFontCharStartIndex = static_cast<wxVmTextCtrl*>(Control(kFontIndex))->GetValue();
    m_path = m_pathField->GetValue();

    // Trailing whitespace is trimmed before the empty check, so a name of only spaces counts as
    // empty. Both font fields are required only when font icons are on.
    gFontName.Trim(true);
    if (gVectorFontIcons && gFontName.empty()) {
        ShowMessageBox(wxGetTranslation("Please specify a valid Font Name."), wxOK | wxICON_ERROR, "", "");
        return;
    }
    gFontCharStartIndex.Trim(true);
    if (gVectorFontIcons && !IsValidFirstIconIndex(gFontCharStartIndex)) {
        ShowMessageBox(wxGetTranslation("Please specify a valid First Icon Index."), wxOK | wxICON_ERROR, "", "");
        return;
    }
    // An existing folder ends the dialog at once. Otherwise the user is asked before anything is
    // created, and answering No keeps the dialog open.
    if (DirExists(m_path)) {
        Finish(wxID_OK);
        return;
    }
    if (ShowMessageBox(wxString::Format(wxGetTranslation("Would you like to create directory \"%s\" now?"), m_path),
                       wxYES_NO | wxICON_WARNING, wxGetTranslation("Create Directory?"), "") != kMessageBoxYes)
        return;
    bool made;
    {
        // wxLogNull silences the library's own error log during Mkdir; the message box below
        // reports a failure instead.
        wxLogNull quiet;
        // wxPATH_MKDIR_FULL also creates any missing parent folders.
        made = wxFileName::Mkdir(m_path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    if (made) {
        Finish(wxID_OK);
        return;
    }
    ShowMessageBox(wxString::Format(
                       wxGetTranslation("Failed to create directory \"%s\"\n(Do you have the required permissions?)"),
                       m_path),
                   wxOK | wxICON_ERROR, "", "");
}

void vmDlgExportTo::OnNew(wxCommandEvent&) {
    wxTreeCtrl* tree = m_tree->GetTreeCtrl();
    const wxTreeItemId item = tree->GetSelection();
    // No selection, the root, and the root's direct children (the top sections) cannot get a new
    // folder.
    if (!item.IsOk() || item == tree->GetRootItem() || tree->GetItemParent(item) == tree->GetRootItem()) {
        wxMessageBox(wxGetTranslation("You cannot add a new directory to this section."),
                     wxGetTranslation("Create directory"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    auto* data = static_cast<wxDirItemData*>(tree->GetItemData(item));
    if (!data) return;
    const wxString base = wxGetTranslation("NewName");
    wxString folder = data->m_path;
    if (!folder.EndsWith("/")) folder += "/";
    wxString name = base;
    // Finds a free name: the translated base "NewName" first, then NewName0, NewName1 and so on.
    for (int n = 0; wxDirExists(folder + name); ++n) name = wxString::Format("%s%d", base, n);
    bool made;
    {
        wxLogNull quiet;
        made = wxFileName::Mkdir(folder + name, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    if (!made) {
        wxMessageBox(wxGetTranslation("Operation not permitted."), wxGetTranslation("Error"), wxOK | wxICON_ERROR,
                     this);
        return;
    }
    // The new folder goes under the selected one, which stays selected: pressing the button again
    // makes the next name beside it, not inside it.
    const wxString path = folder + name;
    wxTreeItemId added;
    // An expanded folder already lists its children, so the new one must be appended by hand. An
    // unexpanded folder is expanded and searched for the entry read from disk.
    if (!data->m_isExpanded) {
        // The folder's children are read from disk on its first expansion, the new one with them.
        tree->SetItemHasChildren(item, true);
        tree->Expand(item);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk() && !added.IsOk();
             child = tree->GetNextChild(item, cookie)) {
            const auto* childData = static_cast<wxDirItemData*>(tree->GetItemData(child));
            if (childData && childData->m_path == path) added = child;
        }
    }
    // Appends the item when the expansion did not list it, or when the folder was already
    // expanded.
    if (!added.IsOk())
        added = tree->AppendItem(item, name, wxFileIconsTable::folder, wxFileIconsTable::folder,
                                 new wxDirItemData(path, name, true));
    tree->EnsureVisible(added);
    // Starting the label edit lets the user rename the new folder right away.
    tree->EditLabel(added);
}

void vmDlgExportTo::OnTreeSelected(wxTreeEvent& event) {
    // Items without directory data leave the path field unchanged.
    if (!event.GetItem().IsOk()) return;
    if (auto* data = static_cast<wxDirItemData*>(m_tree->GetTreeCtrl()->GetItemData(event.GetItem())))
        m_pathField->SetValue(data->m_path);
}

void vmDlgExportTo::OnShowHidden(wxCommandEvent& event) { m_tree->ShowHidden(event.IsChecked()); }

void vmDlgExportTo::OnAddCustomSize(wxCommandEvent&) {
    // The prompt starts at the last entered size stored in the configuration, or at 100, and
    // accepts 8 to 2048.
    long initial = 100;
    if (gConfig) gConfig->Read("Options/Export/BitmapCustomSizeEntered", &initial);
    const long size = wxGetNumberFromUser(wxGetTranslation("Please enter a custom image size below."),
                                          wxGetTranslation("Size in Pixels (Square):"),
                                          wxGetTranslation("Custom Image Size"), initial, 8, 2048, this);
    // wxGetNumberFromUser returns -1 when the user cancels.
    if (size == -1) return;
    // The entered value is saved even when it is rejected below as a standard size or a duplicate.
    if (gConfig) {
        gConfig->Write("Options/Export/BitmapCustomSizeEntered", size);
        gConfig->Flush();
    }
    // An added size goes into the global list at once; the list box and the enabled states are
    // refreshed only on success.
    switch (AddCustomSize(gBitmapCustomSizes, int32_t(size))) {
    case CustomSizeResult::Standard:
        ShowMessageBox(
            wxGetTranslation("You entered a standard image size. Please select\nthe desired size in the dialog box."),
            wxOK | wxICON_ERROR, "", "");
        return;
    case CustomSizeResult::Duplicate:
        ShowMessageBox(wxGetTranslation("This custom image size already exists."), wxOK | wxICON_INFORMATION, "", "");
        return;
    case CustomSizeResult::Added: break;
    }
    FillCustomSizeList();
    UpdateControls();
}

void vmDlgExportTo::OnRemoveCustomSize(wxCommandEvent&) {
    const int row = m_customList->GetSelection();
    const int count = int(gBitmapCustomSizes.size());
    // Ignores a missing selection and any row beyond the vector.
    if (row == wxNOT_FOUND || row >= count) return;
    gBitmapCustomSizes.erase(gBitmapCustomSizes.begin() + row);
    FillCustomSizeList();
    UpdateControls();
    // A negative result from SelectionAfterRemoval leaves the list with no selection.
    if (const int next = SelectionAfterRemoval(count, row); next >= 0) m_customList->SetSelection(next);
}

// The event's id decides which of the two globals receives the colour.
void vmDlgExportTo::OnColourChanged(wxColourPickerEvent& event) {
    // The forced colours change their options at once, like the custom sizes.
    (event.GetId() == kIconColour ? gColourMonochromeIcons : gColourMonochromeOverlays) = event.GetColour();
}

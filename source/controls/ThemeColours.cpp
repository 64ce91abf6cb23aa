/*
 * Holds the program-wide theme colours, interface fonts and image bundles, and the functions that
 * fill them. ApplyThemeColours overwrites six colours in place from a light/dark table;
 * ApplyThemeToSlider builds style rules from those colours, so it must run after them. FillUiFonts
 * makes each font once from a window's font. FillThemeBitmaps fetches every bundle from the art
 * provider, darkening the toolbar ones in the dark theme before deriving their disabled variants,
 * and OverlayPositionBitmap hands out references to the filled globals.
 */
#include "controls/ThemeColours.h"

#include "utilities/Bitmaps.h"
#include "utilities/Dpi.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"

#include "controls/ArtProvider.h"
#include "platform/Appearance.h"

#include <wx/artprov.h>
#include <wx/slider.h>
#include <wx/window.h>

#include <string>

// Start values, kept when ApplyThemeColours is never called or gets a mode other than 0, 1 or 2.
wxColour gColourBackground(235, 235, 236);
wxColour gColourFrame(244, 244, 245);
wxColour gColourHighlight(244, 244, 245);
wxColour gColourAccent(36, 130, 198);
wxColour gColourText(90, 90, 90);
wxColour gColourBorder(220, 225, 230);

// Not in the theme table, so ApplyThemeColours leaves these three alone.
wxColour gColourColorizeIcons(60, 60, 60);
wxColour gColourColorizeOverlays(60, 60, 60);
wxColour gColourColorizeBackground(255, 255, 255);

wxFont gUiFontBold;
wxFont gUiFont;

wxBitmapBundle gBmpNormalFile, gBmpStockIconsFile, gBmpStockIconsFileNew, gBmpStockIconsFileSel,
    gBmpStockIconsFileNewSel, gBmpCollectionFile, gBmpFileOpen, gBmpFileSave, gBmpEdit, gBmpDuplicate,
    gBmpCommandLine, gBmpCut, gBmpCopy, gBmpPaste, gBmpUndo, gBmpRedo, gBmpInformation, gBmpHelp, gBmpDelete,
    gBmpFolder, gBmpFolderNew, gBmpFolderSel, gBmpFolderNewSel, gBmpProperties, gBmpAddToCollectionMenu,
    gBmpGenerateIcons, gBmpGear, gBmpLocation, gBmpLanguage, gBmpOv1, gBmpOv2, gBmpOv3, gBmpOv4, gBmpOvNo,
    gBmpLinked, gBmpFind, gBmpUpdate, gBmpApplication;

wxBitmapBundle gBmpTbNew, gBmpTbSave, gBmpTbOpen, gBmpTbCopy, gBmpTbPaste, gBmpTbCut, gBmpTbUndo, gBmpTbRedo,
    gBmpTbEdit, gBmpTbAdd, gBmpTbDuplicate, gBmpTbHelp, gBmpTbFind, gBmpTbUpdate, gBmpTbProperties,
    gBmpTbGenerateIcons, gBmpTbSuggest, gBmpTbStelvane;
wxBitmapBundle gBmpTbNewDisabled, gBmpTbSaveDisabled, gBmpTbOpenDisabled, gBmpTbCopyDisabled, gBmpTbPasteDisabled,
    gBmpTbCutDisabled, gBmpTbUndoDisabled, gBmpTbRedoDisabled, gBmpTbEditDisabled, gBmpTbAddDisabled,
    gBmpTbDuplicateDisabled, gBmpTbHelpDisabled, gBmpTbFindDisabled, gBmpTbUpdateDisabled, gBmpTbPropertiesDisabled,
    gBmpTbGenerateIconsDisabled, gBmpTbSuggestDisabled, gBmpTbStelvaneDisabled;

namespace {

// One row of the theme table: the global it writes, its RGB values for the light theme (modes 0
// and 1) and its RGB values for the dark theme (mode 2).
struct ThemeValues {
    wxColour* colour;
    unsigned char light[3];
    unsigned char dark[3];
};

// Leaves an already valid font untouched, so a second FillUiFonts call changes nothing. The
// window's font is the base, with the toolkit's normal font when there is no window or its font is
// invalid. A weight of 0 keeps the base font's weight.
void FillFont(wxFont& font, const wxWindow* window, int weight) {
    if (font.IsOk()) return;
    wxFont made = window ? window->GetFont() : *wxNORMAL_FONT;
    if (!made.IsOk()) made = *wxNORMAL_FONT;
    SetUiFontFace(made);
    made.SetPixelSize(wxSize(0, ScaleByDpi(12)));
    if (weight) made.SetNumericWeight(weight);
    font = made;
}

// Formats a colour as a CSS rgb() value; the light accent 60,110,198 gives "rgb(60,110,198)", and
// alpha is dropped.
std::string Css(const wxColour& c) {
    return "rgb(" + std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue()) + ")";
}

}  // namespace

void ApplyThemeToSlider(wxSlider* slider) {
    if (!slider) return;
    const bool dark = gInterfaceColorMode == 2;
    const wxColour knob = dark ? gColourHighlight : wxColour(255, 255, 255);
    const wxColour knobHover = dark ? wxColour(90, 90, 95) : wxColour(246, 246, 246);
    const wxColour edge = dark ? wxColour(140, 140, 144) : wxColour(160, 160, 160);
    // Turning off background images, shadows and outlines leaves the colours below as the only
    // look of the groove, the filled part and the knob, whatever the desktop theme draws.
    const std::string plain = "background-image:none;box-shadow:none;outline-color:transparent;";
    // Hover and pressed knobs share one colour, and a disabled slider draws all three parts at
    // half opacity.
    const std::string css =
        "scale trough{" + plain + "background-color:" + Css(gColourBorder) + ";border-color:" + Css(gColourBorder) +
        ";}"
        "scale highlight{" + plain + "background-color:" + Css(gColourAccent) + ";border-color:" + Css(gColourAccent) +
        ";}"
        "scale slider{" + plain + "background-color:" + Css(knob) + ";border:1px solid " + Css(edge) + ";}"
        "scale slider:hover,scale slider:active{" + plain + "background-color:" + Css(knobHover) + ";}"
        "scale:disabled trough,scale:disabled highlight,scale:disabled slider{opacity:0.5;}";
    platform::SetControlStyleRules(slider, css);
}

void ApplyThemeColours(int mode) {
    if (mode != 0 && mode != 1 && mode != 2) return;
    const ThemeValues values[] = {
        {&gColourBackground, {245, 245, 245}, {55, 55, 58}}, {&gColourFrame, {238, 238, 238}, {40, 40, 43}},
        {&gColourHighlight, {208, 208, 208}, {70, 70, 74}},  {&gColourAccent, {60, 110, 198}, {90, 150, 255}},
        {&gColourText, {60, 60, 60}, {230, 230, 234}},       {&gColourBorder, {195, 195, 195}, {90, 90, 94}},
    };
    for (const ThemeValues& v : values) {
        // Modes 0 and 1 both take the light column; only 2 takes the dark one.
        const unsigned char* rgb = mode == 2 ? v.dark : v.light;
        v.colour->Set(rgb[0], rgb[1], rgb[2]);  // in place: references taken by windows stay valid
    }
}

void FillUiFonts(const wxWindow* window) {
    // Weight 700 makes the bold font; 0 leaves gUiFont at the window font's weight.
    FillFont(gUiFontBold, window, 700);
    FillFont(gUiFont, window, 0);
}

void FillThemeBitmaps() {
    // Every bundle is requested at 16 by 16 as wxART_OTHER, so the provider stack decides which
    // artwork each id gets.
    const auto art = [](const wxArtID& id) { return wxArtProvider::GetBitmapBundle(id, wxART_OTHER, wxSize(16, 16)); };
    struct Named {
        wxBitmapBundle* bundle;
        wxArtID id;
    };
    const Named small[] = {
        {&gBmpNormalFile, wxART_NORMAL_FILE},
        {&gBmpStockIconsFile, vmART_STOCKICONS_FILE},
        {&gBmpStockIconsFileNew, vmART_STOCKICONS_FILE_NEW},
        {&gBmpStockIconsFileSel, vmART_STOCKICONS_FILE_SEL},
        {&gBmpStockIconsFileNewSel, vmART_STOCKICONS_FILE_NEW_SEL},
        {&gBmpCollectionFile, vmART_COLLECTION_FILE},
        {&gBmpFileOpen, wxART_FILE_OPEN},
        {&gBmpFileSave, wxART_FILE_SAVE},
        {&gBmpEdit, vmART_EDIT},
        {&gBmpDuplicate, vmART_DUPLICATE},
        {&gBmpCommandLine, vmART_COMMAND_LINE},
        {&gBmpCut, wxART_CUT},
        {&gBmpCopy, wxART_COPY},
        {&gBmpPaste, wxART_PASTE},
        {&gBmpUndo, wxART_UNDO},
        {&gBmpRedo, wxART_REDO},
        {&gBmpInformation, wxART_INFORMATION},
        {&gBmpHelp, wxART_HELP},
        {&gBmpDelete, wxART_DELETE},
        {&gBmpFolder, wxART_FOLDER},
        {&gBmpFolderNew, vmART_FOLDER_NEW},
        {&gBmpFolderSel, vmART_FOLDER_SEL},
        {&gBmpFolderNewSel, vmART_FOLDER_NEW_SEL},
        {&gBmpProperties, vmART_PROPERTIES},
        {&gBmpAddToCollectionMenu, vmART_ADD_TO_COLLECTION_MENU},
        {&gBmpGenerateIcons, vmART_GENERATE_ICONS},
        {&gBmpGear, vmART_GEAR},
        {&gBmpLocation, vmART_LOCATION},
        {&gBmpLanguage, vmART_LANGUAGE},
        {&gBmpOv1, vmART_OV1},
        {&gBmpOv2, vmART_OV2},
        {&gBmpOv3, vmART_OV3},
        {&gBmpOv4, vmART_OV4},
        {&gBmpOvNo, vmART_OV_NO},
        {&gBmpLinked, vmART_LINKED},
        {&gBmpFind, vmART_FIND},
        {&gBmpUpdate, vmART_UPDATE},
        {&gBmpApplication, vmART_APPLICATION},
    };
    // These menu and tree bundles get no dark conversion here, unlike the toolbar bundles below.
    for (const Named& n : small) *n.bundle = art(n.id);

    struct Tool {
        wxBitmapBundle* bundle;
        wxBitmapBundle* disabled;
        wxArtID id;
    };
    const Tool tools[] = {
        {&gBmpTbNew, &gBmpTbNewDisabled, vmART_TB_NEW},
        {&gBmpTbSave, &gBmpTbSaveDisabled, vmART_TB_SAVE},
        {&gBmpTbOpen, &gBmpTbOpenDisabled, vmART_TB_OPEN},
        {&gBmpTbCopy, &gBmpTbCopyDisabled, vmART_TB_COPY},
        {&gBmpTbPaste, &gBmpTbPasteDisabled, vmART_TB_PASTE},
        {&gBmpTbCut, &gBmpTbCutDisabled, vmART_TB_CUT},
        {&gBmpTbUndo, &gBmpTbUndoDisabled, vmART_TB_UNDO},
        {&gBmpTbRedo, &gBmpTbRedoDisabled, vmART_TB_REDO},
        {&gBmpTbEdit, &gBmpTbEditDisabled, vmART_TB_EDIT},
        {&gBmpTbAdd, &gBmpTbAddDisabled, vmART_TB_ADD},
        {&gBmpTbDuplicate, &gBmpTbDuplicateDisabled, vmART_TB_DUPLICATE},
        {&gBmpTbHelp, &gBmpTbHelpDisabled, vmART_TB_HELP},
        {&gBmpTbFind, &gBmpTbFindDisabled, vmART_TB_FIND},
        {&gBmpTbUpdate, &gBmpTbUpdateDisabled, vmART_TB_UPDATE},
        {&gBmpTbProperties, &gBmpTbPropertiesDisabled, vmART_TB_PROPERTIES},
        {&gBmpTbGenerateIcons, &gBmpTbGenerateIconsDisabled, vmART_TB_GENERATE_ICONS},
        {&gBmpTbSuggest, &gBmpTbSuggestDisabled, vmART_TB_SUGGEST},
        {&gBmpTbStelvane, &gBmpTbStelvaneDisabled, vmART_TB_STELVANE},
    };
    for (const Tool& t : tools) *t.bundle = art(t.id);
    // Conversion comes after every toolbar bundle is fetched and before the disabled ones are
    // made, so in the dark theme the disabled variants derive from the dark pictures.
    if (gInterfaceColorMode == 2) {
        // The maker's logo keeps its own colours.
        for (const Tool& t : tools)
            if (t.bundle != &gBmpTbStelvane) ConvertBundleForDarkTheme(*t.bundle);
    }
    // A bundle the provider could not fill gets an empty disabled bundle rather than being passed
    // to MakeDisabledBitmapBundle.
    for (const Tool& t : tools) *t.disabled = t.bundle->IsOk() ? MakeDisabledBitmapBundle(*t.bundle) : wxBitmapBundle();
}

// Returns references to the globals, so the pictures are empty until FillThemeBitmaps runs and the
// references stay valid for the whole run; position 0 or 5, for example, gives gBmpOvNo.
const wxBitmapBundle& OverlayPositionBitmap(int position) {
    // Our artwork draws "ovN" with the badge in corner N of the overlay positions.
    switch (position) {
    case 1: return gBmpOv1;
    case 2: return gBmpOv2;
    case 3: return gBmpOv3;
    case 4: return gBmpOv4;
    default: return gBmpOvNo;
    }
}

#pragma once
// The interface colours, the two shared interface fonts and the image bundles of menus, trees and
// the toolbar: program-wide globals that every window reads directly. The main window applies the
// theme and fills the fonts and bundles once, when it is built; the theme is fixed for the run.

#include <wx/bmpbndl.h>
#include <wx/colour.h>
#include <wx/font.h>

class wxSlider;
class wxWindow;

/// Theme colours; they hold their start values until ApplyThemeColours runs.
extern wxColour gColourBackground;  ///< toolbar, switch and dock background, pane captions
extern wxColour gColourFrame;       ///< sash edges, tree background, panels, switch and arrow buttons
extern wxColour gColourHighlight;   ///< toolbar hover and pressed fills, generation panel
extern wxColour gColourAccent;      ///< headings, message box, pane caption text
extern wxColour gColourText;        ///< switch labels, generation panel and tree text
extern wxColour gColourBorder;      ///< the middle of drawn sashes, the dock's sash colour

/// Option colours of the composition: "Options/ColorColorizeIcons", "Options/ColorColorizeOverlays"
/// and "Options/ColorColorizeBackground" (the generation and raster colours live with the
/// generation options).
extern wxColour gColourColorizeIcons;
extern wxColour gColourColorizeOverlays;
extern wxColour gColourColorizeBackground;

/// Interface fonts of dialogs and the colour picker; invalid until FillUiFonts.
extern wxFont gUiFontBold;
extern wxFont gUiFont;

/// Sets the six theme colours: mode 0 or 1 the light values, 2 the dark values; any other mode
/// leaves them as they are.
void ApplyThemeColours(int mode);

/// Draws a native slider in the theme's colours, whatever the desktop theme offers: the groove in
/// gColourBorder, its filled part in gColourAccent, the knob light (white) in the light theme and
/// gColourHighlight in the dark theme (gInterfaceColorMode 2), each knob with an edge that stands
/// out from the panel behind it. Call after ApplyThemeColours.
void ApplyThemeToSlider(wxSlider* slider);

/// Makes gUiFont and gUiFontBold (each only while it is not valid) from the window's font: the
/// interface face, a pixel height of ScaleByDpi(12), the bold one with weight 700.
void FillUiFonts(const wxWindow* window);

/// Fills the image bundles below through the art provider stack (the program's provider must be
/// on it); in the dark theme the toolbar bundles, except gBmpTbStelvane, become their dark
/// variants; the disabled bundles are made from the toolbar bundles after that.
void FillThemeBitmaps();

// Art-provider images of menus, context menus and the icon-set tree.
extern wxBitmapBundle gBmpNormalFile, gBmpStockIconsFile, gBmpStockIconsFileNew, gBmpStockIconsFileSel,
    gBmpStockIconsFileNewSel, gBmpCollectionFile, gBmpFileOpen, gBmpFileSave, gBmpEdit, gBmpDuplicate,
    gBmpCommandLine, gBmpCut, gBmpCopy, gBmpPaste, gBmpUndo, gBmpRedo, gBmpInformation, gBmpHelp, gBmpDelete,
    gBmpFolder, gBmpFolderNew, gBmpFolderSel, gBmpFolderNewSel, gBmpProperties, gBmpAddToCollectionMenu,
    gBmpGenerateIcons, gBmpGear, gBmpLocation, gBmpLanguage, gBmpOv1, gBmpOv2, gBmpOv3, gBmpOv4, gBmpOvNo,
    gBmpLinked, gBmpFind, gBmpUpdate, gBmpApplication;

/// The picture of an overlay position (1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right):
/// the badge drawn in that corner. Any other position gives the "no overlay" picture. Every
/// menu item and switch of an overlay position takes its picture from here.
const wxBitmapBundle& OverlayPositionBitmap(int position);

// Toolbar images and their disabled variants.
extern wxBitmapBundle gBmpTbNew, gBmpTbSave, gBmpTbOpen, gBmpTbCopy, gBmpTbPaste, gBmpTbCut, gBmpTbUndo,
    gBmpTbRedo, gBmpTbEdit, gBmpTbAdd, gBmpTbDuplicate, gBmpTbHelp, gBmpTbFind, gBmpTbUpdate, gBmpTbProperties,
    gBmpTbGenerateIcons, gBmpTbSuggest, gBmpTbStelvane;
extern wxBitmapBundle gBmpTbNewDisabled, gBmpTbSaveDisabled, gBmpTbOpenDisabled, gBmpTbCopyDisabled,
    gBmpTbPasteDisabled, gBmpTbCutDisabled, gBmpTbUndoDisabled, gBmpTbRedoDisabled, gBmpTbEditDisabled,
    gBmpTbAddDisabled, gBmpTbDuplicateDisabled, gBmpTbHelpDisabled, gBmpTbFindDisabled, gBmpTbUpdateDisabled,
    gBmpTbPropertiesDisabled, gBmpTbGenerateIconsDisabled, gBmpTbSuggestDisabled, gBmpTbStelvaneDisabled;

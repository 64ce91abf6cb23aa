#pragma once
// The copy and save commands for one composed icon, shared by the image pages of the icon
// property sheets (buttons 1006 to 1025) and the main window's forty copy and save commands
// (6056 to 6095): copy or save the icon's SVG code, its XAML code, or its bitmap at 1, 2 or 10
// times its size, for its large or its small image.
//
// Code goes to the clipboard as text and is flushed, so it stays there after the program ends;
// a bitmap goes as a bitmap data object (offered as image/png, alpha kept). Empty code, an icon
// whose image cannot be rendered and a clipboard that cannot be opened end a command without any
// effect or message.

#include "svg/IconCompositionSettings.h"

#include <wx/image.h>
#include <wx/string.h>

class VmIconCollectionView;
class wxWindow;

enum class IconFormat { Svg, Xaml, Bitmap };

/// What one command does.
struct CopySaveCommand {
    bool save = false;        ///< save to a file, else copy to the clipboard
    bool large = true;        ///< the large image, else the small one
    IconFormat format = IconFormat::Svg;
    int scale = 1;            ///< bitmap side = scale x icon size (1, 2 or 10)
    bool collectionItem = false;  ///< main window: the selected collection item, else the generated icon
};

/// The buttons of the image pages: 1006 to 1015 large, 1016 to 1025 small; in each ten the rows
/// SVG, XAML, 1:1, 2:1, 10:1, even ids copy and odd ids save. False for other ids.
bool SheetCopySaveCommand(int id, CopySaveCommand& command);
/// The main window's ids 6056 to 6095: bases 6056 copy, 6066 save (generated icon), 6076 copy,
/// 6086 save (collection item), each with five large formats then five small ones. False for
/// other ids.
bool MainCopySaveCommand(int id, CopySaveCommand& command);

/// One composed icon in one of its two sizes, as the commands need it.
struct IconImageSource {
    wxString iconPath;     ///< icon file of the version (empty: the version does not exist)
    wxString overlayPath;  ///< overlay file of the version, empty without overlay
    IconCompositionSettings settings;
    int size = 0;          ///< icon size of the version in pixels
    wxString svgCode;
    wxString xamlCode;
    wxString fileName;     ///< the name the save dialogs propose
};

/// The icon rendered at scale x size pixels; an invalid image when there is no icon path, no
/// size, or the side would exceed 16384 pixels.
wxImage RenderIconBitmap(const IconImageSource& source, int scale);

/// Puts the text on the clipboard and flushes it; false (clipboard unchanged) for empty text or
/// a clipboard that cannot be opened.
bool CopyTextToClipboard(const wxString& text);
/// Puts the image on the clipboard as a bitmap; false for an invalid image or a clipboard that
/// cannot be opened (then unchanged).
bool CopyImageToClipboard(const wxImage& image);

/// Runs the command on the source; true when something was copied or saved.
bool RunCopySaveCommand(const CopySaveCommand& command, const IconImageSource& source, wxWindow* parent);

/// The generated icon (the combination the generation pane shows, with the pane's composition)
/// for the command: the code of its format, or its icon and overlay files with the icon's nominal
/// width as size; the save name is MakeExportFileName of icon and overlay. False without a
/// selected icon.
bool GatherGeneratedIconSource(const CopySaveCommand& command, IconImageSource& source);
/// The single selected item of the view, composed with its own settings; the save name is its
/// display name. False without a view or unless exactly one item is selected.
bool GatherCollectionItemSource(VmIconCollectionView* view, const CopySaveCommand& command, IconImageSource& source);

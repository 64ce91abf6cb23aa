/*
 * Loads, locates and saves the program's settings through a wxConfigBase. OptionTable binds each
 * configuration key to a global and a default. LoadOptions first applies the default and then any
 * stored value, while WriteOptionNow and WriteOptionsAtExit copy the globals back. The exit write
 * follows ExitWriteOrder, which adds the editor paths that LocateExternalTools finds.
 * SetUpProgramFolders derives the folder globals, creates any that are missing and records several
 * of them in the configuration. Colours pass through the configuration as one packed integer;
 * recent colours are written as CSS strings.
 */
#include "Options.h"

#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "library/ColourPalettes.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "controls/ThemeColours.h"
#include "utilities/Globals.h"
#include "UpdateDownload.h"
#include "UpdateState.h"

#include <wx/confbase.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>

namespace {

/// Keys that are never written back: the proxy password stays out of the configuration file.
constexpr const char* kProxyPasswordKey = "Options/ProxyAuthenticationPassword";

// atExit defaults to true, and only the password, auto-update and server rows pass false.
OptionEntry Row(const char* key, OptionGlobal global, OptionDefault value, bool atExit = true) {
    return OptionEntry{key, global, std::move(value), atExit};
}

// An empty path counts as missing without asking the file system.
bool FileExists(const wxString& path) { return !path.empty() && wxFileName::FileExists(path); }

bool EnsureFolder(const wxString& path) {
    // Mkdir runs only when the folder is absent; wxPATH_MKDIR_FULL also creates any missing
    // parents, and the result is true when the folder exists afterwards.
    return wxFileName::DirExists(path) || wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL);
}

wxString WithSeparator(const wxString& path) {
    // Adds one separator only when the last character is not already one. An empty path becomes
    // the separator alone.
    return (!path.empty() && path.Last() == platform::kPathSeparator) ? path : path + platform::kPathSeparator;
}

// When a key is absent the global is left as it was, so the value set just before by ApplyDefault
// survives. Colours and ints are read as long and converted; any other type is read as is.
void ReadInto(wxConfigBase& config, const OptionEntry& entry) {
    std::visit(
        [&](auto* global) {
            using T = std::remove_pointer_t<decltype(global)>;
            if constexpr (std::is_same_v<T, wxColour>) {
                long stored = 0;
                if (config.Read(entry.key, &stored)) *global = ColourFromStoredInt(stored);
            } else if constexpr (std::is_same_v<T, int>) {
                long stored = 0;
                if (config.Read(entry.key, &stored)) *global = int(stored);
            } else {
                T stored{};
                if (config.Read(entry.key, &stored)) *global = stored;
            }
        },
        entry.global);
}

/// Writes the value into the user's file even when the machine-wide file holds the same value
/// (the store would otherwise see no change and leave the user's file without the key).
template <typename T>
void WriteForUser(wxConfigBase& config, const wxString& key, const T& value) {
    // Passing false to DeleteEntry keeps the group even when this was its last entry.
    if (config.HasEntry(key)) config.DeleteEntry(key, false);
    config.Write(key, value);
}

void WriteFrom(wxConfigBase& config, const OptionEntry& entry) {
    std::visit(
        [&](auto* global) {
            using T = std::remove_pointer_t<decltype(global)>;
            // The write is typed to match ReadInto: colours as the packed long, ints widened to
            // long, and the other types unchanged.
            if constexpr (std::is_same_v<T, wxColour>)
                WriteForUser(config, entry.key, ColourToStoredInt(*global));
            else if constexpr (std::is_same_v<T, int>)
                WriteForUser(config, entry.key, long(*global));
            else
                WriteForUser(config, entry.key, *global);
        },
        entry.global);
}

void ApplyDefault(const OptionEntry& entry) {
    // A monostate default leaves the global's current value in place. A default whose type differs
    // from the global's is also ignored, because get_if then returns null.
    if (std::holds_alternative<std::monostate>(entry.defaultValue)) return;
    std::visit(
        [&](auto* global) {
            using T = std::remove_pointer_t<decltype(global)>;
            if (const T* value = std::get_if<T>(&entry.defaultValue)) *global = *value;
        },
        entry.global);
}

/// One editor: the stored path when it names a file, else what its locator finds.
void LocateEditor(wxConfigBase& config, const char* key, const char* name, bool (*find)(wxString&),
                  wxString& path, bool& available) {
    // The path is cleared first so nothing from an earlier call remains.
    path.clear();
    config.Read(key, &path);
    // The locator runs only when the stored value is empty or does not name an existing file.
    if (!FileExists(path)) find(path);
    // Availability means only that a path is left after the lookup. Each found editor is added to
    // the two lists at the same index, in the order of the calls.
    available = !path.empty();
    if (available) {
        gEditorNames.push_back(name);
        gEditorPaths.push_back(path);
    }
}

}  // namespace

const std::vector<OptionEntry>& OptionTable() {
    // Built once on first call. LoadOptions reads these rows in this order, while
    // WriteOptionsAtExit goes by ExitWriteOrder instead.
    static const std::vector<OptionEntry> table = {
        Row("Options/ApplicationLanguage", &gApplicationLanguage, 177),
        Row("Options/ShowInfoEndOfGeneration", &gShowInfoEndOfGeneration, true),
        Row("Options/ApplyOverlaysWithoutMasks", &gApplyOverlaysWithoutMasks, true),
        Row("Options/CreateTransparentAreasWhenColorizing", &gCreateTransparentAreasWhenColorizing, true),
        Row("Options/UseVelmoraColorPicker", &gUseVelmoraColorPicker, true),
        Row("Options/IconFormatSeparatorChar", &gIconFormatSeparatorChar, wxString("@")),
        Row("Options/ShowDialogEditOriginalIconCopy", &gShowDialogEditOriginalIconCopy, true),
        Row("Options/InterfaceColorRequestedMode", &gInterfaceColorRequestedMode, 0),
        Row("Options/ProxyWithAuthentication", &gProxyWithAuthentication, false),
        Row("Options/ProxyAuthenticationUsername", &gProxyAuthenticationUsername, wxString()),
        Row(kProxyPasswordKey, &gProxyAuthenticationPassword, wxString(), false),
        Row("Options/ShowGenerationPanelGrid", &gShowGenerationPanelGrid, true),
        Row("Options/ShowGenerationPanelAnchorPoints", &gShowGenerationPanelAnchorPoints, false),
        Row("Options/ShowGenerationPanelControlPoints", &gShowGenerationPanelControlPoints, false),
        Row("Options/gGenerationPaneOverlayPos", &gGenerationPaneOverlayPos, 4),
        Row("Options/IconDisplaySize", &gIconDisplaySize, 72),
        Row("Options/UpdateAutoApplication", &gUpdateAutoApplication, true, false),
        Row("Options/UpdateAutoStockIcons", &gUpdateAutoStockIcons, true, false),
        Row("Options/UpdateServer", &gUpdateServer, wxString(kDefaultUpdateServer), false),
        Row("Options/UseImageCache", &gUseImageCache, true),
        Row("Options/ImageCacheSpace", &gImageCacheSpace, 250),
        Row("Options/IconPanelDarkMode", &gIconPanelDarkMode, false),
        Row("Options/IconPanelFilled", &gIconPanelFilled, false),
        Row("Options/IconPanelBackground", &gIconPanelBackground, false),
        Row("Options/ColorizeIcons", &gColorizeIcons, std::monostate{}),
        Row("Options/ColorColorizeIcons", &gColourColorizeIcons, wxColour(60, 60, 60)),
        Row("Options/ColorizeIconsLinked", &gColorizeIconsLinked, std::monostate{}),
        Row("Options/ColorizeOverlays", &gColorizeOverlays, std::monostate{}),
        Row("Options/ColorColorizeOverlays", &gColourColorizeOverlays, wxColour(60, 60, 60)),
        Row("Options/ColorizeBackground", &gColorizeBackground, std::monostate{}),
        Row("Options/ColorColorizeBackground", &gColourColorizeBackground, wxColour(255, 255, 255)),
        Row("Options/OpacityIcons", &gOpacityIcons, 255),
    };
    return table;
}

const std::vector<const char*>& ExitWriteOrder() {
    // The atExit flag is not read on exit; this list alone decides what is written then. Its last
    // six keys are not table rows and are matched against the tool paths in WriteOptionsAtExit.
    static const std::vector<const char*> order = {
        "Options/ApplicationLanguage", "Options/ShowInfoEndOfGeneration",
        "Options/CreateTransparentAreasWhenColorizing", "Options/UseVelmoraColorPicker",
        "Options/ApplyOverlaysWithoutMasks", "Options/IconFormatSeparatorChar",
        "Options/ShowDialogEditOriginalIconCopy", "Options/InterfaceColorRequestedMode",
        "Options/ProxyWithAuthentication", "Options/ProxyAuthenticationUsername", "Options/UseImageCache",
        "Options/ImageCacheSpace", "Options/IconPanelFilled", "Options/IconPanelBackground",
        "Options/IconPanelDarkMode", "Options/ShowGenerationPanelGrid", "Options/ShowGenerationPanelAnchorPoints",
        "Options/ShowGenerationPanelControlPoints", "Options/gGenerationPaneOverlayPos", "Options/IconDisplaySize",
        "Options/ColorizeIcons", "Options/ColorColorizeIcons", "Options/ColorizeIconsLinked",
        "Options/ColorizeOverlays", "Options/ColorColorizeOverlays", "Options/ColorizeBackground",
        "Options/ColorColorizeBackground", "Options/OpacityIcons",
        // the tool paths
        "Options/VectorEditorPathnameNew", "Options/IllustratorExePathname", "Options/StelvaneExePathname",
        "Options/AffinityExePathname", "Options/InkscapeExePathname", "Options/FontForgeExePathname"};
    return order;
}

long ColourToStoredInt(const wxColour& colour) {
    // An invalid colour is stored as 0.
    if (!colour.IsOk()) return 0;
    // Red takes the low byte, green the next and blue the third. For example, 10, 20, 30 gives 10
    // + 5120 + 1966080 = 1971210.
    return long(colour.Red()) + long(colour.Green()) * 256 + long(colour.Blue()) * 65536;
}

wxColour ColourFromStoredInt(long value) {
    // The reverse of ColourToStoredInt: 1971210 yields 10, 20, 30 again. Bits above the third byte
    // are dropped.
    return wxColour((unsigned char)(value & 0xFF), (unsigned char)((value >> 8) & 0xFF),
                    (unsigned char)((value >> 16) & 0xFF));
}

void LoadOptions(wxConfigBase& config) {
    for (const OptionEntry& entry : OptionTable()) {
        ApplyDefault(entry);
        // The cache check flag is cleared when the image cache row is reached, before that row's
        // stored value is read.
        if (entry.global == OptionGlobal(&gUseImageCache)) gCacheCheckRequested = false;
        ReadInto(config, entry);
    }
}

void LocateExternalTools(wxConfigBase& config) {
    gEditorNames.clear();
    gEditorPaths.clear();
    LocateEditor(config, "Options/StelvaneExePathname", "Velmora Stelvane", FindStelvane, gStelvaneExePathname,
                 gStelvaneAvailable);
    LocateEditor(config, "Options/IllustratorExePathname", "Adobe Illustrator", FindIllustrator,
                 gIllustratorExePathname, gIllustratorAvailable);
    LocateEditor(config, "Options/AffinityExePathname", "Affinity Designer", FindAffinityDesigner,
                 gAffinityExePathname, gAffinityAvailable);
    LocateEditor(config, "Options/InkscapeExePathname", "Inkscape", FindInkscape, gInkscapeExePathname,
                 gInkscapeAvailable);
    if (gInkscapeAvailable) gInkscapeNewCommandLine = true;

    gVectorEditorPathnameNew.clear();
    config.Read("Options/VectorEditorPathnameNew", &gVectorEditorPathnameNew);
    // With no stored value, the first non-empty path, taken in the order stated here, becomes the
    // path for new drawings; if all four are empty it stays empty.
    if (gVectorEditorPathnameNew.empty()) {
        for (const wxString* path :
             {&gStelvaneExePathname, &gIllustratorExePathname, &gAffinityExePathname, &gInkscapeExePathname}) {
            if (!path->empty()) {
                gVectorEditorPathnameNew = *path;
                break;
            }
        }
    }

    gFontForgeExePathname.clear();
    config.Read("Options/FontForgeExePathname", &gFontForgeExePathname);
    // A stored path that no longer names a file is replaced by whatever FindFontForge returns,
    // which may be empty.
    if (!FileExists(gFontForgeExePathname)) gFontForgeExePathname = FindFontForge();
    gFontForgeAvailable = !gFontForgeExePathname.empty();
}

void SetUpProgramFolders(wxConfigBase& config) {
    const wxString documents = platform::DocumentsFolder();
    // The folder bears its name in the interface language; one made under the English name (by a
    // start in English) stays in use, with the collections in it.
    static const char* const kCollections = wxTRANSLATE("Quillora Collections");
    const wxString english = platform::JoinPath(documents, kCollections);
    // When the translation equals the English name, both paths are the same folder.
    const wxString named = platform::JoinPath(documents, wxGetTranslation(kCollections));
    gCollectionsFolder =
        WithSeparator(!wxFileName::DirExists(named) && wxFileName::DirExists(english) ? english : named);
    // The folder is created if missing; the result is not checked, so later code may meet a folder
    // that could not be made.
    EnsureFolder(gCollectionsFolder);

    gCurrentOpenSaveDir.clear();
    config.Read("Folders/CurrentOpenSaveDir", &gCurrentOpenSaveDir);
    // With nothing stored, open and save dialogs start in the collections folder.
    if (gCurrentOpenSaveDir.empty()) gCurrentOpenSaveDir = gCollectionsFolder;

    // The image cache's parent holds what can be rebuilt; the user data folder what cannot.
    gImageCacheFolder = platform::ImageCacheFolder();
    // GetPath without a separator drops any file-name part, and BeforeLast drops the last folder.
    // For a folder path ending in a separator, such as a/b/c/, GetPath gives a/b/c and BeforeLast
    // gives a/b. With no '/' left, the result is empty and becomes the separator alone.
    gLocalDataFolder = WithSeparator(wxFileName(gImageCacheFolder).GetPath(wxPATH_NO_SEPARATOR).BeforeLast('/'));
    EnsureFolder(gLocalDataFolder);
    gUserDataFolder = platform::UserDataFolder();
    EnsureFolder(gUserDataFolder);
    gColorPalettesFolder = gUserDataFolder + "Color Palettes";
    EnsureFolder(gColorPalettesFolder);
    // Only now is the local data folder known: a left-over update download goes, nothing else.
    RemoveLeftoverUpdateDownload(gLocalDataFolder);
    EnsureFolder(gImageCacheFolder);
    // The cache folder is recorded on every start, whatever was stored before.
    config.Write("Folders/ImageCache", gImageCacheFolder);
    if (!gProgramFolder.empty()) gProgramFolder = WithSeparator(gProgramFolder);

    wxString stock;
    config.Read("Folders/StockIconsRootPathname", &stock);
    // On first use the default root is written to the configuration and created. A stored root is
    // converted by FromStoredPath and is not created here.
    if (stock.empty()) {
        gStockIconsRoot = gUserDataFolder + "Stock Icons";
        config.Write("Folders/StockIconsRootPathname", gStockIconsRoot);
        EnsureFolder(gStockIconsRoot);
    } else {
        gStockIconsRoot = platform::FromStoredPath(stock);
    }
    wxString custom;
    config.Read("Folders/CustomIconsRootPathname", &custom);
    // The same rule as for the stock root, with the default placed in an Icons folder under the
    // documents folder.
    if (custom.empty()) {
        gCustomIconsRoot = platform::JoinPath(documents, "Icons");
        config.Write("Folders/CustomIconsRootPathname", gCustomIconsRoot);
        EnsureFolder(gCustomIconsRoot);
    } else {
        gCustomIconsRoot = platform::FromStoredPath(custom);
    }
    // Flush makes the folder keys written above reach the file now rather than at exit.
    config.Flush();
}

void ReadRecentColours(wxConfigBase& config) {
    // The list keeps at most 44 colours; a larger stored count reads no further.
    const long count = std::min(config.Read("Persistent_Options/RecentColors/Count", 0L), long(kMaxRecentColours));
    // Entries are numbered from 1. A missing key still adds an invalid colour, so the later
    // entries keep their positions. A zero or negative count reads nothing.
    for (long i = 1; i <= count; ++i) {
        wxColour colour;
        wxString text;
        if (config.Read(wxString::Format("Persistent_Options/RecentColors/Color%ld", i), &text)) colour.Set(text);
        gRecentColors.push_back(colour);
    }
}

bool WriteOptionNow(wxConfigBase& config, const char* key) {
    const auto& table = OptionTable();
    const wxString name(key);
    auto row = std::find_if(table.begin(), table.end(), [&](const OptionEntry& e) { return name == e.key; });
    // Returns false for any key that is not a table row, the tool-path keys included; nothing is
    // written then.
    if (row == table.end()) return false;
    WriteFrom(config, *row);
    config.Flush();
    return true;
}

void WriteOptionsAtExit(wxConfigBase& config) {
    const auto& table = OptionTable();
    for (const char* key : ExitWriteOrder()) {
        const wxString name(key);
        auto row = std::find_if(table.begin(), table.end(), [&](const OptionEntry& e) { return name == e.key; });
        // Table rows are written through WriteFrom; other keys fall through to the tool-path list.
        if (row != table.end()) {
            WriteFrom(config, *row);
            continue;
        }
        const std::pair<const char*, const wxString*> tools[] = {
            {"Options/VectorEditorPathnameNew", &gVectorEditorPathnameNew},
            {"Options/IllustratorExePathname", &gIllustratorExePathname},
            {"Options/StelvaneExePathname", &gStelvaneExePathname},
            {"Options/AffinityExePathname", &gAffinityExePathname},
            {"Options/InkscapeExePathname", &gInkscapeExePathname},
            {"Options/FontForgeExePathname", &gFontForgeExePathname}};
        // A key that matches neither a row nor a tool path is skipped without a write.
        for (const auto& [toolKey, path] : tools)
            if (name == toolKey) WriteForUser(config, name, *path);
    }
    // A password found from an earlier version does not stay in the file.
    if (config.HasEntry(kProxyPasswordKey)) config.DeleteEntry(kProxyPasswordKey);

    WriteForUser(config, "Folders/CurrentOpenSaveDir", gCurrentOpenSaveDir);
    WriteForUser(config, "Folders/StockIconsRootPathname", gStockIconsRoot);
    WriteForUser(config, "Folders/CustomIconsRootPathname", gCustomIconsRoot);

    // The count is written first, and entries are numbered from 1 to match ReadRecentColours. An
    // invalid colour is stored as an empty string.
    WriteForUser(config, "Persistent_Options/RecentColors/Count", long(gRecentColors.size()));
    for (size_t i = 0; i < gRecentColors.size(); ++i) {
        const wxColour& colour = gRecentColors[i];
        WriteForUser(config, wxString::Format("Persistent_Options/RecentColors/Color%zu", i + 1),
                     colour.IsOk() ? colour.GetAsString(wxC2S_CSS_SYNTAX) : wxString());
    }
    // One flush at the end commits every key written above.
    config.Flush();
}

#include "generation/WorkList.h"

#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "generation/IconFontStep.h"
#include "generation/OutputFiles.h"
#include "library/IconCollection.h"
#include "platform/Paths.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconPaths.h"
#include "utilities/IconSetInfo.h"

#include <map>
#include <string>
#include <unordered_set>

bool gGenerationRunning = false;

namespace {

/// The names of a list being built, each kept apart by the file name the writers make of it
/// (SanitizeFileName, compared without regard to case): a name whose file name an earlier item's
/// has is given "_2", "_3" ... until its file name is free. The number always survives the
/// cleaning: where the cut would take it, the cleaned name is cut shorter before it.
class UniqueNames {
public:
    wxString Make(const wxString& name) {
        const wxString written = SanitizeFileName(name);
        if (m_taken.insert(Key(written)).second) return name;
        for (int n = 2;; ++n) {
            const wxString number = wxString::Format("_%d", n);
            wxString result = name + number;
            if (SanitizeFileName(result) != written + number)
                result = CutToUtf8Bytes(written, kMaxCleanNameBytes - number.length()) + number;
            if (m_taken.insert(Key(SanitizeFileName(result))).second) return result;
        }
    }

private:
    static std::string Key(const wxString& written) { return written.Lower().utf8_string(); }
    std::unordered_set<std::string> m_taken;
};

/// Adds the item to the list under a unique name, noting the name it was asked for when that
/// one was taken.
void AddItem(GenerationItemList& list, UniqueNames& names, std::unique_ptr<GenerationItem> item) {
    const wxString unique = names.Make(item->name);
    if (unique != item->name) {
        item->renamedFrom = item->name;
        item->name = unique;
    }
    list.push_back(std::move(item));
}

}  // namespace

void ApplyRunColourOptions(IconCompositionSettings& settings, const wxString& largeIconPath) {
    if (!gGenerationRunning) return;
    if (gSaveAsMonochromeIcons) {
        settings.colorize = true;
        settings.colorizeColor = gColourMonochromeIcons;
        settings.colorizeOverlay = gSaveAsMonochromeColorizeOverlays;
        settings.overlayColor = gColourMonochromeOverlays;
    }
    if (gDarkModeIcons) {
        settings.darkMode = 1;
        IconSetInfo info;
        info.LoadInfoForIconFile(largeIconPath);
        CopyColorList(settings.darkModeFromColors, info.DarkModeFromColors);
        CopyColorList(settings.darkModeToColors, info.DarkModeToColors);
    }
}

wxString MakeUniqueItemName(const GenerationItemList& list, const wxString& name) {
    UniqueNames names;
    for (const auto& item : list)
        if (item) names.Make(item->name);
    return names.Make(name);
}

bool BuildGenerationItemsFromSelection(const SelectionFiles& selection, const IconCompositionSettings& settings,
                                       GenerationItemList& list) {
    ClearGenerationItemList(list);
    if (selection.icons.empty()) return false;
    const bool smallIcons = !selection.iconsSmall.empty();
    UniqueNames names;
    for (size_t i = 0; i < selection.icons.size(); ++i) {
        const wxString& icon = selection.icons[i];
        const wxString iconSmall = smallIcons && i < selection.iconsSmall.size() ? selection.iconsSmall[i] : wxString();
        const wxString iconName = FileNamePart(WithoutOverlayVariantMarker(icon));
        auto add = [&](const wxString& name, const wxString& overlay, const wxString& overlaySmall) {
            IconCompositionSettings own = settings;
            own.lineStroke = GetIconLineStroke(icon, own.lineStroke);
            ApplyRunColourOptions(own, icon);
            // Two selected icons of one name (from different sets) must not overwrite each other.
            AddItem(list, names, std::make_unique<GenerationItem>(name, icon, overlay, iconSmall, overlaySmall, own));
        };
        if (selection.overlays.empty()) {
            add(iconName, wxString(), wxString());
            continue;
        }
        for (size_t j = 0; j < selection.overlays.size(); ++j) {
            const wxString& overlay = selection.overlays[j];
            const wxString overlaySmall =
                smallIcons && j < selection.overlaysSmall.size() ? selection.overlaysSmall[j] : wxString();
            add(iconName + "-" + FileNamePart(WithoutOverlayVariantMarker(overlay)), overlay, overlaySmall);
        }
    }
    return true;
}

namespace {

/// Names a collection item for the caller when its pass through the loop added nothing to the
/// list (every way of skipping it ends the pass).
class SkipWitness {
public:
    SkipWitness(const CollectionItem& item, const GenerationItemList& list, std::vector<wxString>* missing)
        : m_item(item), m_list(list), m_size(list.size()), m_missing(missing) {}
    ~SkipWitness() {
        if (!m_missing || m_list.size() != m_size) return;
        wxString where = m_item.family + "/" + m_item.set + "/" + m_item.iconFile;
        if (!m_item.overlayName.empty()) where += " + " + m_item.overlayName;
        m_missing->push_back(wxString::Format("\"%s\" (%s)", m_item.name, where));
    }
    SkipWitness(const SkipWitness&) = delete;
    SkipWitness& operator=(const SkipWitness&) = delete;

private:
    const CollectionItem& m_item;
    const GenerationItemList& m_list;
    size_t m_size;
    std::vector<wxString>* m_missing;
};

}  // namespace

size_t BuildGenerationItemsFromCollection(const IconCollection& collection, GenerationItemList& list,
                                          std::vector<wxString>* missing) {
    ClearGenerationItemList(list);
    size_t skipped = 0;
    const size_t count = collection.GetCount();
    UniqueNames names;
    // Every item of a set looks up the same folders: each is read at most once per list.
    platform::FolderIndex folders;
    std::map<wxString, wxString> overlaysOfFamily;
    const auto existingChild = [&](const wxString& folder, const wxString& name) {
        const wxString child = folders.FindChild(folder, name);
        return DirExists(child) ? child : wxString();
    };
    for (size_t i = 0; i < count; ++i) {
        const CollectionItem& item = collection.GetItem(i);
        const SkipWitness witness(item, list, missing);
        if (!item.HasValidNames() || gStockIconsRoot.empty()) {
            ++skipped;
            continue;
        }
        // Icons of the user's own live below the custom root; overlays in their family's folder,
        // below the custom root only for a family of one's own.
        const bool custom = item.customIcon && !gCustomIconsRoot.empty();
        const wxString familyFolder = folders.FindChild(gStockIconsRoot, item.family);
        const wxString setFolder =
            folders.FindChild(custom ? folders.FindChild(gCustomIconsRoot, item.family) : familyFolder, item.set);
        auto known = overlaysOfFamily.find(item.family);
        if (known == overlaysOfFamily.end())
            known = overlaysOfFamily
                        .emplace(item.family, FamilyOverlaysFolder(item.family, gStockIconsRoot, gCustomIconsRoot))
                        .first;
        const wxString& overlaysFolder = known->second;
        wxString largeFolder, overlayFolder;
        if (const wxString large = existingChild(setFolder, "large"); !large.empty()) {
            largeFolder = large;
            overlayFolder = existingChild(overlaysFolder, "large");
        } else if (DirExists(setFolder)) {
            largeFolder = setFolder;
            // A set without size folders takes the overlays' "large" folder where there is one, as
            // the preview does (GetOverlayFilePath): a family of one's own beside a copy of the
            // sample overlays has them there.
            overlayFolder = existingChild(overlaysFolder, "large");
            if (overlayFolder.empty()) overlayFolder = DirExists(overlaysFolder) ? overlaysFolder : wxString();
        }
        if (largeFolder.empty() || (overlayFolder.empty() && (!custom || !item.overlayName.empty()))) {
            ++skipped;
            continue;
        }
        wxString smallFolder, smallOverlayFolder;
        if (const wxString small = existingChild(setFolder, "small"); !small.empty()) {
            smallFolder = small;
            smallOverlayFolder = existingChild(overlaysFolder, "small");
            if (smallOverlayFolder.empty() && (!custom || !item.overlayName.empty())) {
                ++skipped;
                continue;
            }
        }

        wxString largeIcon = folders.FindChild(largeFolder, item.iconFile);
        wxString smallIcon = smallFolder.empty() ? wxString() : folders.FindChild(smallFolder, item.iconFile);
        wxString largeOverlay, smallOverlay;
        if (!item.overlayName.empty()) {
            largeOverlay = platform::JoinPath(overlayFolder, item.overlayName);
            SetOverlayPositionSuffix(largeOverlay, item.overlayPosition);
            if (!smallFolder.empty()) {
                smallOverlay = platform::JoinPath(smallOverlayFolder, item.overlayName);
                SetOverlayPositionSuffix(smallOverlay, item.overlayPosition);
            }
        }
        // A named overlay that is not there skips the item as a missing icon does: the item's
        // files without it would pass for the item's.
        if (!item.overlayName.empty() &&
            (!FileExists(largeOverlay) || (!smallOverlay.empty() && !FileExists(smallOverlay)))) {
            ++skipped;
            continue;
        }
        if (!FileExists(largeIcon) && custom) {
            ++skipped;
            continue;
        }
        if (!FileExists(largeIcon)) {
            // An icon of the user's own: the same place below the custom icon root.
            largeIcon = ReplacePathRoot(largeIcon, gStockIconsRoot, gCustomIconsRoot);
            if (gCustomIconsRoot.empty() || !FileExists(largeIcon)) {
                ++skipped;
                continue;
            }
            if (!smallIcon.empty()) {
                smallIcon = ReplacePathRoot(smallIcon, gStockIconsRoot, gCustomIconsRoot);
                if (!FileExists(smallIcon)) {
                    ++skipped;
                    continue;
                }
            }
        }

        IconCompositionSettings settings;
        item.GetCompositionSettings(settings);
        // The stored line stroke counts only where the icon's set has an adjustable stroke (older
        // collections stored one for every item).
        settings.lineStroke = GetIconLineStroke(largeIcon, settings.lineStroke);
        ApplyRunColourOptions(settings, largeIcon);
        AddItem(list, names,
                std::make_unique<GenerationItem>(item.name, largeIcon, largeOverlay, smallIcon, smallOverlay, settings));
    }
    return skipped;
}

FormatStepSet MakeGenerationSteps(bool openDemoPage) {
    FormatStepSet steps = MakeStandardFormatSteps();
    AddExternalProgramSteps(steps, openDemoPage);
    return steps;
}

int CountGenerationSteps() { return CountFormatSteps(MakeGenerationSteps(false)); }

size_t CountGenerationProgress(size_t itemCount) { return itemCount * size_t(CountGenerationSteps()); }

#pragma once
// Work lists of the sample family, a display-free observer and option resets shared by the
// generation tests.

#include "generation/FormatSteps.h"
#include "generation/GenerationItem.h"
#include "generation/GenerationOptions.h"
#include "generation/RasterSizes.h"
#include "TestSupport.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fixtures {

inline wxString SampleFamily() {
    return wxString::FromUTF8((testsupport::SampleStockRoot() / "Quill Basics").string());
}

inline std::vector<wxString> SampleIconNames() {
    std::vector<wxString> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(SampleFamily().utf8_string()) / "Line" / "large")) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 5 && name.ends_with(".vmvi") && !name.ends_with(".o.vmvi"))
            names.push_back(wxString::FromUTF8(name.substr(0, name.size() - 5)));
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline const std::vector<wxString>& SampleOverlayNames() {
    static const std::vector<wxString> names = {"check", "cross", "minus", "plus", "star", "warning"};
    return names;
}

/// Every icon of the set once; icon i carries overlay i mod 7 (0 none) at corner i mod 4 + 1.
/// Items are named like the selection builder names them (icon, or icon-overlay).
inline GenerationItemList SampleItems(size_t limit = 1000, bool small = true) {
    GenerationItemList list;
    const wxString family = SampleFamily();
    const std::vector<wxString> icons = SampleIconNames();
    for (size_t i = 0; i < icons.size() && list.size() < limit; ++i) {
        IconCompositionSettings settings;
        wxString overlayLarge, overlaySmall, name = icons[i];
        const size_t k = i % (SampleOverlayNames().size() + 1);
        if (k > 0) {
            const wxString overlay = SampleOverlayNames()[k - 1];
            settings.overlayPosition = int(i % 4) + 1;
            settings.overlayOffset = int(i % 2);
            overlayLarge = family + "/Overlays/large/" + overlay + ".vmvi";
            overlaySmall = small ? family + "/Overlays/small/" + overlay + ".vmvi" : wxString();
            name += "-" + overlay;
        }
        list.push_back(std::make_unique<GenerationItem>(name, family + "/Line/large/" + icons[i] + ".vmvi",
                                                        overlayLarge,
                                                        small ? family + "/Line/small/" + icons[i] + ".vmvi" : "",
                                                        overlaySmall, settings));
    }
    return list;
}

/// The toolkit's image handlers, added once.
inline void EnsureImageHandlers() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
}

/// Every generation option off (as at start-up), sub-folders on.
inline void ResetOptions() {
    gVectorSvgIcons = gVectorXamlIcons = gVectorXamlDictionary = gVectorXamlGeometry = false;
    gVectorPsIcons = gVectorEpsIcons = gVectorPdfIcons = gVectorFontIcons = false;
    gBitmapPngIcons = gBitmapBmpIcons = gBitmapBmp24Icons = gBitmapJpgIcons = gBitmapIcoIcons = gBitmapIcnsIcons = false;
    for (int i = 0; i < kBitmapScaleCount; ++i) *ScaleFlag(i) = false;
    for (int i = 0; i < kFixedBitmapSizeCount; ++i) *FixedSizeFlag(i) = false;
    gBitmapCustom = false;
    gBitmapCustomSizes.clear();
    gBitmapCreateSubdirs = true;
    gBitmapHotAndDisabled = false;
    gSaveAsImageStrips = false;
}

/// Records progress; presses Cancel at the given update and answers the question as scripted.
class TestObserver : public GenerationObserver {
public:
    void Announce(int value, const wxString& message) override {
        announcements.push_back(message.AfterLast('\n'));
        lastValue = value;
    }
    bool Update(int value, const wxString&) override {
        ++updates;
        lastValue = value;
        if (onUpdate) onUpdate(updates);
        return updates != cancelAtUpdate && updates != cancelAtUpdate2;
    }
    bool ConfirmCancel() override {
        ++questions;
        return confirm.empty() ? true : [this] {
            const bool answer = confirm.front();
            confirm.erase(confirm.begin());
            return answer;
        }();
    }
    void Finished(const GenerationReport& report) override { finished = report; }

    std::vector<wxString> announcements;
    int updates = 0, questions = 0, lastValue = -1;
    int cancelAtUpdate = -1, cancelAtUpdate2 = -1;
    std::vector<bool> confirm;
    std::function<void(int)> onUpdate;
    GenerationReport finished;
};

/// Cancels a run the way the progress dialog does: Cancel is pressed once, either at the update
/// after the `cancelAtItem`-th item or, when that is 0, at the first update that shows the
/// program at work once its stand-in runs (its pid file has an entry); the question is answered
/// Yes, and every update afterwards reports the pressed button again. Every update's message is
/// kept.
class CancellingObserver : public GenerationObserver {
public:
    CancellingObserver(wxString program, std::filesystem::path pidFile, int cancelAtItem = 0)
        : m_program(std::move(program)), m_pidFile(std::move(pidFile)), m_cancelAtItem(cancelAtItem) {}
    void Announce(int, const wxString&) override {}
    bool Update(int, const wxString& message) override {
        messages.push_back(message.AfterLast('\n'));
        if (pressed) return false;
        const bool due = m_cancelAtItem > 0 ? int(messages.size()) == m_cancelAtItem
                                            : ShowsProgramAtWork(messages.back()) &&
                                                  !testsupport::StandInPids(m_pidFile).empty();
        if (!due) return true;
        pressed = true;
        pressedAt = std::chrono::steady_clock::now();
        return false;
    }
    bool ConfirmCancel() override {
        ++questions;
        return true;
    }
    /// True for a message telling how far the program's runs are.
    bool ShowsProgramAtWork(const wxString& message) const { return message.Contains("(" + m_program + ": "); }
    /// Seconds since Cancel was pressed.
    double SecondsSincePressed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - pressedAt).count();
    }

    std::vector<wxString> messages;
    bool pressed = false;
    int questions = 0;
    std::chrono::steady_clock::time_point pressedAt;

private:
    wxString m_program;
    std::filesystem::path m_pidFile;
    int m_cancelAtItem;
};

/// Every file below the folder, as paths relative to it.
inline std::set<std::string> FileTree(const std::filesystem::path& root) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), root).string());
    return files;
}

}  // namespace fixtures

// The main window's commands on the icon files of the icons view: editable copies of icons,
// renaming and deleting the user's own icons, showing their folder, and opening icons in an
// external vector editor. Stock icons (".vmvi" below the stock root) are never changed; their
// editable copies go to the same place below the custom icons root as SVG files.
#include "MainFrame.h"

#include "EditableIcons.h"
#include "controls/MessageBox.h"
#include "dialogs/EditWithStelvaneDialog.h"
#include "generation/ExternalPrograms.h"
#include "library/BrowsingViews.h"
#include "library/IconSetLists.h"
#include "library/IconSetTree.h"
#include "platform/Process.h"
#include "utilities/CommandIds.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"
#include "utilities/TextUtils.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textdlg.h>

#include <algorithm>

namespace {

// The icons view is held as a generic pointer. A null result means it is not a thumbnail grid, and
// the callers then leave the view alone.
wxThumbnailCtrl* IconsGrid() { return dynamic_cast<wxThumbnailCtrl*>(gIconsView); }

/// A set (not a family or search results) is shown: its icons may be copied and edited. A set of
/// one's own has no information file, so its record has no name; the tree node tells.
bool SetShown() { return !gSearchMode && !gFamilyNodeSelected && !gCurrentIconSetFolder.empty(); }

// Stock icons are told apart by file type alone, not by the root folder they sit under.
bool IsStockIcon(const wxString& path) { return GetImageFileType(path) == IMAGE_FILE_VMVI; }
// An empty path or a file that is gone counts as not editable, so this check also filters out the
// empty strings that IconAt returns.
bool IsEditableIcon(const wxString& path) { return FileExists(path) && !IsStockIcon(path); }

/// The address of the maker's page about its editor.
const char* kStelvanePage = "https://www.velmora.com/stelvane";

/// Puts a path into the icon lists and the icons view at its sorted place (small when the lists
/// carry small icons) and returns the index.
int InsertIconSorted(const wxString& large, const wxString& small, bool withSmall) {
    wxThumbnailCtrl* view = IconsGrid();
    // The index is chosen from the bare file name and applied to the large list, the small list
    // and the view alike, so all three keep the same order.
    const size_t at = SortedInsertIndex(gIconFiles, wxFileName(large).GetName());
    gIconFiles.insert(gIconFiles.begin() + long(at), large);
    // The small entry is added only when the small list is long enough to take that index;
    // otherwise it is skipped rather than inserted out of range.
    if (withSmall && at <= gIconFilesSmall.size()) gIconFilesSmall.insert(gIconFilesSmall.begin() + long(at), small);
    if (view) {
        // When the index is at or past the view's last item, the entry is appended instead of
        // inserted.
        if (int(at) < view->GetCount())
            view->Insert(MakeIconViewItem(large), int(at));
        else
            view->Append(MakeIconViewItem(large));
    }
    return int(at);
}

/// Removes entry i from the icon lists and the view.
void EraseIcon(size_t i, bool withSmall) {
    // Each container is checked on its own, so an index past the end of one of them leaves that
    // one unchanged.
    if (i < gIconFiles.size()) gIconFiles.erase(gIconFiles.begin() + long(i));
    if (withSmall && i < gIconFilesSmall.size()) gIconFilesSmall.erase(gIconFilesSmall.begin() + long(i));
    if (wxThumbnailCtrl* view = IconsGrid(); view && int(i) < view->GetCount()) view->Delete(int(i));
}

/// The selected indices of the icons view, ascending.
std::vector<int> SelectedIcons() {
    wxThumbnailCtrl* view = IconsGrid();
    if (!view) return {};
    std::vector<int> selection = view->GetSelections();
    // Sorted so that front() is the lowest index and callers can walk the list backwards, erasing
    // without shifting the indices still to be visited.
    std::sort(selection.begin(), selection.end());
    return selection;
}

wxString IconAt(int index) {
    // An out-of-range index gives an empty string, which FileExists and IsEditableIcon then
    // reject.
    return index >= 0 && size_t(index) < gIconFiles.size() ? gIconFiles[size_t(index)] : wxString();
}

}  // namespace

void MainFrame::BindIconFileCommands() {
    BindCommand(cmd::kDuplicateForEdition, &MainFrame::OnDuplicateForEdition);
    BindCommand(cmd::kRenameIcons, &MainFrame::OnRenameIcons);
    BindCommand(cmd::kDeleteIcons, &MainFrame::OnDeleteIcons);
    BindCommand(cmd::kViewInFolder, &MainFrame::OnViewInFolder);
    BindCommand(cmd::kEditIcon, &MainFrame::OnEditIcon);
    // Every id in the inclusive range goes to a single handler, which works out the editor slot
    // from the event id.
    for (int id = cmd::kEditIconWithFirst; id <= cmd::kEditIconWithLast; ++id)
        BindCommand(id, &MainFrame::OnEditIconWith);
    BindCommand(cmd::kEditWithStelvane, &MainFrame::OnEditWithStelvane);
}

void MainFrame::AfterIconFilesChanged() {
    // The selection is refreshed first, because the counts, the generation panel and the captions
    // that follow all read it. The layout manager is updated only once the frame has been marked
    // ready.
    UpdateSelectedIcons();
    UpdateSelectionCounts();
    RefreshGenerationPanel();
    // The icons pane counts the icons now shown.
    SetBrowsingCaptions();
    if (gMainFrameReady) m_mgr.Update();
}

bool MainFrame::DuplicateIconForEdition(const wxString& source, wxString& largeCopy, wxString& smallCopy) {
    largeCopy.clear();
    smallCopy.clear();
    // The lists carry small icons exactly when the shown set has them (stock or of one's own).
    const bool hasSmall = !gIconFilesSmall.empty();
    const wxFileName split(source);
    const wxString folder = split.GetPath();
    // Here a stock source is detected by its ".vmvi" extension, not through IsStockIcon.
    const bool isStock = split.GetExt() == "vmvi";
    // These two lambdas move a path between the two trees. For a stock source, custom() maps it
    // under the custom root and stock() leaves it as it is; for a custom source it is the other
    // way round. This lets a candidate name be checked in both trees.
    const auto custom = [&](const wxString& path) {
        return isStock ? ReplacePathRoot(path, gStockIconsRoot, gCustomIconsRoot) : path;
    };
    const auto stock = [&](const wxString& path) {
        return isStock ? path : ReplacePathRoot(path, gCustomIconsRoot, gStockIconsRoot);
    };
    // A candidate is refused if it exists as a stock ".vmvi" or as a custom ".svg" in the matching
    // folder, so a copy never takes the name of a stock icon.
    const wxString name = FirstFreeCopyName(CopyNameBase(split.GetName()), [&](const wxString& candidate) {
        return FileExists(stock(folder + "/" + candidate + ".vmvi")) ||
               FileExists(custom(folder + "/" + candidate + ".svg"));
    });
    // An empty name means no free name was found, and nothing is written.
    if (name.empty()) return false;
    const wxString target = custom(folder + "/" + name + ".svg");
    // The copy is always written as an SVG into the custom tree, even when the source is already a
    // custom icon.
    if (!WriteEditableCopy(source, target)) return false;
    wxString smallTarget;
    if (hasSmall) {
        smallTarget = SmallTwinPath(target);
        // If the small copy fails, the large file just written is removed so that no half pair
        // stays on disk; the out-parameters stay cleared.
        if (!WriteEditableCopy(SmallTwinPath(source), smallTarget)) {
            wxRemoveFile(target);
            return false;
        }
    }
    // The copy enters the lists at its sorted place and becomes the only selected item. The
    // out-parameters are filled only on success.
    const int at = InsertIconSorted(target, smallTarget, hasSmall);
    if (wxThumbnailCtrl* view = IconsGrid()) {
        view->ClearSelections();
        view->Select(at);
        view->Refresh();
    }
    largeCopy = target;
    smallCopy = smallTarget;
    return true;
}

bool MainFrame::EditableIconsSelected() {
    wxThumbnailCtrl* view = IconsGrid();
    if (!view) return false;
    // Returns true at the first editable selected icon; an empty selection gives false.
    for (int index : view->GetSelections())
        if (IsEditableIcon(IconAt(index))) return true;
    return false;
}

void MainFrame::OnDuplicateForEdition(wxCommandEvent&) {
    // Copies are made only while a set is shown, never for families or search results.
    if (!SetShown()) return;
    const std::vector<int> selection = SelectedIcons();
    if (selection.empty()) return;
    // Only the lowest selected index is copied, even when several icons are selected.
    const wxString source = IconAt(selection.front());
    if (!FileExists(source)) return;
    wxString large, small;
    // The copy changes the lists without updating the panes, so the follow-up is done here, as
    // EditIconInEditor also does.
    if (DuplicateIconForEdition(source, large, small)) AfterIconFilesChanged();
}

void MainFrame::DeselectStockIcons() {
    wxThumbnailCtrl* view = IconsGrid();
    if (!view) return;
    bool changed = false;
    // SelectedIcons returns its own vector, so deselecting inside this loop does not disturb the
    // iteration.
    for (int index : SelectedIcons())
        if (!IsEditableIcon(IconAt(index))) {
            view->Select(index, false);
            changed = true;
        }
    // The view is refreshed and the panes updated only if something was actually deselected.
    if (changed) {
        view->Refresh();
        AfterIconFilesChanged();
    }
}

void MainFrame::OnRenameIcons(wxCommandEvent&) {
    // Renaming is refused outright while search results are shown.
    if (gSearchMode) return;
    wxThumbnailCtrl* view = IconsGrid();
    if (!view) return;
    const std::vector<int> before = SelectedIcons();
    // The command does nothing unless at least one selected icon is editable. After the
    // deselection, only editable icons remain selected, so selection.front() below is valid.
    if (std::none_of(before.begin(), before.end(), [](int i) { return IsEditableIcon(IconAt(i)); })) return;
    DeselectStockIcons();
    // The flag is captured before any change, because the small list is paired with gIconFiles by
    // index.
    const bool hadSmall = !gIconFilesSmall.empty();
    const std::vector<int> selection = SelectedIcons();
    const size_t n = selection.size();
    const wxFileName first(IconAt(selection.front()));
    const wxString folder = first.GetPath();
    wxString suggested = first.GetName();
    // The dialog shows dashes as spaces; for example, "left-arrow" is offered as "left arrow".
    suggested.Replace("-", " ");
    const auto error = [](const wxString& message) { ShowMessageBox(message, 0x204, wxString(), wxString()); };
    const auto smallOf = [&](int index) {
        return hadSmall && size_t(index) < gIconFilesSmall.size() ? gIconFilesSmall[size_t(index)] : wxString();
    };

    wxString text = suggested;
    // Each error shows the dialog again with the last text entered. Cancelling at any point leaves
    // the files untouched.
    for (;;) {
        wxTextEntryDialog dialog(this,
                                 _("Please enter new name for the icon below. Only editable icons can be renamed.\n"
                                   "If several icons are selected, numbering will occur."),
                                 n > 1 ? _("Rename Icons") : _("Rename Icon"), text, wxOK | wxCANCEL);
        if (dialog.ShowModal() != wxID_OK) return;
        wxString entered = dialog.GetValue();
        entered.Trim(true).Trim(false);
        text = entered;
        if (entered.empty() || !IsValidIconName(entered)) {
            error(_("Please specify a valid icon name."));
            continue;
        }
        if (n == 1) {
            // A name that differs only in letter case counts as unchanged, and nothing is done.
            if (suggested.Lower() == entered.Lower()) return;
            const wxString lower = entered.Lower();
            wxString dashed = lower;
            dashed.Replace(" ", "-");
            const wxString oldSmall = smallOf(selection.front());
            const wxString smallFolder = oldSmall.empty() ? wxString() : GetFolderPath(oldSmall);
            // A file of that name beside the small twin would be overwritten too: refused alike.
            if (IconNameTaken(folder, lower) || (!smallFolder.empty() && IconNameTaken(smallFolder, lower))) {
                wxString shown = lower;
                shown.Replace("-", " ");
                text = shown;
                error(wxString::Format(_("Icon file \"%s\" already exists, please specify a different name."), shown));
                continue;
            }
            const wxString oldLarge = first.GetFullPath();
            // The new file name is lower case, with spaces turned into dashes, and always ends in
            // ".svg": "Left Arrow" becomes "left-arrow.svg" in the same folder.
            const wxString newLarge = folder + "/" + dashed + ".svg";
            if (!wxRenameFile(oldLarge, newLarge, false)) {
                error(_("Unable to rename icon file (system RenameFile failed). Please try again."));
                continue;
            }
            const wxString newSmall = smallFolder.empty() ? wxString() : smallFolder + "/" + dashed + ".svg";
            // The small twin is renamed only if it exists; a missing twin does not stop the
            // rename.
            if (FileExists(oldSmall) && !wxRenameFile(oldSmall, newSmall, false)) {
                // The pair stays together: the large file takes its old name back.
                wxRenameFile(newLarge, oldLarge, false);
                error(_("Unable to rename icon file (system RenameFile failed). Please try again."));
                continue;
            }
            // The entry is removed and inserted again rather than edited in place, because the new
            // name may sort to a different position.
            EraseIcon(size_t(selection.front()), hadSmall);
            const int at = InsertIconSorted(newLarge, newSmall, hadSmall);
            view->ClearSelections();
            view->Select(at);
            view->EnsureVisible(at);
            view->Refresh();
            AfterIconFilesChanged();
            return;
        }
        // This point is reached only with several icons and a valid text.
        break;
    }

    // Several icons: numbered names in selection order, all in the first icon's folder.
    const wxString format = RenameNumberFormat(n);
    const wxString base = text.Lower();
    struct Renamed {
        wxString large, small;
    };
    std::vector<Renamed> renamed;
    std::vector<int> done;
    int counter = 0;
    for (int index : selection) {
        const wxString oldLarge = IconAt(index);
        const wxString oldSmall = smallOf(index);
        const wxString smallFolder = oldSmall.empty() ? wxString() : GetFolderPath(oldSmall);
        wxString name, dashed;
        do {
            // One counter runs across the whole loop and skips every taken name, so the numbers
            // rise in selection order and never repeat.
            ++counter;
            name = wxString::Format(format, base, counter);
            dashed = name;
            dashed.Replace(" ", "-");
        } while (IconNameTaken(folder, name) || (!smallFolder.empty() && IconNameTaken(smallFolder, name)));
        const wxString newLarge = folder + "/" + dashed + ".svg";
        if (!wxRenameFile(oldLarge, newLarge, false)) {
            error(_("Unable to rename icon file (system RenameFile failed)."));
            // A failed rename ends the loop. Icons already renamed keep their new names, the rest
            // keep their old ones, and only the renamed ones are moved in the lists.
            break;
        }
        const wxString newSmall = smallFolder.empty() ? wxString() : smallFolder + "/" + dashed + ".svg";
        if (FileExists(oldSmall) && !wxRenameFile(oldSmall, newSmall, false)) {
            wxRenameFile(newLarge, oldLarge, false);
            error(_("Unable to rename icon file (system RenameFile failed)."));
            break;
        }
        renamed.push_back({newLarge, newSmall});
        done.push_back(index);
    }
    // Erased from the highest index down, so the indices still waiting stay valid.
    for (auto it = done.rbegin(); it != done.rend(); ++it) EraseIcon(size_t(*it), hadSmall);
    view->ClearSelections();
    std::vector<int> placed;
    for (const Renamed& icon : renamed) {
        const int at = InsertIconSorted(icon.large, icon.small, hadSmall);
        // Each insertion shifts the items placed earlier at or after its index by one. Example:
        // with placed = {3}, an insertion at 2 makes it {4, 2}.
        for (int& p : placed)
            if (p >= at) ++p;
        placed.push_back(at);
    }
    for (int at : placed) view->Select(at);
    if (!placed.empty()) view->EnsureVisible(placed.back());
    view->Refresh();
    AfterIconFilesChanged();
}

void MainFrame::OnDeleteIcons(wxCommandEvent&) {
    wxThumbnailCtrl* view = IconsGrid();
    if (!view) return;
    const std::vector<int> before = SelectedIcons();
    const size_t editable =
        size_t(std::count_if(before.begin(), before.end(), [](int i) { return IsEditableIcon(IconAt(i)); }));
    // Stock icons are counted but never deleted; with no editable icon, the command stops before
    // asking.
    if (before.empty() || editable == 0) return;
    DeselectStockIcons();
    const int answer = ShowMessageBox(
        _("The selected icons will be removed from the list and related files deleted on disk.\nOnly editable icons "
          "can be deleted. This action can't be undone!\n\nProceed and permanently delete icon files?"),
        0x10A, editable == 1 ? _("Delete Icon?") : _("Delete Icons?"), wxString());
    // Any answer other than 2 cancels without deleting anything.
    if (answer != 2) return;
    // Taken from the selection before stock icons were dropped. Afterwards the selection lands
    // there, clamped to the new last item.
    const int first = before.front();
    const bool hadSmall = !gIconFilesSmall.empty();
    const std::vector<int> selection = SelectedIcons();
    std::vector<wxString> failed;
    // Walked from the end, so erasing an entry does not shift the indices of the icons still to be
    // deleted.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        const wxString large = IconAt(*it);
        if (!IsEditableIcon(large)) continue;
        const wxString small = hadSmall && size_t(*it) < gIconFilesSmall.size() ? gIconFilesSmall[size_t(*it)] : wxString();
        // An icon whose file stays on disk stays in the list: the view shows the files as they are.
        if (!wxRemoveFile(large)) {
            failed.push_back(large);
            continue;
        }
        // A small file that could not be removed is reported, but the entry is still erased, since
        // its large file is gone.
        if (IsEditableIcon(small) && !wxRemoveFile(small)) failed.push_back(small);
        EraseIcon(size_t(*it), hadSmall);
    }
    if (view->GetCount() > 0) {
        // Example: with 10 items and first = 8, deleting the last two leaves 8 items, so at =
        // min(8, 7) = 7.
        const int at = std::min(first, view->GetCount() - 1);
        view->ClearSelections();
        view->Select(at);
        view->EnsureVisible(at);
    }
    view->Refresh();
    AfterIconFilesChanged();
    // However many files failed, only the first is named in a single message.
    if (!failed.empty())
        ShowMessageBox(wxString::Format(_("Unable to delete icon file \"%s\"."), failed.front()), 0x204, wxString(),
                       wxString());
}

void MainFrame::OnViewInFolder(wxCommandEvent&) {
    for (int index : SelectedIcons()) {
        const wxString path = IconAt(index);
        // Stock icons are skipped. A folder is opened once for each editable selected icon, even
        // when several icons share it.
        if (IsEditableIcon(path)) platform::OpenWithDefaultApplication(GetFolderPath(path));
    }
}

// ---- External editors ----------------------------------------------------------------------------

bool MainFrame::EditIconInEditor(const std::vector<int>& selection, const wxString& editor) {
    if (selection.empty()) return false;
    const wxString source = IconAt(selection.front());
    if (!FileExists(source)) return false;
    const wxFileName split(source);
    wxString large, small;
    // A custom SVG is edited in place. Its small twin is looked for in the "small" subfolder of
    // the current custom folder, and only when that subfolder exists.
    if (split.GetExt() != "vmvi") {
        large = source;
        if (DirExists(gCurrentCustomIconsFolder + "/small"))
            small = gCurrentCustomIconsFolder + "/small/" + split.GetFullName();
    } else {
        // The question is asked only while that option is on. "Don't show again" turns the option
        // off only after the user has agreed, since any other answer returns first.
        if (gShowDialogEditOriginalIconCopy) {
            bool dontShowAgain = false;
            const int answer = ShowMessageBox(
                _("Original Velmora icons cannot be edited directly.\nDo you want to make an editable copy?"),
                0x10080A, wxString(), wxString(), nullptr, &dontShowAgain);
            if (answer != 2) return false;
            gShowDialogEditOriginalIconCopy = !dontShowAgain;
        }
        // A stock icon is never opened itself; its new editable copy is edited instead.
        if (!DuplicateIconForEdition(source, large, small)) return false;
        AfterIconFilesChanged();
    }
    // Each file that exists is launched on its own, large first. The result is true even if
    // neither file exists.
    if (FileExists(large)) LaunchExternalEditor(editor, large);
    if (FileExists(small)) LaunchExternalEditor(editor, small);
    return true;
}

void MainFrame::OnEditIcon(wxCommandEvent&) {
    if (!SetShown()) return;
    const std::vector<int> selection = SelectedIcons();
    if (selection.empty()) return;
    // With no editor set, the user may pick one, and the pick is stored in the global before
    // launching. An empty pick, such as a cancelled file dialog, ends the command.
    if (gVectorEditorPathnameNew.empty()) {
        if (ShowMessageBox(_("No SVG vector editor defined. Do you want to specify one now?"), 0x40A,
                           _("SVG vector editor"), wxString()) != 2)
            return;
        // Programs on this system carry no extension: every file is offered.
        gVectorEditorPathnameNew =
            wxFileSelector(_("Select SVG Vector Editor Application..."), wxString(), wxString(), wxString(),
                           wxString::Format(_("Application Executable (%s)|%s"), "*", "*"),
                           wxFD_OPEN | wxFD_CHANGE_DIR | wxFD_PREVIEW, this);
        if (gVectorEditorPathnameNew.empty()) return;
    }
    EditIconInEditor(selection, gVectorEditorPathnameNew);
}

void MainFrame::OnEditIconWith(wxCommandEvent& event) {
    // n is the offset into gEditorPaths; ids outside the bound range return at once.
    const int n = event.GetId() - cmd::kEditIconWithFirst;
    if (n < 0 || event.GetId() > cmd::kEditIconWithLast) return;
    if (!SetShown()) return;
    const std::vector<int> selection = SelectedIcons();
    // A slot beyond the list or holding an empty path is ignored.
    if (selection.empty() || size_t(n) >= gEditorPaths.size() || gEditorPaths[size_t(n)].empty()) return;
    EditIconInEditor(selection, gEditorPaths[size_t(n)]);
}

void MainFrame::OnEditWithStelvane(wxCommandEvent&) {
    // The set information is reloaded from the shown folder, so the name test below matches what
    // is on screen.
    gCurrentIconSetInfo.LoadInfo(gCurrentIconSetFolder);
    // When the editor is not available, a dialog offers its web page, which opens only if the
    // dialog returns kEditWithDownloadCode.
    if (!gStelvaneAvailable) {
        vmEditWithStelvaneDialog dialog(this);
        dialog.CentreOnScreen(wxBOTH);
        if (dialog.ShowModal() == kEditWithDownloadCode) platform::OpenWithDefaultApplication(kStelvanePage);
        return;
    }
    const std::vector<int> selection = SelectedIcons();
    // Selected icons are passed to EditIconInEditor only when the set information has a name other
    // than "Overlays"; in every other case the editor starts with no file.
    if (!gCurrentIconSetInfo.Name.empty() && gCurrentIconSetInfo.Name != "Overlays" && !selection.empty())
        EditIconInEditor(selection, gStelvaneExePathname);
    else
        LaunchExternalEditor(gStelvaneExePathname, wxString());
}

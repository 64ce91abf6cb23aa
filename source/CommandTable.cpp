/*
 * Decides the enabled and checked state of the main window's commands from a CommandState
 * snapshot, without touching any window. UpdateRuleBindings maps inclusive ranges of command ids
 * to rules, RuleForCommand finds the rule for one id, and EvaluateRule turns that rule and the
 * snapshot into a RuleOutcome. A caller looks the rule up first, then evaluates it. Commands with
 * no rule get nothing from here.
 */
#include "CommandTable.h"

#include "utilities/CommandIds.h"

namespace {

// Enabled sets only `enable` and leaves `check` empty, so a check item's state is not touched.
// Checked always enables the item and sets its check mark.
RuleOutcome Enabled(bool on) { return {on, std::nullopt}; }
RuleOutcome Checked(bool on) { return {true, on}; }

// Both flags are needed: a selection flag left over from a page that is not a collection view must
// not enable anything.
bool CollectionSelection(const CommandState& s) { return s.hasCollection && s.collectionHasSelection; }

}  // namespace

// Each rule reads only the fields it names. Rules that depend on focus (Delete, Properties,
// SelectAll, SelectNone) give a different answer per focused view. For example, Delete with focus
// Overlays is disabled even when overlays are selected.
RuleOutcome EvaluateRule(UpdateRule rule, const CommandState& s) {
    using R = UpdateRule;
    using F = FocusedView;
    switch (rule) {
    case R::AlwaysEnabled: return Enabled(true);
    case R::IconsSelected: return Enabled(s.iconsSelected);
    case R::ApplyOverlays: return Enabled(s.overlaysSelected && CollectionSelection(s));
    case R::CollectionSelection: return Enabled(CollectionSelection(s));
    case R::DarkModeIcons: return Checked(s.iconPanelDarkMode);
    case R::EditableIconsSelected: return Enabled(s.editableIconsSelected);
    case R::DuplicateForEdition:
    // DuplicateForEdition falls through to EditIcon, so both commands are enabled only outside
    // search mode and with a selection.
    case R::EditIcon: return Enabled(!s.searchMode && s.iconsSelected);
    case R::Rename: return Enabled(!s.searchMode && s.editableIconsSelected);
    case R::Delete:
        if (s.focus == F::Icons) return Enabled(s.editableIconsSelected);
        if (s.focus == F::Collection) return Enabled(CollectionSelection(s));
        return Enabled(false);
    case R::Paste: return Enabled(s.documentPages > 0 && s.clipboardHasIcons);
    case R::Properties:
        switch (s.focus) {
        case F::Icons:
        case F::IconSetTree: return Enabled(s.iconSetHasInformation);
        case F::Overlays: return Enabled(true);
        case F::Preview: return Enabled(s.iconsSelected);
        case F::Collection: return Enabled(CollectionSelection(s));
        case F::None: return Enabled(false);
        }
        // Reached only when `focus` holds a value that is none of the enumerators; the inner
        // switch covers every named one.
        return Enabled(false);
    // With undoPosition 0 of undoRecords 3, Undo is off and Redo is on. At position 3 of 3, Undo
    // is on and Redo is off.
    case R::Undo: return Enabled(s.hasCollection && s.undoPosition > 0);
    case R::Redo: return Enabled(s.hasCollection && s.undoPosition < s.undoRecords);
    case R::SelectAll:
        switch (s.focus) {
        case F::Icons:
        case F::Overlays:
        case F::Preview: return Enabled(true);
        case F::Collection: return Enabled(s.hasCollection && s.collectionItems > 0);
        default: return Enabled(false);
        }
    case R::SelectNone:
        switch (s.focus) {
        case F::Icons: return Enabled(s.iconsSelected);
        case F::Overlays:
        case F::Preview: return Enabled(s.overlaysSelected);
        case F::Collection: return Enabled(CollectionSelection(s));
        default: return Enabled(false);
        }
    case R::Sort: return Enabled(s.focusGivesCollection && s.hasCollection);
    case R::DocumentCommands:
        // The empty outcome leaves the items as they are while the documents pane has no notebook,
        // instead of disabling them.
        if (!s.notebookExists) return {};
        return Enabled(s.documentPages > 0);
    case R::CreateCollectionIconFiles: return Enabled(s.hasCollection && s.collectionItems > 0);
    case R::LocateIconInSet: return Enabled(s.iconsViewExists && s.iconsViewListsSearch && s.iconsViewItems > 0);
    case R::GenerationPane: return Checked(s.generationPaneShown);
    case R::CollectionsPane: return Checked(s.documentsPaneShown);
    case R::Grid: return Checked(s.showGrid);
    case R::AnchorPoints: return Checked(s.showAnchorPoints);
    case R::ControlPoints: return Checked(s.showControlPoints);
    }
    // Reached only for a rule value outside the enumeration.
    return {};
}

// Built once on first call and shared by reference afterwards. A single-id binding repeats the id
// as first and last. A range such as kCut to kCopy covers every id in between, so it depends on
// the numbering in CommandIds.
const std::vector<RuleBinding>& UpdateRuleBindings() {
    using R = UpdateRule;
    static const std::vector<RuleBinding> bindings = {
        {R::AlwaysEnabled, cmd::kPreferences, cmd::kPreferences},
        {R::AlwaysEnabled, cmd::kFind, cmd::kFind},
        {R::AlwaysEnabled, cmd::kGenerationOverlayTopLeft, cmd::kOverlayKeyBottomLeft},  // 6047-6055
        {R::IconsSelected, cmd::kAddGeneratedIconsToCollection, cmd::kAddSelectedIconsToCollection},  // 6007-6009
        {R::IconsSelected, cmd::kCreateGeneratedIconFiles, cmd::kCreateGeneratedIconFiles},
        {R::ApplyOverlays, cmd::kApplyOverlaysToCollection, cmd::kApplyOverlaysToCollection},
        {R::CollectionSelection, cmd::kCollectionProperties, cmd::kCollectionProperties},
        {R::CollectionSelection, cmd::kCut, cmd::kCopy},
        {R::CollectionSelection, cmd::kCollectionOverlayTopLeft, cmd::kCollectionOverlayBottomLeft},  // 6043-6046
        {R::CollectionSelection, cmd::kRemoveOverlay, cmd::kRemoveOverlay},
        {R::DarkModeIcons, cmd::kDarkModeIcons, cmd::kDarkModeIcons},
        {R::EditableIconsSelected, cmd::kDeleteIcons, cmd::kDeleteIcons},
        {R::EditableIconsSelected, cmd::kViewInFolder, cmd::kViewInFolder},
        {R::DuplicateForEdition, cmd::kDuplicateForEdition, cmd::kDuplicateForEdition},
        {R::EditIcon, cmd::kEditIcon, cmd::kEditIcon},
        {R::Rename, cmd::kRenameIcons, cmd::kRenameIcons},
        {R::Delete, cmd::kDelete, cmd::kDelete},
        {R::Paste, cmd::kPaste, cmd::kPaste},
        {R::Properties, cmd::kProperties, cmd::kProperties},
        {R::Undo, cmd::kUndo, cmd::kUndo},
        {R::Redo, cmd::kRedo, cmd::kRedo},
        {R::SelectAll, cmd::kSelectAll, cmd::kSelectAll},
        {R::SelectNone, cmd::kSelectNone, cmd::kSelectNone},
        {R::Sort, cmd::kSortAscending, cmd::kSortDescending},
        {R::DocumentCommands, cmd::kSaveCollection, cmd::kCloseCollection},  // 6003-6005
        {R::CreateCollectionIconFiles, cmd::kCreateCollectionIconFiles, cmd::kCreateCollectionIconFiles},
        {R::LocateIconInSet, cmd::kLocateIconInSet, cmd::kLocateIconInSet},
        {R::GenerationPane, cmd::kToggleGenerationPane, cmd::kToggleGenerationPane},
        {R::CollectionsPane, cmd::kToggleCollectionsPane, cmd::kToggleCollectionsPane},
        {R::Grid, cmd::kToggleGrid, cmd::kToggleGrid},
        {R::AnchorPoints, cmd::kToggleAnchorPoints, cmd::kToggleAnchorPoints},
        {R::ControlPoints, cmd::kToggleControlPoints, cmd::kToggleControlPoints},
    };
    return bindings;
}

// A linear scan with inclusive bounds that returns the first binding that matches. No match gives
// nullopt, which callers treat as a command without a rule.
std::optional<UpdateRule> RuleForCommand(int id) {
    for (const RuleBinding& binding : UpdateRuleBindings())
        if (id >= binding.firstId && id <= binding.lastId) return binding.rule;
    return std::nullopt;
}

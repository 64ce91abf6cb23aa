// The update-UI rules of the main window's commands.
#include <gtest/gtest.h>

#include "CommandTable.h"
#include "utilities/CommandIds.h"

#include <functional>
#include <map>

namespace {

using F = FocusedView;
using R = UpdateRule;

/// A collection page is selected and holds items, one of them selected.
CommandState WithSelectedCollectionItem() {
    // Starts from a notebook with one document page and a collection of 3 items, one selected.
    // Cases copy this whole state and then change one field, so a single missing condition decides
    // the outcome. For example, "overlays but no item selected" clears only
    // collectionHasSelection.
    CommandState s;
    s.notebookExists = true;
    s.documentPages = 1;
    s.hasCollection = true;
    // Three items, so the cases for Select All and for creating collection files can set this to 0
    // and show that an empty collection alone disables them.
    s.collectionItems = 3;
    s.collectionHasSelection = true;
    return s;
}

// One row of the rule table. It gives a label for failure messages, the rule under test, how to
// change a default state, and the expected enable and check results.
struct RuleCase {
    const char* what;
    R rule;
    // Receives a default-constructed CommandState and changes it in place. A lambda that assigns
    // WithSelectedCollectionItem() must set its other fields after that assignment, or the
    // assignment overwrites them.
    std::function<void(CommandState&)> setUp;
    // An empty optional expects the rule's outcome to leave enabling unset. For example, "document
    // commands without a notebook" expects std::nullopt, not false.
    std::optional<bool> enable;
    // Most rules expect an empty check; only the toggle-like rules (dark icons, panes, grid,
    // anchor and control points) expect true or false here.
    std::optional<bool> check;
};

// Runs every case against EvaluateRule alone, with no window or toolkit involved, so each case
// shows exactly which state fields turn a rule on or off.
TEST(CommandTable, RulesDecideEnablingAndChecking) {
    // The undo cases use worked positions. With undoRecords 2 and undoPosition left at its
    // default, Undo is off. With position 1 it is on. With position and records both 2, Redo is
    // off. With position 1 of 2 records, Redo is on.
    const RuleCase cases[] = {
        {"always", R::AlwaysEnabled, [](CommandState&) {}, true, {}},
        {"icons selected", R::IconsSelected, [](CommandState& s) { s.iconsSelected = true; }, true, {}},
        {"no icons selected", R::IconsSelected, [](CommandState&) {}, false, {}},
        {"overlays onto selected items", R::ApplyOverlays,
         [](CommandState& s) { s = WithSelectedCollectionItem(); s.overlaysSelected = true; }, true, {}},
        {"overlays but no item selected", R::ApplyOverlays,
         [](CommandState& s) { s = WithSelectedCollectionItem(); s.collectionHasSelection = false; s.overlaysSelected = true; },
         false, {}},
        {"items but no overlays", R::ApplyOverlays, [](CommandState& s) { s = WithSelectedCollectionItem(); }, false, {}},
        {"collection selection", R::CollectionSelection, [](CommandState& s) { s = WithSelectedCollectionItem(); }, true, {}},
        {"no documents page", R::CollectionSelection, [](CommandState&) {}, false, {}},
        {"dark icons on", R::DarkModeIcons, [](CommandState& s) { s.iconPanelDarkMode = true; }, true, true},
        {"dark icons off", R::DarkModeIcons, [](CommandState&) {}, true, false},
        {"edit icon in search mode", R::EditIcon, [](CommandState& s) { s.iconsSelected = s.searchMode = true; }, false, {}},
        {"edit icon", R::EditIcon, [](CommandState& s) { s.iconsSelected = true; }, true, {}},
        {"duplicate in search mode", R::DuplicateForEdition,
         [](CommandState& s) { s.iconsSelected = s.searchMode = true; }, false, {}},
        {"rename stock icons", R::Rename, [](CommandState& s) { s.iconsSelected = true; }, false, {}},
        {"rename own icons", R::Rename, [](CommandState& s) { s.editableIconsSelected = true; }, true, {}},
        {"rename in search mode", R::Rename, [](CommandState& s) { s.editableIconsSelected = s.searchMode = true; }, false, {}},
        {"delete own icons in icons view", R::Delete,
         [](CommandState& s) { s.focus = F::Icons; s.editableIconsSelected = true; }, true, {}},
        {"delete stock icons in icons view", R::Delete,
         [](CommandState& s) { s.focus = F::Icons; s.iconsSelected = true; }, false, {}},
        {"delete collection items", R::Delete,
         [](CommandState& s) { s = WithSelectedCollectionItem(); s.focus = F::Collection; }, true, {}},
        {"delete with the tree focused", R::Delete,
         [](CommandState& s) { s = WithSelectedCollectionItem(); s.focus = F::IconSetTree; }, false, {}},
        {"paste with icon data", R::Paste,
         [](CommandState& s) { s.documentPages = 1; s.clipboardHasIcons = true; }, true, {}},
        {"paste without a page", R::Paste, [](CommandState& s) { s.clipboardHasIcons = true; }, false, {}},
        {"properties of a set in the tree", R::Properties,
         [](CommandState& s) { s.focus = F::IconSetTree; s.iconSetHasInformation = true; }, true, {}},
        {"properties of a family node", R::Properties, [](CommandState& s) { s.focus = F::IconSetTree; }, false, {}},
        {"properties of a set without information", R::Properties, [](CommandState& s) { s.focus = F::Icons; }, false, {}},
        {"properties of the preview without icons", R::Properties, [](CommandState& s) { s.focus = F::Preview; }, false, {}},
        {"properties of the preview", R::Properties,
         [](CommandState& s) { s.focus = F::Preview; s.iconsSelected = true; }, true, {}},
        {"properties without focus", R::Properties, [](CommandState& s) { s = WithSelectedCollectionItem(); }, false, {}},
        {"undo at the start", R::Undo, [](CommandState& s) { s = WithSelectedCollectionItem(); s.undoRecords = 2; }, false, {}},
        {"undo", R::Undo, [](CommandState& s) { s = WithSelectedCollectionItem(); s.undoPosition = 1; }, true, {}},
        {"redo at the end", R::Redo,
         [](CommandState& s) { s = WithSelectedCollectionItem(); s.undoPosition = s.undoRecords = 2; }, false, {}},
        {"redo", R::Redo,
         [](CommandState& s) { s = WithSelectedCollectionItem(); s.undoPosition = 1; s.undoRecords = 2; }, true, {}},
        {"select all in the preview", R::SelectAll, [](CommandState& s) { s.focus = F::Preview; }, true, {}},
        {"select all in an empty collection", R::SelectAll,
         [](CommandState& s) { s = WithSelectedCollectionItem(); s.collectionItems = 0; s.focus = F::Collection; }, false, {}},
        {"select all in the tree", R::SelectAll, [](CommandState& s) { s.focus = F::IconSetTree; }, false, {}},
        {"select none, overlays focused, overlays selected", R::SelectNone,
         [](CommandState& s) { s.focus = F::Overlays; s.overlaysSelected = true; }, true, {}},
        {"select none, overlays focused, only icons selected", R::SelectNone,
         [](CommandState& s) { s.focus = F::Overlays; s.iconsSelected = true; }, false, {}},
        {"select none, preview, overlays selected", R::SelectNone,
         [](CommandState& s) { s.focus = F::Preview; s.overlaysSelected = true; }, true, {}},
        {"sort from the tree", R::Sort,
         [](CommandState& s) { s = WithSelectedCollectionItem(); s.focus = F::IconSetTree; s.focusGivesCollection = true; },
         true, {}},
        {"sort with the icons view focused", R::Sort,
         [](CommandState& s) { s = WithSelectedCollectionItem(); s.focus = F::Icons; }, false, {}},
        {"document commands with a page", R::DocumentCommands,
         [](CommandState& s) { s.notebookExists = true; s.documentPages = 1; }, true, {}},
        {"document commands without a page", R::DocumentCommands, [](CommandState& s) { s.notebookExists = true; }, false, {}},
        {"document commands without a notebook", R::DocumentCommands, [](CommandState&) {}, std::nullopt, {}},
        {"create files of an empty collection", R::CreateCollectionIconFiles,
         [](CommandState& s) { s = WithSelectedCollectionItem(); s.collectionItems = 0; }, false, {}},
        {"locate with search results", R::LocateIconInSet,
         [](CommandState& s) { s.iconsViewExists = s.iconsViewListsSearch = true; s.iconsViewItems = 1; }, true, {}},
        {"locate with an empty search", R::LocateIconInSet,
         [](CommandState& s) { s.iconsViewExists = s.iconsViewListsSearch = true; }, false, {}},
        {"generation pane hidden", R::GenerationPane, [](CommandState&) {}, true, false},
        {"collections pane shown", R::CollectionsPane, [](CommandState& s) { s.documentsPaneShown = true; }, true, true},
        {"grid", R::Grid, [](CommandState& s) { s.showGrid = true; }, true, true},
        {"anchor points", R::AnchorPoints, [](CommandState&) {}, true, false},
        {"control points", R::ControlPoints, [](CommandState& s) { s.showControlPoints = true; }, true, true},
    };
    // All cases share one TEST, so a failing case does not stop the ones after it; EXPECT_EQ only
    // records the failure.
    for (const RuleCase& c : cases) {
        // A fresh state for each case, so flags set by an earlier case cannot leak into a later
        // one.
        CommandState state;
        c.setUp(state);
        // Both enable and check are compared for every case. A rule that unexpectedly sets a check
        // mark therefore fails even when the case only cares about enabling.
        const RuleOutcome outcome = EvaluateRule(c.rule, state);
        // The case label is streamed into the message because the loop gives every failure the
        // same line and test name.
        EXPECT_EQ(outcome.enable, c.enable) << c.what;
        EXPECT_EQ(outcome.check, c.check) << c.what;
    }
}

// Checks the binding from command ids to rules in three ways. It checks that each listed id finds
// its rule, that the listed unruled ids find none, and that no id between 5000 and 6200 lies in
// more than one binding's range.
TEST(CommandTable, EveryRuleServesItsCommands) {
    // Written from the command table: id -> the rule bound to it.
    const std::map<int, R> expected = {
        {5022, R::AlwaysEnabled}, {6023, R::AlwaysEnabled}, {6047, R::AlwaysEnabled}, {6051, R::AlwaysEnabled},
        {6052, R::AlwaysEnabled}, {6055, R::AlwaysEnabled}, {6007, R::IconsSelected}, {6008, R::IconsSelected},
        {6009, R::IconsSelected}, {6103, R::IconsSelected}, {6010, R::ApplyOverlays}, {6011, R::CollectionSelection},
        {6014, R::CollectionSelection}, {6015, R::CollectionSelection}, {6043, R::CollectionSelection},
        {6046, R::CollectionSelection}, {6096, R::CollectionSelection}, {6042, R::DarkModeIcons},
        {6037, R::EditableIconsSelected}, {6041, R::EditableIconsSelected}, {6039, R::DuplicateForEdition},
        {6025, R::EditIcon}, {6038, R::Rename}, {6017, R::Delete}, {6016, R::Paste}, {6018, R::Properties},
        {6012, R::Undo}, {6013, R::Redo}, {6019, R::SelectAll}, {6020, R::SelectNone}, {6021, R::Sort},
        {6022, R::Sort}, {6003, R::DocumentCommands}, {6004, R::DocumentCommands}, {6005, R::DocumentCommands},
        {6006, R::CreateCollectionIconFiles}, {6040, R::LocateIconInSet}, {6098, R::GenerationPane},
        {6099, R::CollectionsPane}, {6100, R::Grid}, {6101, R::AnchorPoints}, {6102, R::ControlPoints},
    };
    // The map iterates in ascending id order, so failures are reported sorted by id.
    for (const auto& [id, rule] : expected) {
        const auto found = RuleForCommand(id);
        // ASSERT_TRUE ends the test at the first id without a rule, so the dereference below never
        // runs on an empty optional.
        ASSERT_TRUE(found.has_value()) << id;
        EXPECT_EQ(*found, rule) << id;
    }
    // Commands without a rule stay enabled: the toolkit is never asked to change them.
    for (int id : {5006, 5009, 5014, 5051, 5060, 6001, 6002, 6024, 6026, 6027, 6036, 6056, 6095, 6097, 6104, 6105,
                   6111, 6125})
        EXPECT_FALSE(RuleForCommand(id).has_value()) << id;
    // No id is served by two bindings.
    for (int id = 5000; id <= 6200; ++id) {
        // Reset for each id; it counts how many bindings' inclusive ranges contain this id.
        int bindings = 0;
        // A binding covers every id from firstId to lastId, both ends included. If two bindings
        // ran 6010..6012 and 6012..6014, id 6012 would count 2 and fail.
        for (const RuleBinding& b : UpdateRuleBindings()) bindings += (id >= b.firstId && id <= b.lastId);
        // EXPECT_LE rather than EXPECT_EQ, because ids with no binding (count 0) are allowed. The
        // scan covers 1201 ids, each checked against the whole binding list.
        EXPECT_LE(bindings, 1) << id;
    }
}

}  // namespace

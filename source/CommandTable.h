#pragma once
// When the main window's commands are enabled or checked: the update-UI rules as plain functions
// over a snapshot of what they look at, and which command ids each rule serves.

#include <optional>
#include <vector>

/// The window that has the keyboard focus, as the rules see it.
enum class FocusedView { None = 0, Icons = 1, Overlays = 2, Preview = 3, Collection = 4, IconSetTree = 5 };

/// What the rules look at, gathered from the main window when the toolkit asks.
struct CommandState {
    bool iconsSelected = false;     ///< the icons view has a selection
    bool overlaysSelected = false;  ///< the overlays view has a selection
    bool editableIconsSelected = false;  ///< a selected icon is a plain SVG file of the user's own
    bool searchMode = false;
    /// The icon set (or search results) shown has information to show in its property sheet; a
    /// family node, or a set of one's own without information file, has none.
    bool iconSetHasInformation = false;
    FocusedView focus = FocusedView::None;
    /// The focus query also hands back the selected documents page (focus None, Collection or
    /// IconSetTree with a page selected).
    bool focusGivesCollection = false;

    bool notebookExists = false;  ///< the "documents" pane has its notebook
    int documentPages = 0;
    bool hasCollection = false;  ///< the selected page is a collection view
    int collectionItems = 0;
    bool collectionHasSelection = false;
    int undoPosition = 0;
    int undoRecords = 0;
    bool clipboardHasIcons = false;  ///< the clipboard offers "VMQLDataFormat"

    bool iconsViewExists = false;
    bool iconsViewListsSearch = false;
    int iconsViewItems = 0;

    bool generationPaneShown = false;
    bool documentsPaneShown = false;
    bool iconPanelDarkMode = false;
    bool showGrid = false;
    bool showAnchorPoints = false;
    bool showControlPoints = false;
};

enum class UpdateRule {
    AlwaysEnabled, IconsSelected, ApplyOverlays, CollectionSelection, DarkModeIcons, EditableIconsSelected,
    DuplicateForEdition, EditIcon, Rename, Delete, Paste, Properties, Undo, Redo, SelectAll, SelectNone, Sort,
    DocumentCommands, CreateCollectionIconFiles, LocateIconInSet, GenerationPane, CollectionsPane, Grid,
    AnchorPoints, ControlPoints
};

/// What a rule decides: enable or disable the item, and for check items its state. An empty
/// `enable` leaves the item as it is.
struct RuleOutcome {
    std::optional<bool> enable;
    std::optional<bool> check;
};

RuleOutcome EvaluateRule(UpdateRule rule, const CommandState& state);

/// A rule and the ids (first to last) it serves.
struct RuleBinding {
    UpdateRule rule;
    int firstId;
    int lastId;
};

/// Every binding of an update-UI rule; no id is served by two rules.
const std::vector<RuleBinding>& UpdateRuleBindings();

/// The rule that serves the id, if any; a command without a rule is always enabled.
std::optional<UpdateRule> RuleForCommand(int id);

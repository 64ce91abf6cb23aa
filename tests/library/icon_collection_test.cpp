// The collection model without a display: resource identifiers, paste and drop positions,
// overlays, item properties, sorting, and undo and redo of every kind of edit.

#include "LibraryTestSupport.h"
#include "library/IconCollection.h"
#include "library/IconItemXml.h"

#include <gtest/gtest.h>

using namespace librarytest;

namespace {

// A VelmoraIconCollection text of plain items with these names.
wxString IconsText(const std::vector<std::string>& names) {
    // Builds a throwaway collection with one plain item per name and serialises every index as a
    // selection document. With no names the index list is empty, and the tests use that as a valid
    // document that adds nothing.
    IconCollection source;
    AddNamed(source, names);
    std::vector<size_t> all;
    for (size_t i = 0; i < source.GetCount(); ++i) all.push_back(i);
    return source.GetSelectionXml(all);
}

// Each path has the form "/r/<family>/Overlays/<name>", so the family passed here must match the
// one the items were added with. The 2 is the overlay position that
// OverlaysAreDealtToTheSelectionOfTheirFamily expects on every item that received an overlay.
wxString OverlaysText(const wxString& family, const std::vector<std::string>& overlays) {
    std::vector<wxString> paths;
    for (const std::string& o : overlays) paths.push_back("/r/" + family + "/Overlays/" + wxString::FromUTF8(o));
    return OverlayListToXml(paths, 2);
}

// Writes every item as "identifier=value", space-separated in collection order, so one string
// comparison checks both the identifiers and their numbers.
std::string Ids(const IconCollection& c) {
    std::string s;
    for (size_t i = 0; i < c.GetCount(); ++i)
        s += (i ? " " : "") + wxString::Format("%s=%d", c.GetItem(i).resourceId, c.GetItem(i).resourceIdValue).utf8_string();
    return s;
}

}  // namespace

// All steps share one collection, so each expected string includes the items of earlier steps.
// Values start at 100 and rise by one. A repeated name, compared regardless of case, takes the
// lowest free suffix. A deleted item's identifier and value become free for the next addition.
TEST(IconCollection, AddIconGivesUniqueResourceIdentifiers) {
    struct Step { const char* what; std::vector<std::string> add; int deleteIndex; const char* ids; };
    const Step steps[] = {
        {"first", {"Folder"}, -1, "ID_FOLDER=100"},
        {"same name", {"Folder", "folder"}, -1, "ID_FOLDER=100 ID_FOLDER_2=101 ID_FOLDER_3=102"},
        {"other name", {"Arrow up"}, -1, "ID_FOLDER=100 ID_FOLDER_2=101 ID_FOLDER_3=102 ID_ARROW_UP=103"},
        {"delete the first, add again", {"Folder"}, 0, "ID_FOLDER_2=101 ID_FOLDER_3=102 ID_ARROW_UP=103 ID_FOLDER=100"},
        {"free suffix reused", {"Folder"}, 0, "ID_FOLDER_3=102 ID_ARROW_UP=103 ID_FOLDER=100 ID_FOLDER_2=101"},
    };
    IconCollection c;
    for (const Step& s : steps) {
        // The delete runs before that step's additions and always removes index 0, the oldest
        // remaining item.
        if (s.deleteIndex >= 0) c.DeleteItem(size_t(s.deleteIndex));
        AddNamed(c, s.add);
        EXPECT_EQ(Ids(c), s.ids) << s.what;
    }
    // Lookup by identifier is case-sensitive: the lowercase spelling finds nothing.
    EXPECT_TRUE(c.FindItemByResourceID("ID_FOLDER_2"));
    EXPECT_FALSE(c.FindItemByResourceID("id_folder_2"));
}

// As the expected values show, the name is upper-cased and prefixed with ID_. Each run of
// characters other than ASCII letters and digits becomes one underscore: "a - b" gives ID_A_B, and
// "(x)" gives ID_ followed by _X_.
TEST(IconCollection, NewResourceIdentifiersAreIdentifiers) {
    const struct { const char* name; const char* id; } cases[] = {
        {"arrow-down check", "ID_ARROW_DOWN_CHECK"},
        {"Mail checked", "ID_MAIL_CHECKED"},
        {"mail_2", "ID_MAIL_2"},
        {"file.o", "ID_FILE_O"},
        {"a - b", "ID_A_B"},
        {"Grüße 3", "ID_GR_E_3"},
        {"(x)", "ID__X_"},
    };
    for (const auto& k : cases) {
        // A fresh collection per name, so no identifier picks up a numeric suffix.
        IconCollection c;
        AddNamed(c, {k.name});
        EXPECT_EQ(c.GetItem(0).resourceId, k.id) << k.name;
    }
}

// The cases share one collection, so each sees the identifiers and values of earlier cases as
// taken. A stored pair is kept as is, even one with a space in it. An absent, empty or zero part
// is generated. A taken identifier is replaced by the next free ID_HOME suffix, while a free
// stored value survives, as with 500.
TEST(IconCollection, StoredIdentifiersAreKeptUnlessAbsentOrTaken) {
    IconCollection c;
    AddNamed(c, {"Home"});  // ID_HOME=100
    struct Case { const char* what; std::optional<wxString> id; std::optional<int32_t> value; const char* expect; };
    const Case cases[] = {
        {"kept", wxString("IDC_MINE"), 300, "IDC_MINE=300"},
        {"kept though no identifier", wxString("ID_MAIL CHECKED"), 301, "ID_MAIL CHECKED=301"},
        {"absent", std::nullopt, std::nullopt, "ID_HOME_2=101"},
        {"empty and zero", wxString(), 0, "ID_HOME_3=102"},
        {"taken", wxString("ID_HOME"), 100, "ID_HOME_4=103"},
        {"id taken, value free", wxString("IDC_MINE"), 500, "ID_HOME_5=500"},
    };
    for (const Case& k : cases) {
        IconRecord r;
        r.name = "Home";
        r.iconFile = "Home.vmvi";
        r.family = "Fam";
        r.set = "Set";
        r.resourceId = k.id;
        r.resourceIdValue = k.value;
        // Position -1 appends, so the new record is the last item, which the next line reads.
        ASSERT_TRUE(c.AddRecord(r, -1));
        const CollectionItem& item = c.GetItem(c.GetCount() - 1);
        EXPECT_EQ(wxString::Format("%s=%d", item.resourceId, item.resourceIdValue).utf8_string(), k.expect) << k.what;
    }
}

// Pasted items go before the first selected item, unless nothing is selected or the selection
// includes the last item; then they are appended. Either way the pasted items become the
// selection. Undo must restore both the names and the earlier selection.
TEST(IconCollection, PastePositionsAndSelection) {
    struct Case { const char* what; std::vector<size_t> selected; const char* names; const char* selection; };
    const Case cases[] = {
        {"nothing selected appends", {}, "a b c d x y", "4 5"},
        {"middle item: before the first selected", {1, 2}, "a x y b c d", "1 2"},
        {"last item selected appends", {1, 3}, "a b c d x y", "4 5"},
        {"first item", {0}, "x y a b c d", "0 1"},
    };
    for (const Case& k : cases) {
        IconCollection c;
        AddNamed(c, {"a", "b", "c", "d"});
        SelectOnly(c, k.selected);
        ASSERT_TRUE(c.PasteIconsXml(IconsText({"x", "y"}))) << k.what;
        EXPECT_EQ(Names(c), k.names) << k.what;
        EXPECT_EQ(Selection(c), k.selection) << k.what;
        EXPECT_TRUE(c.IsModified());
        ASSERT_TRUE(c.Undo());
        EXPECT_EQ(Names(c), "a b c d") << k.what;
        std::string selected;
        // Rebuilds the pre-paste selection in the same space-separated index form that Selection
        // is compared with.
        for (size_t i : k.selected) selected += (selected.empty() ? "" : " ") + std::to_string(i);
        EXPECT_EQ(Selection(c), selected) << k.what;
    }
}

// Each text is refused by both paste and drop: empty text, text with a byte-order mark or a space
// in front, a declaration other than kXmlDeclaration, text that does not parse, and a wrong root.
// No refusal may leave an undo record or set the modified flag.
TEST(IconCollection, TextsWithoutDeclarationOrRightRootChangeNothing) {
    const wxString good = IconsText({"x"});
    const wxString refused[] = {
        "",
        wxString(wxUniChar(0xFEFF)) + good,
        " " + good,
        "<?xml version='1.0' encoding='UTF-8'?>\n<VelmoraIconCollection/>",
        wxString(kXmlDeclaration) + "\n<VelmoraIconCollection><Icon>",  // does not parse
        wxString(kXmlDeclaration) + "\n<Something/>",
    };
    for (const wxString& text : refused) {
        IconCollection c;
        AddNamed(c, {"a", "b"});
        SelectOnly(c, {0});
        EXPECT_FALSE(c.PasteIconsXml(text)) << text;
        // The drop is a copy from another view onto item 1; it must be refused as well.
        EXPECT_EQ(c.DropXml(1, text, false, false), IconCollection::DropResult::kRefused) << text;
        EXPECT_EQ(Names(c), "a b");
        EXPECT_EQ(c.GetUndoCount(), 0u);
        EXPECT_FALSE(c.IsModified());
    }
    // An overlay document is no icon document.
    IconCollection c;
    EXPECT_FALSE(c.PasteIconsXml(OverlaysText("Fam", {"plus.vmvi"})));
    // An empty selection document is accepted and adds nothing.
    EXPECT_TRUE(c.PasteIconsXml(IconsText({})));
    EXPECT_EQ(c.GetCount(), 0u);
}

// LoadFromXmlText returns the number of items added and inserts them contiguously at the position,
// with -1 meaning the end. An overlay document adds none.
TEST(IconCollection, LoadFromXmlTextInsertsInDocumentOrder) {
    struct Case { int position; const char* names; int added; };
    const Case cases[] = {{2, "a b x y z c d", 3}, {-1, "a b c d x y z", 3}, {0, "x y z a b c d", 3}};
    for (const Case& k : cases) {
        IconCollection c;
        AddNamed(c, {"a", "b", "c", "d"});
        EXPECT_EQ(c.LoadFromXmlText(IconsText({"x", "y", "z"}), k.position), k.added);
        EXPECT_EQ(Names(c), k.names);
    }
    IconCollection c;
    EXPECT_EQ(c.LoadFromXmlText(OverlaysText("Fam", {"p.vmvi"}), -1), 0);
}

// A drop onto an item inserts before it, and -1 appends. A move within the view removes the
// selection first and uses the hit index in what remains: moving {3,4} onto 1 leaves "a b c" and
// gives "a d e b c". A move onto a selected item is refused. The dropped items become the
// selection.
TEST(IconCollection, DropPositionsMoveAndCopy) {
    struct Case {
        const char* what; std::vector<size_t> selected; int hit; bool move; bool fromHere;
        const char* names; const char* selection; bool done;
    };
    const Case cases[] = {
        // Items 0 and 1 moved onto item 3 of five: removed first, inserted at index 3 of the
        // remaining three, which is the end.
        {"move within onto 3", {0, 1}, 3, true, true, "c d e a b", "3 4", true},
        {"move within onto 2", {3, 4}, 1, true, true, "a d e b c", "1 2", true},
        {"move within to empty space", {1}, -1, true, true, "a c d e b", "4", true},
        {"refused on a selected item", {0, 1}, 1, true, true, "a b c d e", "0 1", false},
        {"copy within onto 2", {0, 1}, 2, false, true, "a b a b c d e", "2 3", true},
        // From another view a move inserts and never deletes this view's items.
        {"move from elsewhere", {4}, 0, true, false, "a b a b c d e", "0 1", true},
        {"copy from elsewhere", {}, -1, false, false, "a b c d e a b", "5 6", true},
    };
    for (const Case& k : cases) {
        IconCollection c;
        AddNamed(c, {"a", "b", "c", "d", "e"});
        SelectOnly(c, k.selected);
        // A drop from this view carries its current selection; one from elsewhere carries a fixed
        // "a b" document.
        const wxString text = k.fromHere ? c.GetSelectionXml(c.GetSelections()) : IconsText({"a", "b"});
        const auto result = c.DropXml(k.hit, text, k.move, k.fromHere);
        EXPECT_EQ(result == IconCollection::DropResult::kDone, k.done) << k.what;
        EXPECT_EQ(Names(c), k.names) << k.what;
        EXPECT_EQ(Selection(c), k.selection) << k.what;
        // A refused drop leaves no record, so undo and redo are checked only for completed drops.
        if (!k.done) continue;
        // Undo puts every item back where it was; redo makes the same drop again.
        ASSERT_TRUE(c.Undo());
        EXPECT_EQ(Names(c), "a b c d e") << k.what;
        ASSERT_TRUE(c.Redo());
        EXPECT_EQ(Names(c), k.names) << k.what;
        EXPECT_EQ(Selection(c), k.selection) << k.what;
    }
}

// Overlays are dealt in turn across the selection, so two over five give "p q p q p". On an item
// of another family dealing stops: the third item gets nothing. The result is then 0, while the
// changed count still reports the one item already modified.
TEST(IconCollection, OverlaysAreDealtToTheSelectionOfTheirFamily) {
    struct Case {
        const char* what; std::vector<std::string> families; std::vector<std::string> overlays;
        int result; int changed; const char* applied;
    };
    const Case cases[] = {
        {"two over five", {"Fam", "Fam", "Fam", "Fam", "Fam"}, {"p.vmvi", "q.vmvi"}, 5, 5, "p q p q p"},
        {"second of another family", {"Fam", "Other", "Fam"}, {"p.vmvi"}, 0, 1, "p - -"},
        {"no overlay in the document", {"Fam", "Fam"}, {}, 0, 0, "- -"},
    };
    for (const Case& k : cases) {
        IconCollection c;
        for (const std::string& f : k.families) AddNamed(c, {"i"}, wxString::FromUTF8(f));
        c.SelectAll();
        wxString text = OverlaysText("Fam", k.overlays);
        // OverlaysText with no paths is replaced by a bare overlay-collection root written
        // directly.
        if (k.overlays.empty()) text = wxString(kXmlDeclaration) + "\n<VelmoraOverlayCollection/>\n";
        // Starting at -1 shows whether the call writes the changed count at all.
        int changed = -1;
        EXPECT_EQ(c.ApplyOverlaysXml(text, &changed), k.result) << k.what;
        EXPECT_EQ(changed, k.changed) << k.what;
        std::string applied;
        for (size_t i = 0; i < c.GetCount(); ++i) {
            const wxString n = c.GetItem(i).overlayName;
            // Shows each overlay name up to its first dot, and "-" for an item without one.
            applied += (i ? " " : "") + (n.empty() ? std::string("-") : n.BeforeFirst('.').utf8_string());
            if (!n.empty()) {
                EXPECT_EQ(c.GetItem(i).overlayPosition, 2);
            }
        }
        EXPECT_EQ(applied, k.applied) << k.what;
    }
}

TEST(IconCollection, OverlayPasteAndDropRecordTheirChanges) {
    IconCollection c;
    AddNamed(c, {"a"});
    // Item "b" is added with the family "Other", which makes it the foreign item in the selection.
    AddNamed(c, {"b"}, "Other");
    AddNamed(c, {"c"});
    // Paste onto a selection whose second item is foreign: false, but the first item changed, so
    // the document is modified and undo takes the change back.
    c.SelectAll();
    EXPECT_FALSE(c.PasteOverlaysXml(OverlaysText("Fam", {"p.vmvi"})));
    EXPECT_EQ(c.GetItem(0).overlayName, "p.vmvi");
    EXPECT_TRUE(c.IsModified());
    ASSERT_TRUE(c.Undo());
    EXPECT_EQ(c.GetItem(0).overlayName, "");
    ASSERT_TRUE(c.Redo());
    EXPECT_EQ(c.GetItem(0).overlayName, "p.vmvi");
    // A drop on an unselected item applies to that item only.
    SelectOnly(c, {0});
    // Item 2 is not selected, so the overlay applies to item 2 alone and item 2 becomes the
    // selection.
    EXPECT_EQ(c.DropXml(2, OverlaysText("Fam", {"q.vmvi"}), false, false), IconCollection::DropResult::kDone);
    EXPECT_EQ(c.GetItem(0).overlayName, "p.vmvi");
    EXPECT_EQ(c.GetItem(2).overlayName, "q.vmvi");
    EXPECT_EQ(Selection(c), "2");
    // Item 1 belongs to "Other", so the overlay of "Fam" is rejected with a result of its own.
    EXPECT_EQ(c.DropXml(1, OverlaysText("Fam", {"q.vmvi"}), false, false),
              IconCollection::DropResult::kForeignOverlayFamily);
    // Overlays need a target item, so a drop on empty space is refused.
    EXPECT_EQ(c.DropXml(-1, OverlaysText("Fam", {"q.vmvi"}), false, false), IconCollection::DropResult::kRefused);
    // No selection: no paste, no record.
    c.ClearSelection();
    const size_t records = c.GetUndoCount();
    EXPECT_FALSE(c.PasteOverlaysXml(OverlaysText("Fam", {"p.vmvi"})));
    EXPECT_EQ(c.GetUndoCount(), records);
}

// With at most one item selected, everything is sorted, without regard to case. With several
// selected, only they are sorted and gathered as one block at the first selected index, while the
// others keep their order: x at 1 and b at 3 give "z b x m q", with the selection "1 2".
TEST(IconCollection, SortByNameFormsOneBlockAndUndoes) {
    struct Case { const char* what; std::vector<std::string> names; std::vector<size_t> selected; bool ascending;
                  const char* sorted; const char* selection; };
    const Case cases[] = {
        {"all when nothing selected", {"C", "a", "B"}, {}, true, "a B C", "0 1 2"},
        {"descending", {"C", "a", "B"}, {}, false, "C B a", "0 1 2"},
        {"two apart become adjacent", {"z", "x", "m", "b", "q"}, {1, 3}, true, "z b x m q", "1 2"},
        {"one selected sorts all", {"b", "a"}, {1}, true, "a b", "0 1"},
    };
    for (const Case& k : cases) {
        IconCollection c;
        AddNamed(c, k.names);
        const std::string before = Names(c);
        SelectOnly(c, k.selected);
        if (k.ascending) c.SortByNameAscending(); else c.SortByNameDescending();
        EXPECT_EQ(Names(c), k.sorted) << k.what;
        EXPECT_EQ(Selection(c), k.selection) << k.what;
        ASSERT_TRUE(c.Undo());
        EXPECT_EQ(Names(c), before) << k.what;
        ASSERT_TRUE(c.Redo());
        EXPECT_EQ(Names(c), k.sorted) << k.what;
    }
    IconCollection single;
    AddNamed(single, {"only"});
    // Sorting a single item changes nothing and makes no undo record.
    single.SortByNameAscending();
    EXPECT_EQ(single.GetUndoCount(), 0u);
}

TEST(IconCollection, ApplyItemPropertiesSentinelsAndIndexedNames) {
    IconCollection c;
    AddNamed(c, {"a", "b", "c"});
    c.GetItem(1).overlayName = "plus.vmvi";
    c.GetItem(1).overlayPosition = 4;
    // The overlay is set directly on the item, so ItemChanged reports the edit to the collection.
    c.ItemChanged(1);

    CollectionItemProperties p;
    // With nothing selected no property is applied and no record is made.
    EXPECT_FALSE(c.ApplyItemProperties(p, true));  // nothing selected
    EXPECT_EQ(c.GetUndoCount(), 0u);

    struct Case { const char* what; bool index; CollectionItemProperties p; const char* expect; };
    CollectionItemProperties unchanged;
    CollectionItemProperties named;
    named.name = "Arrow";
    named.resourceId = "IDR";
    named.resourceIdValue = 200;
    named.overlayPosition = 1;
    named.colorize = 1;
    named.iconColour = *wxRED;
    named.backgroundShow = 0;
    named.opacity = 10;
    // The fields of each row are: name, identifier, value, overlay position, colorize, colour or
    // "unset", background shown, opacity. Default properties change nothing, yet still succeed and
    // record. Indexed names and identifiers get suffixes _1 to _n with consecutive values. The
    // overlay position reaches only item 1, the one with an overlay, and across several items the
    // opacity stays 255.
    const Case cases[] = {
        {"sentinels leave everything", true, unchanged,
         "a,ID_A,100,0,0,unset,1,255|b,ID_B,101,4,0,unset,1,255|c,ID_C,102,0,0,unset,1,255"},
        {"indexed", true, named,
         "Arrow_1,IDR_1,200,0,1,#FF0000,0,255|Arrow_2,IDR_2,201,1,1,#FF0000,0,255|Arrow_3,IDR_3,202,0,1,#FF0000,0,255"},
        {"not indexed", false, named,
         "Arrow,IDR,200,0,1,#FF0000,0,255|Arrow,IDR,200,1,1,#FF0000,0,255|Arrow,IDR,200,0,1,#FF0000,0,255"},
    };
    for (const Case& k : cases) {
        c.SelectAll();
        ASSERT_TRUE(c.ApplyItemProperties(k.p, k.index)) << k.what;
        std::string got;
        for (size_t i = 0; i < c.GetCount(); ++i) {
            const CollectionItem& it = c.GetItem(i);
            got += (i ? "|" : "") + wxString::Format("%s,%s,%d,%d,%d,%s,%d,%d", it.name, it.resourceId,
                                                     it.resourceIdValue, it.overlayPosition, it.colorize,
                                                     it.colorize ? ColourText(it.iconColour) : "unset",
                                                     it.backgroundShow, it.opacity)
                                        .utf8_string();
        }
        EXPECT_EQ(got, k.expect) << k.what;
        // Undo after each case, so the next case starts from the original values.
        ASSERT_TRUE(c.Undo());
    }
    // One item takes every value as given, the opacity included.
    SelectOnly(c, {2});
    ASSERT_TRUE(c.ApplyItemProperties(named, true));
    EXPECT_EQ(c.GetItem(2).name, "Arrow");
    EXPECT_EQ(c.GetItem(2).resourceId, "IDR");
    EXPECT_EQ(c.GetItem(2).overlayPosition, 1);
    EXPECT_EQ(c.GetItem(2).opacity, 10);
    // A later addition does not take a value or an identifier the sheet gave away.
    AddNamed(c, {"Arrow"});
    EXPECT_EQ(c.GetItem(3).resourceId, "ID_ARROW");
    // Values 100, 101 and 200 are held, so the next free value is 102, not 103.
    EXPECT_EQ(c.GetItem(3).resourceIdValue, 102);  // 100, 101 and 200 are held
}

TEST(IconCollection, UndoRedoSequences) {
    IconCollection c;
    AddNamed(c, {"a", "b", "c", "d"});
    // Delete b and d; undo re-inserts them at their places, selected; redo deletes them again and
    // selects the item that took the first index's place.
    SelectOnly(c, {1, 3});
    ASSERT_TRUE(c.DeleteSelection());
    EXPECT_EQ(Names(c), "a c");
    EXPECT_EQ(Selection(c), "1");
    ASSERT_TRUE(c.Undo());
    EXPECT_EQ(Names(c), "a b c d");
    EXPECT_EQ(Selection(c), "1 3");
    ASSERT_TRUE(c.Redo());
    EXPECT_EQ(Names(c), "a c");
    EXPECT_EQ(Selection(c), "1");
    // Deleting the tail selects the new last item.
    SelectOnly(c, {1});
    ASSERT_TRUE(c.DeleteSelection());
    EXPECT_EQ(Selection(c), "0");

    // Modify: undo restores fields (and shares the old picture), redo applies them again.
    IconCollection m;
    AddNamed(m, {"a", "b"});
    m.GetItem(0).image = wxImage(4, 4);
    SelectOnly(m, {0, 1});
    // Setting the overlay position records the old fields, including the 4 x 4 picture.
    ASSERT_TRUE(m.SetOverlayPosition(3));
    m.GetItem(0).image = wxImage(8, 8);  // the view's forced reload
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.GetItem(0).overlayPosition, 0);
    // Undo brings back the picture captured with the record, not the 8 x 8 reload.
    EXPECT_EQ(m.GetItem(0).image.GetWidth(), 4);
    ASSERT_TRUE(m.Redo());
    EXPECT_EQ(m.GetItem(1).overlayPosition, 3);

    // After two undos a new edit drops the undone records: redo then does nothing.
    IconCollection u;
    AddNamed(u, {"c", "a", "b"});
    // The sort makes one record and RemoveOverlay another, so two undos reach position 0.
    u.SortByNameAscending();
    SelectOnly(u, {0});
    ASSERT_TRUE(u.RemoveOverlay());
    ASSERT_TRUE(u.Undo());
    ASSERT_TRUE(u.Undo());
    EXPECT_EQ(Names(u), "c a b");
    EXPECT_EQ(u.GetUndoPosition(), 0u);
    u.SetModified(false);
    EXPECT_FALSE(u.Undo());  // nothing to undo: the flag stays
    EXPECT_FALSE(u.IsModified());
    SelectOnly(u, {2});
    ASSERT_TRUE(u.DeleteSelection());
    // The new delete discards both undone records, leaving a single record with nothing to redo.
    EXPECT_EQ(u.GetUndoCount(), 1u);
    EXPECT_FALSE(u.Redo());
    EXPECT_EQ(Names(u), "c a");

    // Undo of a paste that added nothing restores the selection; undo of an empty delete only
    // clears it.
    IconCollection e;
    AddNamed(e, {"a", "b"});
    SelectOnly(e, {1});
    // The empty paste still succeeds and records, so its undo can be checked for the selection.
    ASSERT_TRUE(e.PasteIconsXml(IconsText({})));
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(Selection(e), "1");
    e.ClearSelection();
    // A delete record that captured no items; undoing it must leave the items as they are.
    e.NewUndoRecord(CollectionUndoRecord::kDelete).CaptureDeleted();
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(Names(e), "a b");
}

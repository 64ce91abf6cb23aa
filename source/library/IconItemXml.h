#pragma once
// The XML vocabulary of composed icons and the documents built from it:
//   Icon     one composed icon (names, resource identifier, composition settings)
//   Overlay  one overlay choice (family, overlay file, corner)
//   VelmoraIconCollection  Icon elements of collection items (files and the clipboard)
//   VelmoraIconList        Icon elements of icons picked in the icons view
//   VelmoraOverlayCollection  Overlay elements of overlays picked in the overlays view
// Elements carry no attributes; each holds child elements or one text. Writers list children in
// a fixed order. The element writers put their element in front of the root's children (as the
// toolkit's node constructor does, in constant time), so writers of lists go from the last item
// to the first; readers match names exactly, skip children they do not know, and leave the
// default of a missing child. Texts exchanged by drag and drop or the clipboard start with the
// 38-character declaration kXmlDeclaration; receivers take no other text.
//
// The codecs read into and write from plain records; nothing here touches a window.

#include "library/CollectionItem.h"
#include "svg/IconCompositionSettings.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

class wxXmlDocument;
class wxXmlNode;

/// The declaration every exchanged document text begins with.
inline constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

/// Root names of the documents.
inline constexpr const char* kIconCollectionRoot = "VelmoraIconCollection";
inline constexpr const char* kIconListRoot = "VelmoraIconList";
inline constexpr const char* kOverlayCollectionRoot = "VelmoraOverlayCollection";

/// What one Icon element holds, as read (before the installed set is consulted).
struct IconRecord {
    wxString name;
    bool hasBackground = false;
    wxString iconFile;
    wxString family;
    wxString set;
    wxString overlayName;
    std::optional<int32_t> resourceIdValue;  ///< present in the element
    std::optional<wxString> resourceId;      ///< present in the element
    /// Composition values as read; absent children keep: line stroke 0, opacity 255, colorize
    /// mode 0, no colorizing, background hidden, overlay position 4, dark mode off, empty maps,
    /// and the composition's default colours (black icon and overlay, white background), which
    /// a colour text that does not convert also leaves. The overlay offset is never read.
    IconCompositionSettings settings;

    IconRecord();
};

/// One Overlay element.
struct OverlayRecord {
    wxString overlayName;
    int32_t overlayPosition = 4;
};

/// True when the text's first 38 characters are exactly kXmlDeclaration.
bool HasXmlDeclaration(const wxString& text);

/// Appends the composition children of the settings to the element.
void WriteCompositionElements(const IconCompositionSettings& settings, wxXmlNode* element);
/// Puts one Icon element for a collection item in front of the root's children. Returns true.
bool WriteIconElement(const CollectionItem& item, wxXmlNode* root);
/// Puts one Icon element for an icon file shown in the icons view in front of the root's children: names from the path
/// (family/set[/large]/file), empty resource identifier, the given settings (the generation
/// pane's) and has-background flag (the shown set's background option). Returns true.
bool WriteStockIconElement(const wxString& iconPath, wxXmlNode* root, const IconCompositionSettings& settings,
                           bool hasBackground);
/// Puts one Overlay element for an overlay file (family/Overlays[/large]/file) at the corner in
/// front of the root's children.
/// Returns true.
bool WriteStockOverlayElement(const wxString& overlayPath, wxXmlNode* root, int32_t overlayPosition);

/// Reads one Icon element.
IconRecord ReadIconElement(const wxXmlNode* icon);

/// The settings a read Icon element gives an item: with the stock set of its family and set
/// installed (FindIconSet), that set's overlay offset and, for colorize mode 0, its colorization;
/// otherwise overlay offset 0 and the mode as read.
IconCompositionSettings ResolveRecordSettings(const IconRecord& record);

/// Parses a text into a document (no declaration test). False when it does not parse.
bool ParseXmlText(const wxString& text, wxXmlDocument& doc);
/// Saves a document into a text (UTF-8 conversion, indentation 2).
wxString XmlDocumentToText(const wxXmlDocument& doc);

/// The Icon elements of a VelmoraIconCollection or VelmoraIconList document text, in document
/// order. False (records empty) when the text does not parse or has another root.
bool ReadIconDocument(const wxString& text, std::vector<IconRecord>& records);
/// The Overlay elements of a VelmoraOverlayCollection text and the document's family (the last
/// StockIconFamily read). False when the text does not parse or has another root.
bool ReadOverlayDocument(const wxString& text, std::vector<OverlayRecord>& overlays, wxString& family);

/// A VelmoraIconCollection text of the items, in the given order, without Name.
wxString ItemsToXml(const std::vector<const CollectionItem*>& items);
/// A VelmoraIconList text of the icon files, in order; empty text for an empty list.
wxString IconListToXml(const std::vector<wxString>& iconPaths, const IconCompositionSettings& settings, bool hasBackground);
/// A VelmoraOverlayCollection text of the overlay files at the corner; empty for an empty list.
wxString OverlayListToXml(const std::vector<wxString>& overlayPaths, int32_t overlayPosition);

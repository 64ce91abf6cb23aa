/*
 * Turns composed icons and overlay picks into XML texts and back. Writers build a wxXmlDocument
 * whose root gets one Icon or Overlay element per item, each filled by AddTextElement with
 * children in a fixed order. The list writers walk their input backwards because each element is
 * put in front of the root's children, and XmlDocumentToText then serialises the document. Readers
 * parse with ParseXmlText, check the root name, and fold each element's children into IconRecord
 * or OverlayRecord values through the lenient Read helpers. ResolveRecordSettings then completes a
 * read record with the installed set's values.
 */
#include "library/IconItemXml.h"

#include "utilities/XmlText.h"

#include "platform/Paths.h"
#include "utilities/FileUtils.h"
#include "utilities/IconSetInfo.h"
#include "utilities/TextUtils.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <cmath>

namespace {

// Appends <name>text</name> to the parent, after its existing children (elements have few
// children; lists of elements are built by prepending instead).
void AddTextElement(wxXmlNode* parent, const wxString& name, const wxString& text) {
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
    parent->AddChild(element);
}

wxString IntText(long value) { return wxString::Format("%ld", value); }

wxString ColourText(const wxColour& colour) {
    // An invalid colour gives empty text. A valid one gives "#RRGGBB" in upper case, e.g.
    // "#FF8000", which ReadColour converts back.
    return colour.IsOk() ? colour.GetAsString(wxC2S_HTML_SYNTAX).Upper() : wxString();
}

long ReadInt(const wxString& text) {
    // This 0 is what comes back when ParseCInteger stores nothing.
    long value = 0;
    ParseCInteger(text, value);
    return value;
}

// Only a value of exactly 1 is true, so "0", "2" and "-1" all read false.
bool ReadBool(const wxString& text) { return ReadInt(text) == 1; }

double ReadDouble(const wxString& text) {
    double value = 0.0;
    ParseCDouble(text, value);
    // Non-finite results are replaced by 0 as well.
    return std::isfinite(value) ? value : 0.0;
}

// Text that does not convert leaves the colour as it was.
void ReadColour(const wxString& text, wxColour& colour) {
    wxColour parsed;
    // Surrounding whitespace is stripped first, so " #FF0000 " converts. When Set fails, the
    // caller's colour is not touched.
    if (parsed.Set(text.Strip(wxString::both))) colour = parsed;
}

// The base name of one path component as the toolkit's path split takes it: the text before its
// last '.'; a component without a dot (or starting with its only dot) stays whole.
wxString ComponentName(const wxString& component) {
    // Examples: "Material.v2" gives "Material", "home" stays "home", and ".hidden" stays
    // ".hidden".
    const size_t dot = component.find_last_of('.');
    if (dot == wxString::npos || dot == 0) return component;
    return component.substr(0, dot);
}

// The "large" folder of a set, found on disk without regard to case.
bool IsLargeFolder(const wxString& component) { return ComponentName(component).CmpNoCase("large") == 0; }

// Splits off the last component of a folder path.
wxString PopComponent(wxString& folder) {
    wxString parent, last;
    SplitFolderAndName(folder, parent, last);
    // When no separator is left, the folder is itself the last component, so the parent is
    // cleared. Example: "Root/Fam/Set" pops "Set" and leaves "Root/Fam", while "Fam" pops "Fam"
    // and leaves empty text.
    if (folder.find(platform::kPathSeparator) == wxString::npos) parent.clear();
    folder = parent;
    return last;
}

wxXmlNode* FirstChild(const wxXmlDocument& doc) {
    // Null when the document has no root, which ends the callers' loops at once.
    return doc.GetRoot() ? doc.GetRoot()->GetChildren() : nullptr;
}

}  // namespace

IconRecord::IconRecord() {
    // Reset supplies the base values. The overlay corner and the hidden background are set after
    // it, so they replace whatever Reset chose.
    settings.Reset();
    settings.overlayPosition = 4;
    settings.backgroundShow = false;
}

bool HasXmlDeclaration(const wxString& text) {
    static const wxString declaration = wxString::FromUTF8(kXmlDeclaration);
    // The comparison is exact and starts at position 0. A leading byte-order mark, space or line
    // break makes the test fail, and so does a text shorter than the declaration.
    return text.length() >= declaration.length() && text.compare(0, declaration.length(), declaration) == 0;
}

void WriteCompositionElements(const IconCompositionSettings& s, wxXmlNode* element) {
    // FromCDouble writes a '.' separator whatever the locale, with six decimals; 1.5 becomes
    // "1.500000".
    AddTextElement(element, wxS("LineStroke"), wxString::FromCDouble(s.lineStroke, 6));
    AddTextElement(element, wxS("OverlayOffset"), IntText(s.overlayOffset));
    AddTextElement(element, wxS("Opacity"), IntText(s.opacity));
    AddTextElement(element, wxS("ColorizeMode"), IntText(s.colorizeMode));
    // Colour children are written only while their flag is set. ReadIconElement sets the flag from
    // the child's presence alone, so the flags survive a round trip.
    if (s.colorizeOverlay) AddTextElement(element, wxS("ColorizeOverlay"), ColourText(s.overlayColor));
    if (s.colorize) AddTextElement(element, wxS("Colorize"), ColourText(s.colorizeColor));
    // Background children exist only for colorize mode 3. In any other mode, a reader keeps the
    // hidden background and the default colour.
    if (s.colorizeMode == 3) {
        if (s.backgroundColorize) AddTextElement(element, wxS("BackgroundColorize"), ColourText(s.backgroundColor));
        AddTextElement(element, wxS("BackgroundShow"), s.backgroundShow ? "1" : "0");
    }
    AddTextElement(element, wxS("StockOverlayPos"), IntText(s.overlayPosition));
    AddTextElement(element, wxS("DarkMode"), IntText(s.darkMode));
    // The dark mode value is written as it is, but the reader turns only 1 into dark mode on.
    if (s.darkMode != 0 && !s.darkModeFromColors.empty()) {
        wxString text;
        // Pairs are joined as from|to with bars between them; two pairs give
        // "#000000|#FFFFFF|#FF0000|#00FFFF". A from colour without a matching to colour leaves an
        // empty token, and the reader drops that pair.
        for (size_t i = 0; i < s.darkModeFromColors.size(); ++i) {
            if (i > 0) text += "|";
            text += ColourText(s.darkModeFromColors[i]) + "|" +
                    (i < s.darkModeToColors.size() ? ColourText(s.darkModeToColors[i]) : wxString());
        }
        AddTextElement(element, wxS("DarkModeColorTransformation"), text);
    }
}

bool WriteIconElement(const CollectionItem& item, wxXmlNode* root) {
    auto* icon = new wxXmlNode(root, wxXML_ELEMENT_NODE, wxS("Icon"));
    AddTextElement(icon, wxS("Name"), item.name);
    AddTextElement(icon, wxS("HasBackground"), item.hasBackground ? "1" : "0");
    AddTextElement(icon, wxS("StockIconName"), item.iconFile);
    AddTextElement(icon, wxS("StockIconFamily"), item.family);
    AddTextElement(icon, wxS("StockIconSet"), item.set);
    AddTextElement(icon, wxS("StockOverlayName"), item.overlayName);
    AddTextElement(icon, wxS("ResourceIDValue"), IntText(item.resourceIdValue));
    AddTextElement(icon, wxS("ResourceID"), item.resourceId);
    IconCompositionSettings settings;
    item.GetCompositionSettings(settings);
    WriteCompositionElements(settings, icon);
    return true;
}

bool WriteStockIconElement(const wxString& iconPath, wxXmlNode* root, const IconCompositionSettings& settings,
                           bool hasBackground) {
    wxString folder, file;
    // Traced for "Root/Material.v2/Outline/large/home.svg": the file is "home.svg", the pops drop
    // "large" and take the set "Outline", the family becomes "Material" after ComponentName, and
    // Name becomes "home".
    SplitFolderAndName(iconPath, folder, file);
    // A bare file name leaves the folder empty before any component is popped.
    if (iconPath.find(platform::kPathSeparator) == wxString::npos) folder.clear();
    wxString setComponent = PopComponent(folder);
    // The test goes through ComponentName and ignores case, so "Large" and "large.x" also count as
    // the size folder.
    if (IsLargeFolder(setComponent)) setComponent = PopComponent(folder);
    const wxString family = ComponentName(PopComponent(folder));
    auto* icon = new wxXmlNode(root, wxXML_ELEMENT_NODE, wxS("Icon"));
    AddTextElement(icon, wxS("Name"), ComponentName(file));
    AddTextElement(icon, wxS("HasBackground"), hasBackground ? "1" : "0");
    AddTextElement(icon, wxS("StockIconName"), file);
    AddTextElement(icon, wxS("StockIconFamily"), family);
    AddTextElement(icon, wxS("StockIconSet"), ComponentName(setComponent));
    AddTextElement(icon, wxS("StockOverlayName"), wxString());
    // Stock icons carry no resource identifier: the value is 0 and the text is empty, yet both
    // children are present when read.
    AddTextElement(icon, wxS("ResourceIDValue"), "0");
    AddTextElement(icon, wxS("ResourceID"), wxString());
    WriteCompositionElements(settings, icon);
    return true;
}

bool WriteStockOverlayElement(const wxString& overlayPath, wxXmlNode* root, int32_t overlayPosition) {
    wxString folder, file;
    SplitFolderAndName(overlayPath, folder, file);
    if (overlayPath.find(platform::kPathSeparator) == wxString::npos) folder.clear();
    // The component after an optional large folder is the overlays folder itself, and it is
    // dropped. The family sits above it, so "Root/Fam/Overlays/large/star.svg" gives the family
    // "Fam".
    if (IsLargeFolder(PopComponent(folder))) PopComponent(folder);
    const wxString family = ComponentName(PopComponent(folder));
    auto* overlay = new wxXmlNode(root, wxXML_ELEMENT_NODE, wxS("Overlay"));
    AddTextElement(overlay, wxS("StockIconFamily"), family);
    // Unlike an Icon's Name, the overlay name keeps its extension.
    AddTextElement(overlay, wxS("StockOverlayName"), file);
    AddTextElement(overlay, wxS("StockOverlayPos"), IntText(overlayPosition));
    return true;
}

IconRecord ReadIconElement(const wxXmlNode* icon) {
    IconRecord r;
    IconCompositionSettings& s = r.settings;
    // Children are matched in document order, so a repeated child overwrites the earlier one.
    // Non-element nodes and unknown names such as OverlayOffset are skipped.
    for (const wxXmlNode* child = icon->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString& n = child->GetName();
        const wxString text = child->GetNodeContent();
        if (n == wxS("Name")) r.name = text;
        else if (n == wxS("HasBackground")) r.hasBackground = ReadBool(text);
        else if (n == wxS("StockIconName")) r.iconFile = text;
        else if (n == wxS("StockIconFamily")) r.family = text;
        else if (n == wxS("StockIconSet")) r.set = text;
        else if (n == wxS("StockOverlayName")) r.overlayName = text;
        else if (n == wxS("ResourceIDValue")) r.resourceIdValue = int32_t(ReadInt(text));
        else if (n == wxS("ResourceID")) r.resourceId = text;
        else if (n == wxS("LineStroke")) s.lineStroke = ReadDouble(text);
        else if (n == wxS("Opacity")) s.opacity = int32_t(ReadInt(text));
        else if (n == wxS("ColorizeMode")) s.colorizeMode = int32_t(ReadInt(text));
        else if (n == wxS("ColorizeOverlay") || n == wxS("ColorizeOverlays")) {
            // The flag comes from presence alone, so a colour text that does not convert still
            // turns colorizing on, with the colour left as it was.
            s.colorizeOverlay = true;
            ReadColour(text, s.overlayColor);
        } else if (n == wxS("Colorize")) {
            s.colorize = true;
            ReadColour(text, s.colorizeColor);
        } else if (n == wxS("BackgroundColorize")) {
            s.backgroundColorize = true;
            ReadColour(text, s.backgroundColor);
        } else if (n == wxS("BackgroundShow")) s.backgroundShow = ReadBool(text);
        else if (n == wxS("StockOverlayPos")) s.overlayPosition = int32_t(ReadInt(text));
        else if (n == wxS("DarkMode")) s.darkMode = ReadBool(text) ? 1 : 0;
        else if (n == wxS("DarkModeColorTransformation")) {
            wxArrayString tokens;
            SplitBarList(text, tokens);
            ColorList from, to;
            // Tokens are taken in pairs, and an odd trailing token is ignored. A pair is dropped
            // when either side fails to convert, so from and to end with equal length.
            // "#000000|#FFFFFF|bad|#00FF00|#111111" keeps one pair.
            for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
                wxColour a, b;
                ReadColour(tokens[i], a);
                ReadColour(tokens[i + 1], b);
                if (!a.IsOk() || !b.IsOk()) continue;
                from.push_back(a);
                to.push_back(b);
            }
            s.SetDarkModeColors(from, to);
        }
    }
    return r;
}

IconCompositionSettings ResolveRecordSettings(const IconRecord& r) {
    const IconCompositionSettings& s = r.settings;
    int32_t overlayOffset = 0;
    int32_t colorizeMode = s.colorizeMode;
    // The lookup uses the record's family and set names. Without a matching installed set, the
    // offset stays 0 and the mode stays as read.
    if (const IconSetInfo* info = FindIconSet(r.family, r.set)) {
        overlayOffset = info->OverlayOffset;
        // Mode 0 defers to the set: a record with mode 0 in a set whose Colorization is 2 resolves
        // to 2, while mode 1 stays 1.
        if (colorizeMode == 0) colorizeMode = info->Colorization;
    }
    IconCompositionSettings result(s.overlayPosition, s.colorize, s.colorizeColor, s.colorizeOverlay, s.overlayColor,
                                   colorizeMode, s.opacity, overlayOffset, s.darkMode, s.backgroundShow,
                                   s.backgroundColorize, s.backgroundColor, s.lineStroke);
    // The dark mode maps are not among the constructor's arguments, so they are copied here.
    result.SetDarkModeColors(s.darkModeFromColors, s.darkModeToColors);
    return result;
}

bool ParseXmlText(const wxString& text, wxXmlDocument& doc) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // Empty text fails at once. A parse that yields no root also fails, so callers may use GetRoot
    // without a check.
    if (utf8.length() == 0) return false;
    // The text is read in one linear pass, its encoding from its declaration as before.
    return ::ParseXmlText(utf8.data(), utf8.length(), doc) && doc.GetRoot();
}

wxString XmlDocumentToText(const wxXmlDocument& doc) { return SaveXmlText(doc); }

bool ReadIconDocument(const wxString& text, std::vector<IconRecord>& records) {
    // Cleared first, so a false result always leaves no records.
    records.clear();
    wxXmlDocument doc;
    if (!ParseXmlText(text, doc)) return false;
    const wxString& root = doc.GetRoot()->GetName();
    // Both icon roots hold the same Icon layout; an overlay collection is refused here.
    if (root != kIconCollectionRoot && root != kIconListRoot) return false;
    for (const wxXmlNode* child = FirstChild(doc); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == wxS("Icon"))
            records.push_back(ReadIconElement(child));
    return true;
}

bool ReadOverlayDocument(const wxString& text, std::vector<OverlayRecord>& overlays, wxString& family) {
    // Both outputs are cleared first, so a failure leaves them empty.
    overlays.clear();
    family.clear();
    wxXmlDocument doc;
    if (!ParseXmlText(text, doc) || doc.GetRoot()->GetName() != kOverlayCollectionRoot) return false;
    for (const wxXmlNode* child = FirstChild(doc); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != wxS("Overlay")) continue;
        OverlayRecord overlay;
        for (const wxXmlNode* field = child->GetChildren(); field; field = field->GetNext()) {
            if (field->GetType() != wxXML_ELEMENT_NODE) continue;
            // The family belongs to the document, not to one overlay: each Overlay overwrites it,
            // so the last one read wins.
            if (field->GetName() == wxS("StockIconFamily")) family = field->GetNodeContent();
            else if (field->GetName() == wxS("StockOverlayName")) overlay.overlayName = field->GetNodeContent();
            else if (field->GetName() == wxS("StockOverlayPos")) overlay.overlayPosition = int32_t(ReadInt(field->GetNodeContent()));
        }
        // An Overlay without children is still kept, with an empty name and corner 4.
        overlays.push_back(overlay);
    }
    return true;
}

wxString ItemsToXml(const std::vector<const CollectionItem*>& items) {
    wxXmlDocument doc;
    // Unlike the two list writers, an empty item list still gives a document with an empty root.
    doc.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, kIconCollectionRoot));
    // Walking backwards undoes the prepending, so the Icon elements come out in the items' order.
    for (auto it = items.rbegin(); it != items.rend(); ++it) WriteIconElement(**it, doc.GetRoot());
    return XmlDocumentToText(doc);
}

wxString IconListToXml(const std::vector<wxString>& iconPaths, const IconCompositionSettings& settings, bool hasBackground) {
    if (iconPaths.empty()) return wxString();
    wxXmlDocument doc;
    doc.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, kIconListRoot));
    // Every file gets the same settings and has-background flag.
    for (auto it = iconPaths.rbegin(); it != iconPaths.rend(); ++it)
        WriteStockIconElement(*it, doc.GetRoot(), settings, hasBackground);
    return XmlDocumentToText(doc);
}

wxString OverlayListToXml(const std::vector<wxString>& overlayPaths, int32_t overlayPosition) {
    if (overlayPaths.empty()) return wxString();
    wxXmlDocument doc;
    doc.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, kOverlayCollectionRoot));
    for (auto it = overlayPaths.rbegin(); it != overlayPaths.rend(); ++it)
        WriteStockOverlayElement(*it, doc.GetRoot(), overlayPosition);
    return XmlDocumentToText(doc);
}

/*
 * Loads colour palettes once per run from gColorPalettesFolder into gColorPalettes: XML ".vmpal"
 * files through LoadXmlPalette and colour-swatch ".aco" files through LoadAcoPalette. Palettes
 * longer than the menu numbering allows are cut by LimitPaletteEntries. The menu numbers entries
 * with PaletteMenuId (kPaletteMenuFirstId + palette × 100 + entry), and PaletteColourFromMenuId
 * turns such an id back into a colour from the same list. AddRecentColor keeps gRecentColors free
 * of duplicates, newest first.
 */
#include "library/ColourPalettes.h"

#include "utilities/XmlText.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "utilities/ColorSpace.h"
#include "utilities/Globals.h"

std::vector<ColorPalette> gColorPalettes;
bool gColorPalettesLoaded = false;

namespace {

constexpr char kDefaultPaletteName[] = "_default.vmpal";
/// Colour-swatch files are a few kilobytes; anything beyond this is not one.
constexpr size_t kMaxAcoFileSize = size_t(4) << 20;

// Two invalid colours count as equal; an invalid and a valid one never do.
bool SameColour(const wxColour& a, const wxColour& b) {
    if (a.IsOk() != b.IsOk()) return false;
    if (!a.IsOk()) return true;
    return a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue() && a.Alpha() == b.Alpha();
}

/// Cuts a palette longer than the menu numbering allows, with a warning.
void LimitPaletteEntries(ColorPalette& palette) {
    if (palette.size() <= kMaxPaletteEntries) return;
    wxLogWarning(_("The color palette \"%s\" has %d entries; only the first %d are offered."), palette.name,
                 int(palette.size()), int(kMaxPaletteEntries));
    // Colours and names are cut together so the two lists stay the same length.
    palette.colours.resize(kMaxPaletteEntries);
    palette.names.resize(kMaxPaletteEntries);
}

/// Big-endian words of a colour-swatch file held in memory, every read checked against its end.
class AcoReader {
public:
    explicit AcoReader(std::string data) : m_data(std::move(data)) {}

    size_t size() const { return m_data.size(); }
    size_t offset() const { return m_offset; }
    void Seek(size_t offset) { m_offset = offset; }
    // Written so an offset past the end, possible after Seek or Skip, reports false instead of
    // wrapping around.
    bool Has(size_t bytes) const { return m_offset <= m_data.size() && m_data.size() - m_offset >= bytes; }

    /// The next word; false at the end of the data.
    bool Word(uint16_t& value) {
        if (!Has(2)) return false;
        // Words are big-endian: the first byte is the high one.
        value = uint16_t(uint8_t(m_data[m_offset]) << 8 | uint8_t(m_data[m_offset + 1]));
        m_offset += 2;
        return true;
    }
    const char* Here() const { return m_data.data() + m_offset; }
    // Unchecked; the next Has or Word catches an offset that ran past the end.
    void Skip(size_t bytes) { m_offset += bytes; }

private:
    std::string m_data;
    size_t m_offset = 0;
};

int Channel(double value) {
    // Truncates rather than rounds: 0.5 × 255 = 127.5 gives 127; the clamp keeps values outside
    // 0..1 in range.
    const int channel = static_cast<int>(std::trunc(value * 255.0));
    return std::clamp(channel, 0, 255);
}

double Fraction(uint16_t word) { return word / 65535.0; }

/// The colour of one entry; false for a colour space the reader does not know.
bool AcoColour(uint16_t space, const uint16_t (&w)[4], wxColour& colour) {
    switch (space) {
        case 0:  // RGB: the high bytes
            // Keeps the high byte of each 16-bit channel: 0xFF00 gives 255.
            colour.Set(w[0] >> 8, w[1] >> 8, w[2] >> 8, 255);
            return true;
        case 1: {  // HSB
            double hue = Fraction(w[0]);
            // A hue of exactly one turn wraps to zero.
            if (hue >= 1.0) hue = 0.0;
            double r = 0, g = 0, b = 0;
            HsbToRgb(hue, Fraction(w[1]), Fraction(w[2]), r, g, b);
            colour.Set(Channel(r), Channel(g), Channel(b), 255);
            return true;
        }
        case 2: {  // CMYK, stored as 65535 minus the ink
            // A stored 0 is full ink (1.0), and 65535 is none.
            const auto ink = [&](int i) { return std::clamp(1.0 - Fraction(w[i]), 0.0, 1.0); };
            const double k = ink(3);
            // Example: no black (k 0) and full cyan ink makes red 1 − 1 = 0, so the channel is 0.
            const auto channel = [&](int i) { return Channel(1.0 - (ink(i) * (1.0 - k) + k)); };
            colour.Set(channel(0), channel(1), channel(2), 255);
            return true;
        }
        case 8: {  // grey, 0 white to 10000 black
            // Example: 5000 gives 1 − 0.5 = 0.5, which Channel makes 127.
            const int grey = Channel(1.0 - w[0] / 10000.0);
            colour.Set(grey, grey, grey, 255);
            return true;
        }
        default:
            return false;
    }
}

/// Reads count entries from the reader's position into the palette.
bool ReadAcoEntries(AcoReader& reader, size_t count, bool named, ColorPalette& palette, wxString& error) {
    for (size_t i = 0; i < count; ++i) {
        uint16_t space = 0;
        uint16_t w[4] = {};
        // Each entry is five words: the colour space followed by four values.
        if (!reader.Word(space) || !reader.Word(w[0]) || !reader.Word(w[1]) || !reader.Word(w[2]) ||
            !reader.Word(w[3])) {
            error = wxString::Format("the file ends inside entry %d of %d", int(i + 1), int(count));
            return false;
        }
        wxColour colour;
        if (!AcoColour(space, w, colour)) {
            error = wxString::Format("entry %d uses colour space %u, which is not supported "
                                     "(RGB, HSB, CMYK and grey are)",
                                     int(i + 1), unsigned(space));
            return false;
        }
        wxString name;
        if (named) {
            uint16_t skipped = 0, length = 0;
            // A name is two words, one ignored and one giving the length in UTF-16 units, followed
            // by that many units; the whole name must be present.
            if (!reader.Word(skipped) || !reader.Word(length) || !reader.Has(size_t(length) * 2)) {
                error = wxString::Format("the file ends inside the name of entry %d of %d", int(i + 1), int(count));
                return false;
            }
            size_t units = 0;
            while (units < length && (reader.Here()[units * 2] != 0 || reader.Here()[units * 2 + 1] != 0)) ++units;
            name = wxString(reader.Here(), wxMBConvUTF16BE(), units * 2);
            // A name that is not UTF-16 gets a number rather than becoming a break.
            if (units > 0 && name.empty()) name = wxString::Format(_("Color %d"), int(i + 1));
            // The full stored length is skipped, whatever part of it was decoded.
            reader.Skip(size_t(length) * 2);
        } else {
            // Unnamed entries are numbered from 1, so they are never taken for breaks.
            name = wxString::Format(_("Color %d"), int(i + 1));
        }
        palette.Append(colour, name);
    }
    return true;
}

bool ReadWholeFile(const wxString& path, std::string& data, wxString& error) {
    wxFile file;
    {
        // Silences wxWidgets' own error log; the reason goes back through error instead.
        wxLogNull quiet;
        if (!wxFileName::FileExists(path) || !file.Open(path)) {
            error = "the file cannot be opened";
            return false;
        }
    }
    const wxFileOffset length = file.Length();
    // Checked before reading, so a large file is never loaded into memory.
    if (length < 0 || size_t(length) > kMaxAcoFileSize) {
        error = "the file is too large for a colour-swatch file";
        return false;
    }
    data.resize(size_t(length));
    if (length > 0 && file.Read(data.data(), data.size()) != ssize_t(data.size())) {
        error = "the file cannot be read";
        return false;
    }
    return true;
}

}  // namespace

bool LoadXmlPalette(ColorPalette& palette, const wxString& path, wxString* error) {
    wxXmlDocument document;
    {
        wxLogNull quiet;
        // LoadXmlFile may fill error. A wrong root below returns false without filling it, and the
        // caller's default reason is left standing.
        if (!wxFileName::FileExists(path) || !LoadXmlFile(path, document, error)) return false;
    }
    const wxXmlNode* root = document.GetRoot();
    if (!root || root->GetName() != "VelmoraPalette") return false;
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == "Name") {
            palette.name = child->GetNodeContent();
        } else if (child->GetName() == "Swatch") {
            wxString name;
            wxColour colour;
            for (const wxXmlNode* part = child->GetChildren(); part; part = part->GetNext()) {
                // When a part appears twice, the last one wins.
                if (part->GetName() == "Name") name = part->GetNodeContent();
                if (part->GetName() == "Color") {
                    wxColour read;
                    // An unreadable colour is still appended, as an invalid colour; the menu
                    // leaves such entries out.
                    colour = read.Set(part->GetNodeContent().Strip(wxString::both)) ? read : wxColour();
                }
            }
            palette.Append(colour, name);
        } else if (child->GetName() == "Break") {
            // A break is a black entry with an empty name.
            palette.Append(wxColour(0, 0, 0), wxString());
        }
    }
    return true;
}

bool LoadAcoPalette(ColorPalette& palette, const wxString& path, wxString* error) {
    wxString reason;
    const auto fail = [&](const wxString& why) {
        if (error) *error = why;
        return false;
    };
    std::string data;
    if (!ReadWholeFile(path, data, reason)) return fail(reason);
    // The palette is named after the file name without its extension.
    palette.name = wxFileName(path).GetName();

    AcoReader reader(std::move(data));
    uint16_t version = 0, count = 0;
    if (!reader.Word(version) || !reader.Word(count)) return fail("the file ends inside its header");
    if (count == 0) return fail("the file holds no colours");
    // The count is checked before the version, so an empty file of any version reports that it
    // holds no colours.
    if (version != 1 && version != 2) return fail(wxString::Format("version %u is not a colour-swatch version", unsigned(version)));

    // A version-1 section may be followed by a version-2 section with the same colours and names.
    // A file whose header already says 2 holds named entries from the start.
    const size_t secondSection = 4 + size_t(count) * 10;
    if (version == 1 && reader.size() > secondSection) {
        reader.Seek(secondSection);
        uint16_t secondVersion = 0, secondCount = 0;
        // When the word there is not 2, the version-1 section is read instead. A version-2 section
        // that then fails is reported as it is, with no fallback.
        if (reader.Word(secondVersion) && secondVersion == 2) {
            if (!reader.Word(secondCount)) return fail("the file ends inside its second header");
            if (secondCount == 0) return fail("the second section holds no colours");
            if (!ReadAcoEntries(reader, secondCount, true, palette, reason)) return fail(reason);
            LimitPaletteEntries(palette);
            return true;
        }
    }
    // Back to just after the header, where the first section's entries begin.
    reader.Seek(4);
    if (!ReadAcoEntries(reader, count, version == 2, palette, reason)) return fail(reason);
    LimitPaletteEntries(palette);
    return true;
}

void LoadColorPalettes() {
    if (gColorPalettesLoaded) return;
    // Set before anything is read, so a missing folder or failed files are not retried on later
    // calls.
    gColorPalettesLoaded = true;
    gColorPalettes.clear();

    const wxString folder = gColorPalettesFolder;
    const auto load = [](const wxString& path, bool aco) {
        ColorPalette palette;
        // The default reason stays for a loader that fails without giving one.
        wxString error = "the file is not a palette";
        const bool loaded = aco ? LoadAcoPalette(palette, path, &error) : LoadXmlPalette(palette, path, &error);
        if (!loaded) {
            wxLogVerbose("Color palette \"%s\" left out: %s.", path, error);
            return;
        }
        // Swatch palettes are already cut by LoadAcoPalette.
        if (!aco) LimitPaletteEntries(palette);
        gColorPalettes.push_back(std::move(palette));
    };
    if (folder.empty() || !wxDirExists(folder)) return;
    // The default palette is loaded first, so it becomes palette 0, the one the menu sets apart.
    load(folder + "/" + kDefaultPaletteName, false);

    wxArrayString names;
    {
        wxLogNull quiet;
        wxDir dir(folder);
        wxString name;
        if (dir.IsOpened())
            for (bool more = dir.GetFirst(&name, "*", wxDIR_FILES); more; more = dir.GetNext(&name)) names.Add(name);
    }
    // Sorting gives the palettes a stable order, and with it stable menu ids.
    names.Sort();
    for (const wxString& name : names) {
        if (name == kDefaultPaletteName) continue;
        // The extension is matched anywhere in the name and ".aco" is checked first, so
        // "a.aco.vmpal" loads as a swatch file.
        if (name.Contains(".aco"))
            load(folder + "/" + name, true);
        else if (name.Contains(".vmpal"))
            load(folder + "/" + name, false);
    }
}

void AddRecentColor(const wxColour& colour) {
    auto& list = gRecentColors;
    // An existing equal colour is removed, so adding it again moves it to the front.
    const auto equal = std::find_if(list.begin(), list.end(), [&](const wxColour& c) { return SameColour(c, colour); });
    if (equal != list.end()) list.erase(equal);
    list.insert(list.begin(), colour);
    if (list.size() > kMaxRecentColours) list.resize(kMaxRecentColours);
}

int PaletteMenuId(size_t palette, size_t entry, int lastId) {
    // Refusing palette indices above lastId before multiplying keeps the product in range.
    if (entry >= kMaxPaletteEntries || palette > size_t(lastId)) return -1;
    // Example: palette 2, entry 5 is kPaletteMenuFirstId + 205.
    const long long id = kPaletteMenuFirstId + (long long)palette * 100 + (long long)entry;
    if (id == kChooseColourMenuId || id > lastId) return -1;
    return int(id);
}

bool PaletteColourFromMenuId(int id, wxColour* colour) {
    if (id < kPaletteMenuFirstId || id == kChooseColourMenuId) return false;
    // Reverses PaletteMenuId: the hundreds give the palette, the remainder the entry.
    const size_t palette = size_t(id - kPaletteMenuFirstId) / 100;
    const size_t entry = size_t(id - kPaletteMenuFirstId) % 100;
    if (palette >= gColorPalettes.size()) return false;
    const ColorPalette& p = gColorPalettes[palette];
    // Ids for entries that are breaks, out of range or unreadable give no colour.
    if (entry >= p.size() || p.IsBreak(entry) || !p.colours[entry].IsOk()) return false;
    if (colour) *colour = p.colours[entry];
    return true;
}

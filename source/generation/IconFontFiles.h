#pragma once
// The files FontForge builds an icon font from: one black glyph SVG per item, the configuration
// "default.json" and the Python script "svgtofonts" that FontForge runs
// ("fontforge -lang=py -script svgtofonts default.json"). Every name written into the
// configuration is escaped for JSON; the script itself holds no names.

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GenerationItem;

/// The highest Unicode code point, and the private-use area recommended for icon fonts.
inline constexpr uint32_t kLastCodePoint = 0x10FFFF;
inline constexpr uint32_t kPrivateUseFirst = 0xE000, kPrivateUseLast = 0xF8FF;

/// The first code point of a font from its text: "x" or "X" and hexadecimal digits (as far as
/// they go), otherwise a decimal number with optional leading blanks and sign (as strtol reads
/// it); a text without digits gives 0. Values beyond 32 bits give a value above kLastCodePoint.
int64_t ParseFirstCodePoint(const wxString& text);

/// Checks that count glyphs from first stay inside the Unicode range and avoid the surrogate
/// code points. False with a message for the user; true otherwise, with a note in *advice when
/// the range leaves the private-use area.
bool CheckCodePointRange(int64_t first, size_t count, wxString& error, wxString* advice = nullptr);

/// The em of a font whose first item's canvas gives `tenfoldWidth` (its width at ten times, as
/// the glyphs are drawn): that width, divided by ten as often as it exceeds 16,383, the largest em
/// FontForge takes (a 2,048-unit canvas gives 2,048). Every glyph is drawn to the em, so any
/// canvas makes a font. 0 for a width of 0 or less.
int FontEmSize(int64_t tenfoldWidth);

/// The name as a PostScript font name: printable ASCII without blanks and the characters
/// PostScript reserves ("[](){}<>/%"); "Icons" when nothing is left.
wxString PostScriptFontName(const wxString& fontName);

/// Writes the item's glyph file (or its large and small files) named fileName (".svg" added) into
/// the work folder (its "large" and "small" sub-folders for an item with a small version); names
/// must differ between the items of one font, or a later item replaces an earlier one's glyph.
/// The glyph is the composition in black with the
/// icon cut geometrically under the overlay. The paths go into the item's output paths; the
/// item's settings are the same afterwards. Sets gGenerationErrorCode to 1 when a sub-folder
/// cannot be made. With flattenLater the files are written as composed and their paths appended
/// there, for FlattenGlyphFiles to turn them into glyph outlines together. With twoSizes (a font
/// built in a large and a small form) an item without small icons writes its large glyph into both
/// sub-folders. `em` is the font's, as FlattenGlyphShapes takes it.
bool WriteGlyphSvgFiles(GenerationItem& item, const wxString& workFolder, const wxString& fileName,
                        std::vector<wxString>* flattenLater = nullptr, bool twoSizes = false, int em = 0);

/// Whether a flattened glyph file holds an outline (a glyph with nothing drawn holds none).
bool GlyphFileHasOutline(const wxString& path);

/// Turns composed glyph files into the single outline a glyph holds, in place, on several
/// threads; false when any file could not be read or written (those are appended to *failed).
/// `progress` is told the share done every quarter second meanwhile. `em` is the font's, as
/// FlattenGlyphShapes takes it.
bool FlattenGlyphFiles(const std::vector<wxString>& paths, std::vector<wxString>* failed = nullptr,
                       const std::function<void(double)>& progress = {}, int em = 0);

/// "default.json" being written: the header from BeginFontConfig, the glyph entries, and the
/// closing part from EndFontConfig. Lines end with CR LF.
class FontConfig {
public:
    /// One glyph: its code point, the glyph file's name (without ".svg") and its width.
    void AddGlyph(uint32_t codePoint, const wxString& fileName, int width);
    size_t GlyphCount() const { return m_glyphs.size(); }
    /// The lines before the glyph entries, and the entry of glyph i (without comma or line end).
    const wxString& Header() const { return m_text; }
    const wxString& Glyph(size_t i) const { return m_glyphs[i]; }
    /// The time in the font's unique id: seconds since 1970 when the configuration was begun.
    unsigned long UniqueTime() const { return m_uniqueTime; }

private:
    friend std::unique_ptr<FontConfig> BeginFontConfig(const wxString&, const wxString&, int);
    friend bool EndFontConfig(std::unique_ptr<FontConfig>, const wxString&);
    wxString m_path;
    wxString m_text;
    std::vector<wxString> m_glyphs;
    unsigned long m_uniqueTime = 0;
};

/// Creates the configuration file and returns the configuration with its header (ascent em*3/4,
/// descent em/4, em, the font's names); null when the file cannot be created.
std::unique_ptr<FontConfig> BeginFontConfig(const wxString& path, const wxString& fontName, int em);
/// Writes the glyph entries (a comma after each but the last), the names, the input folder and
/// the outputs (TTF, OTF, SVG and WOFF2, each named after the font), and saves the file.
bool EndFontConfig(std::unique_ptr<FontConfig> config, const wxString& fontName);

/// One of several FontForge runs that build the font of a configuration together: the first
/// runs each import some of the glyphs and save their outlines, the last ones add those outlines
/// and generate the fonts.
struct FontConfigPart {
    size_t first = 0, count = 0;    ///< the glyph entries this run imports
    wxString outlines;              ///< the file it saves their outlines into (none when empty)
    std::vector<wxString> parts;    ///< outline files of earlier runs whose glyphs it adds, in order
    std::vector<wxString> outputs;  ///< the fonts it generates
};

/// Writes the configuration of such a run: the text of "default.json" with the part's glyph
/// entries, its outline files and outputs. False when the file cannot be written or the entries
/// lie outside the configuration.
bool WriteFontConfigPart(const FontConfig& config, const wxString& fontName, const wxString& path,
                         const FontConfigPart& part);

/// The outputs FontForge is asked for, with their dots; EOT and WOFF are made from the TTF by this
/// program (FontForge would wrap uncompressed PostScript outlines in the WOFF).
const std::vector<wxString>& FontForgeOutputExtensions();

/// Writes the FontForge script. False when the file cannot be written.
bool WriteFontScript(const wxString& path);

/*
 * Prepares everything a FontForge Python run needs to build an icon font: each item's glyph SVG
 * drawn in black and flattened to one outline, a JSON configuration and the embedded script.
 * WriteGlyphSvgFiles writes an item's glyph files and either flattens them at once or queues their
 * paths for FlattenGlyphFiles, which works through them on several threads. BeginFontConfig
 * creates the configuration file and its header, and AddGlyph collects one entry per glyph in call
 * order. EndFontConfig then writes the whole configuration, or WriteFontConfigPart writes the
 * configurations of runs that each import a range of glyphs or join outlines saved earlier. Every
 * name placed in the JSON passes through JsonEscape.
 */
#include "generation/IconFontFiles.h"

#include "generation/GenerationItem.h"
#include "generation/GenerationReport.h"
#include "generation/OutputFiles.h"
#include "generation/VectorWriters.h"
#include "generation/WorkFiles.h"
#include "platform/Paths.h"
#include "svg/OverlayClip.h"
#include "svg/SvgNumber.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/XmlText.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <wx/colour.h>

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace {

// Every configuration line ends with CR LF, and WriteFontScript turns the script's lines into the
// same form.
const char kLineEnd[] = "\r\n";

/// The text escaped for a JSON string (quotes, backslashes and control characters).
wxString JsonEscape(const wxString& text) {
    wxString out;
    for (wxUniChar c : text) {
        const wxUint32 v = c.GetValue();
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (v < 0x20 || v == 0x2028 || v == 0x2029) out += wxString::Format("\\u%04X", v);
        else out += c;
    }
    return out;
}

bool WriteTextUtf8(const wxString& path, const wxString& text) { return WriteTextFileWhole(path, text); }

// The script FontForge runs. It reads the configuration, imports every glyph's outlines, sets
// the font's names and metrics and generates each output. A glyph whose outlines cannot be
// imported stays empty (and is named on standard error) instead of losing the whole font.
// Several runs can build one font together: a configuration with "outlines" saves its glyphs'
// imported outlines and widths there (marshal keeps every bit of each coordinate, so the fonts
// come out as from a single run), and one with "parts" adds the glyphs of those files.
const char kFontScript[] = R"PY(import sys
import os.path
import json
import marshal

IMPORT_OPTIONS = ('removeoverlap', 'correctdir')

try:
    unicode
except NameError:
    unicode = str


def loadConfig(filename='default.json'):
    with open(filename) as f:
        return json.load(f)


def setProperties(font, config):
    props = config['props']
    lang = props.pop('lang', 'English (US)')
    family = props.pop('family', None)
    style = props.pop('style', 'Regular')
    props['encoding'] = props.get('encoding', 'UnicodeFull')
    if family is not None:
        font.familyname = family
        font.fontname = family + '-' + style
        font.fullname = family + ' ' + style
    for k, v in config['props'].items():
        if hasattr(font, k):
            if isinstance(v, list):
                v = tuple(v)
            setattr(font, k, v)
        else:
            font.appendSFNTName(lang, k, v)
    for t in config.get('sfnt_names', []):
        font.appendSFNTName(str(t[0]), str(t[1]), unicode(t[2]))


def reportProgress(filename, done):
    # How many glyphs are imported, or steps done, for the progress display: replaced whole, so
    # that it is never read half written; a write that fails costs nothing.
    try:
        with open(filename + '.part', 'w') as f:
            f.write('%d\n' % done)
        os.replace(filename + '.part', filename)
    except Exception:
        pass


def keepRightOfOrigin(glyph):
    # A glyph reaching a fraction of a unit left of its origin (curves fitted along the canvas's
    # edge overshoot it a little) gets a TrueType box that starts one unit further left than its
    # left side bearing says, and readers move it one unit right. Its points are kept at the
    # origin or right of it.
    layer = glyph.foreground
    moved = False
    for contour in layer:
        for i in range(len(contour)):
            p = contour[i]
            if p.x < 0:
                contour[i] = fontforge.point(0, p.y, p.on_curve)
                moved = True
    if moved:
        glyph.foreground = layer


def addGlyphs(font, config, progress=None):
    for done, (k, v) in enumerate(config['glyphs'].items()):
        if progress and done % 20 == 0:
            reportProgress(progress, done)
        g = font.createMappedChar(int(k, 0))
        src = '%s.svg' % k
        if not isinstance(v, dict):
            v = {'src': v or src}
        src = '%s%s%s' % (config.get('input', '.'), os.path.sep, v.pop('src', src))
        try:
            g.importOutlines(src, IMPORT_OPTIONS)
            g.removeOverlap()
            keepRightOfOrigin(g)
        except Exception as error:
            sys.stderr.write('glyph %s not imported: %s\n' % (k, error))
        for k2, v2 in v.items():
            if hasattr(g, k2):
                if isinstance(v2, list):
                    v2 = tuple(v2)
                setattr(g, k2, v2)


def saveOutlines(font, config, filename):
    data = []
    for k in config['glyphs']:
        g = font.createMappedChar(int(k, 0))
        contours = [([(p.x, p.y, p.on_curve) for p in c], c.closed) for c in g.foreground]
        data.append((int(k, 0), g.width, contours))
    with open(filename, 'wb') as f:
        marshal.dump(data, f)


def addParts(font, config):
    for filename in config.get('parts', []):
        with open(filename, 'rb') as f:
            data = marshal.load(f)
        for code, width, contours in data:
            g = font.createMappedChar(code)
            layer = fontforge.layer()
            layer.is_quadratic = font.is_quadratic
            for points, closed in contours:
                c = fontforge.contour(font.is_quadratic)
                for p in points:
                    c.insertPoint(p)
                c.closed = closed
                layer += c
            g.foreground = layer
            g.width = width


def main(config_file):
    config = loadConfig(config_file)
    os.chdir(os.path.dirname(config_file) or '.')
    progress = os.path.basename(config_file) + '.progress'
    font = fontforge.font()
    # Outlines become TrueType's quadratic curves as they are imported: the points checked
    # below are the ones the fonts hold.
    font.is_quadratic = True
    setProperties(font, config)
    addGlyphs(font, config, progress)
    # A run from imported outlines reports its steps: the outlines added, then each font.
    steps = 'parts' in config and len(config['parts']) > 0
    addParts(font, config)
    if steps:
        reportProgress(progress, 1)
    if 'outlines' in config:
        saveOutlines(font, config, config['outlines'])
    for done, outfile in enumerate(config['output']):
        sys.stderr.write('Generating %s...\n' % outfile)
        font.generate(outfile)
        if steps:
            reportProgress(progress, done + 2)


if __name__ == '__main__':
    import fontforge
    main(sys.argv[1])

# vim: set filetype=python:
)PY";

// Rewrites a glyph's SVG file as the one outline FontForge imports: white details become holes and
// shapes that paint nothing are left out (FontForge takes every path as a contour, paint or not).
bool FlattenGlyphFile(const wxString& path, int em) {
    // Silences wx log messages while loading. A file that cannot be read counts only as a failed
    // glyph, reported by the caller.
    wxLogNull quiet;
    wxXmlDocument document;
    if (!LoadXmlFile(path, document) || !document.GetRoot()) return false;
    wxXmlNode* root = document.GetRoot();
    // FontForge places a glyph by its viewBox's size alone: a canvas whose corner is not at the
    // origin is moved there first.
    const std::vector<double> view = ParseSvgNumberList(root->GetAttribute("viewBox"), 4);
    // Example: viewBox "10 20 100 100" wraps all children in a group with translate(-10 -20) and
    // becomes "0 0 100 100". A viewBox that does not parse into four numbers is left unchanged.
    if (view.size() == 4 && (view[0] != 0 || view[1] != 0)) {
        auto* move = new wxXmlNode(wxXML_ELEMENT_NODE, "g");
        move->AddAttribute("transform",
                           "translate(" + FormatSvgNumber(-view[0]) + " " + FormatSvgNumber(-view[1]) + ")");
        // The loop always detaches the first child and appends it to the group, so the children
        // keep their order.
        while (wxXmlNode* child = root->GetChildren()) {
            root->RemoveChild(child);
            move->AddChild(child);
        }
        root->AddChild(move);
        const wxString moved = "0 0 " + FormatSvgNumber(view[2]) + " " + FormatSvgNumber(view[3]);
        // The old attribute is deleted before the new one is added, so the root never holds two
        // viewBox attributes.
        root->DeleteAttribute("viewBox");
        root->AddAttribute("viewBox", moved);
    }
    // Runs after the move, so the flattening sees the shapes already in origin-based coordinates.
    FlattenGlyphShapes(root, em);
    wxStringOutputStream text;
    // The document is serialised to memory first, so the file on disk is replaced only in one
    // whole write.
    return document.Save(text, 2) && WriteTextFileWhole(path, text.GetString());
}

}  // namespace

int64_t ParseFirstCodePoint(const wxString& text) {
    const std::string s = text.utf8_string();
    // The hexadecimal form takes digits up to the first non-hex character. Example: "xE000" gives
    // 57344, "xE0zz" gives 224 and "x" alone gives 0.
    if (!s.empty() && (s[0] == 'x' || s[0] == 'X')) {
        int64_t value = 0;
        for (size_t i = 1; i < s.size() && std::isxdigit(uint8_t(s[i])); ++i) {
            value = value * 16 + (std::isdigit(uint8_t(s[i])) ? s[i] - '0' : (std::tolower(s[i]) - 'a' + 10));
            // Stops as soon as the value passes 32 bits, so later digits can never overflow int64.
            // The returned 0x100000000 is above kLastCodePoint, so the range check rejects it.
            if (value > 0xFFFFFFFFLL) return 0x100000000LL;
        }
        return value;
    }
    errno = 0;
    // Base 10 only, and trailing text is ignored. "57344abc" gives 57344, and text with no digits
    // gives 0.
    const long long value = std::strtoll(s.c_str(), nullptr, 10);
    // On overflow strtoll returns its most negative or most positive value. The sign of that value
    // picks -1 or the above-32-bit value, and both fail CheckCodePointRange.
    if (errno == ERANGE) return value < 0 ? -1 : 0x100000000LL;
    return value;
}

bool CheckCodePointRange(int64_t first, size_t count, wxString& error, wxString* advice) {
    // A count of 0 checks first alone. Example: first 0xE000 with 3 icons gives last 0xE002.
    const int64_t last = first + int64_t(count == 0 ? 0 : count - 1);
    // Code 0 is refused as well as anything past 0x10FFFF. Example: 0x10FFFF with 2 icons gives
    // last 0x110000 and fails.
    if (first < 1 || last > int64_t(kLastCodePoint)) {
        error = wxString::Format(
            "The first character code %lld with %zu icons leaves the Unicode range (1 to 0x10FFFF). "
            "Choose a code in the private-use area, for example xE000.",
            static_cast<long long>(first), count);
        return false;
    }
    // Any overlap with the surrogate block fails. Example: 0xD700 with 0x200 icons ends at 0xD8FF.
    if (first <= 0xDFFF && last >= 0xD800) {
        error = "The character codes of the icons run into the surrogate codes 0xD800 to 0xDFFF, which "
                "cannot hold glyphs. Choose a code in the private-use area, for example xE000.";
        return false;
    }
    // Advice is only a note: the function still returns true, and the note is written only when
    // the caller passes a place for it.
    if (advice && (first < kPrivateUseFirst || last > kPrivateUseLast))
        *advice = "The icons' character codes lie outside the private-use area 0xE000 to 0xF8FF; "
                  "they may show up in place of ordinary characters.";
    return true;
}

int FontEmSize(int64_t tenfoldWidth) {
    constexpr int64_t kLargestEm = 16383;
    // A width of 0 or less, from an icon that could not be measured, gives 0, which the caller
    // treats as an error.
    if (tenfoldWidth <= 0) return 0;
    while (tenfoldWidth > kLargestEm) tenfoldWidth /= 10;
    return static_cast<int>(tenfoldWidth);
}

wxString PostScriptFontName(const wxString& fontName) {
    wxString out;
    for (wxUniChar c : fontName) {
        const wxUint32 v = c.GetValue();
        // Keeps codes 33 to 126, which drops blanks, control characters, DEL, all non-ASCII
        // characters and the listed reserved characters.
        if (v > 32 && v < 127 && !wxString("[](){}<>/%").Contains(c)) out += c;
    }
    // The result is cut to at most 60 characters. A name left empty by the filter, such as one
    // written only in non-Latin script, becomes "Icons".
    return out.empty() ? wxString("Icons") : out.Left(60);
}

bool FlattenGlyphFiles(const std::vector<wxString>& paths, std::vector<wxString>* failed,
                       const std::function<void(double)>& progress, int em) {
    // Colour names are looked up in a table that fills itself on first use: filled here, before
    // the threads read it.
    wxColour probe;
    // Setting a colour by name here makes that table fill on this thread alone. The worker threads
    // then only read it.
    probe.Set("white");
    std::atomic<size_t> next{0}, done{0};
    // Uses char rather than bool so that each thread writes its own byte. A std::vector<bool>
    // packs bits, and concurrent writes to neighbouring bits would race.
    std::vector<char> flattened(paths.size(), 0);
    const auto work = [&] {
        // Each thread takes the next unclaimed index from the shared atomic counter, so every path
        // is flattened exactly once whatever the thread count.
        for (size_t i; (i = next++) < paths.size();) {
            try {
                // An exception leaves the entry at 0, so the file is reported as failed rather
                // than ending the program.
                flattened[i] = FlattenGlyphFile(paths[i], em);
            } catch (...) {
            }
            // Counted even on failure, so the progress loop below always reaches the total and
            // ends.
            ++done;
        }
    };
    // At most one thread per 16 files, and at most 8 in all. Example: 100 files on 12 processors
    // give min(12, 8, 7) = 7. With no files this is 0, and nothing runs.
    const size_t threads =
        std::min({size_t(std::max(1u, std::thread::hardware_concurrency())), size_t(8), (paths.size() + 15) / 16});
    std::vector<std::thread> pool;
    // The calling thread is not counted here: threads - 1 workers start now.
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    // With progress, one more worker joins and this thread only polls. For 16 files or fewer the
    // pool stays empty, so the work runs here and progress is never called.
    if (progress && !pool.empty()) {
        // This thread tells how far the others are, every quarter second.
        pool.emplace_back(work);
        while (done < paths.size()) {
            progress(double(done) / double(paths.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    } else {
        work();
    }
    // Every worker has finished before the results are read, so reading flattened needs no
    // locking.
    for (std::thread& thread : pool) thread.join();
    bool ok = true;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (flattened[i]) continue;
        ok = false;
        if (failed) failed->push_back(paths[i]);
    }
    return ok;
}

bool WriteGlyphSvgFiles(GenerationItem& item, const wxString& workFolder, const wxString& fileName,
                        std::vector<wxString>* flattenLater, bool twoSizes, int em) {
    // Without flattenLater each file is flattened at once. Otherwise its path is only queued and
    // counted as a success.
    const auto flatten = [flattenLater, em](const wxString& path) {
        if (!flattenLater) return FlattenGlyphFile(path, em);
        flattenLater->push_back(path);
        return true;
    };
    const bool hasSmall = item.HasSmallVersion();
    // An item with small icons always needs both sub-folders, even when the caller asked for one
    // size.
    twoSizes = twoSizes || hasSmall;
    const wxString largeFolder = twoSizes ? platform::JoinPath(workFolder, "large") : workFolder;
    if (twoSizes && !MakeOutputFolder(largeFolder)) return false;
    // The settings are copied here so they can be restored after the glyph is composed in plain
    // black. The global flag below is saved and restored the same way.
    const IconCompositionSettings kept = item.settings;
    item.settings.colorize = true;
    item.settings.colorizeColor = wxColour(0, 0, 0);
    item.settings.colorizeOverlay = true;
    item.settings.overlayColor = wxColour(0, 0, 0, 255);
    item.settings.colorizeMode = 0;
    item.settings.darkMode = 0;
    // No forced cut: FlattenGlyphFile turns every shape into outlines again anyway, so a cut
    // without a mask would only be flattened and refitted twice. Under a mask the cut still runs
    // (clipGeometrically below).
    item.settings.forceClipping = false;
    // White parts stay (monochrome would drop them) so that they become holes of the outline.
    const bool keptTransparentAreas = gCreateTransparentAreasWhenColorizing;
    // With the flag off, white details are kept in the composition, and flattening later makes
    // them into holes.
    gCreateTransparentAreasWhenColorizing = false;
    bool ok;
    {
        WorkFileReport report;
        ok = WriteSvgIconFile(item, fileName, item.largeIconPath, item.largeOverlayPath, largeFolder,
                              &item.largeOutputPath, true) &&
             flatten(item.largeOutputPath);
        if (ok && twoSizes) {
            // An item without small icons gives the small font its large glyph.
            const wxString smallFolder = platform::JoinPath(workFolder, "small");
            wxString largeAsSmall;
            // Without small icons the second output goes to a local string, which leaves
            // item.smallOutputPath unchanged.
            wxString* output = hasSmall ? &item.smallOutputPath : &largeAsSmall;
            ok = MakeOutputFolder(smallFolder) &&
                 WriteSvgIconFile(item, fileName, hasSmall ? item.smallIconPath : item.largeIconPath,
                                  hasSmall ? item.smallOverlayPath : item.largeOverlayPath, smallFolder, output, true) &&
                 flatten(*output);
        }
    }
    // Restored on both success and failure, since every failed step above only sets ok.
    item.settings = kept;
    gCreateTransparentAreasWhenColorizing = keptTransparentAreas;
    return ok;
}

bool GlyphFileHasOutline(const wxString& path) {
    wxLogNull quiet;
    wxXmlDocument document;
    if (!document.Load(path) || !document.GetRoot()) return false;
    // A glyph too detailed to flatten keeps its shapes, in groups.
    const std::function<bool(const wxXmlNode*)> drawn = [&drawn](const wxXmlNode* parent) {
        for (const wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
            // Text and comment nodes are skipped, and so are defs, because their shapes paint
            // nothing by themselves.
            if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() == "defs") continue;
            const wxString name = child->GetName();
            const bool shape = name == "circle" || name == "ellipse" || name == "rect" || name == "line" ||
                               name == "polygon" || name == "polyline";
            // A path counts only if it has a non-empty d. The other listed shapes count as they
            // are, and any other element counts if something inside it does.
            if (name == "path" ? !child->GetAttribute("d").empty() : shape || drawn(child)) return true;
        }
        return false;
    };
    return drawn(document.GetRoot());
}

void FontConfig::AddGlyph(uint32_t codePoint, const wxString& fileName, int width) {
    // Example: code 0xE000, name "home" and width 2048 give  "0xE000": { "src": "home.svg",
    // "width": 2048 }. The script reads the key with int(k, 0), which accepts the 0x prefix.
    m_glyphs.push_back(wxString::Format("  \"0x%X\": { \"src\": \"%s.svg\", \"width\": %d } ", codePoint,
                                        JsonEscape(fileName), width));
}

std::unique_ptr<FontConfig> BeginFontConfig(const wxString& path, const wxString& fontName, int em) {
    {
        wxLogNull quiet;
        // Opening with "wb" creates or empties the file to prove it is writable. The inner scope
        // closes it before the configuration is built.
        wxFFile probe(path, "wb");
        if (!probe.IsOpened()) return nullptr;
    }
    auto config = std::make_unique<FontConfig>();
    config->m_path = path;
    const time_t now = std::time(nullptr);
    // A time before 1970 gives all ones. Otherwise only the low 32 bits are kept, to fit the eight
    // hex digits of the unique id.
    config->m_uniqueTime = now < 0 ? 0xFFFFFFFFul : static_cast<unsigned long>(now & 0xFFFFFFFF);
    const wxString family = JsonEscape(fontName), psName = JsonEscape(PostScriptFontName(fontName));
    // Example: em 2048 gives ascent 1536 and descent 512. The script removes lang, family and
    // style from these properties and sets the rest on the font where it has them.
    const wxString lines[] = {
        "{ \"props\":",
        wxString::Format("  { \"ascent\": %d", em * 3 / 4),
        wxString::Format("  , \"descent\": %d", em / 4),
        wxString::Format("  , \"em\": %d", em),
        "  , \"encoding\": \"UnicodeFull\"",
        "  , \"lang\": \"English (US)\"",
        "  , \"family\": \"" + family + "\"",
        "  , \"style\": \"Regular\"",
        "  , \"familyname\": \"" + family + "\"",
        "  , \"fontname\": \"" + psName + "-Regular\"",
        "  , \"fullname\": \"" + family + "-Regular\"",
        "  }",
        ", \"glyphs\":",
        "  { ",
    };
    for (const wxString& line : lines) config->m_text += line + kLineEnd;
    return config;
}

namespace {

/// The configuration's text with the glyph entries [first, first + count), the names, the input
/// folder, the extra lines and the output line.
wxString FontConfigText(const FontConfig& config, const wxString& fontName, size_t first, size_t count,
                        const std::vector<wxString>& extraLines, const wxString& outputLine) {
    // The header is shared by the whole configuration and by every part's configuration. Only the
    // glyph range and the closing lines differ.
    wxString text = config.Header();
    // Commas go between entries, so a list ended early (a cancelled run) stays valid JSON.
    for (size_t i = first; i < first + count; ++i)
        text += config.Glyph(i) + (i + 1 < first + count ? ", " : " ") + kLineEnd;
    const wxString family = JsonEscape(fontName), psName = JsonEscape(PostScriptFontName(fontName));
    const wxString lines[] = {
        "  }",
        ", \"sfnt_names\":",
        "  [ [\"English (US)\", \"Copyright\", \"Icons made with Velmora Quillora\"]",
        "  , [\"English (US)\", \"Family\", \"" + family + "\"]",
        "  , [\"English (US)\", \"SubFamily\", \"Regular\"]",
        wxString::Format("  , [\"English (US)\", \"UniqueID\", \"%s-%08lX\"]", family, config.UniqueTime()),
        "  , [\"English (US)\", \"Fullname\", \"" + family + " Regular\"]",
        "  , [\"English (US)\", \"Version\", \"Version 001.000\"]",
        "  , [\"English (US)\", \"PostScriptName\", \"" + psName + "-Regular\"]",
        "  ]",
        ", \"input\": \".\"",
    };
    for (const wxString& line : lines) text += line + kLineEnd;
    // Extra lines and the output line begin with their own comma, so they follow the input line as
    // further members of the object.
    for (const wxString& line : extraLines) text += line + kLineEnd;
    text += outputLine + kLineEnd;
    // Closes the object with a key the script never reads, so the output line before it may also
    // end without a trailing comma.
    text += wxString(", \"# vim: set et sw=2 ts=2 sts=2:\": false") + kLineEnd;
    text += wxString("}") + kLineEnd;
    return text;
}

/// A JSON list of file names.
wxString JsonFileList(const std::vector<wxString>& files) {
    wxString list = "[";
    // Example: {"a", "b"} gives [ "a", "b" ], and an empty list gives [ ].
    for (size_t i = 0; i < files.size(); ++i) list += (i ? ", \"" : " \"") + JsonEscape(files[i]) + "\"";
    return list + " ]";
}

}  // namespace

bool EndFontConfig(std::unique_ptr<FontConfig> config, const wxString& fontName) {
    if (!config) return false;
    // The same sanitized name serves all four outputs, so they differ only in their extension.
    const wxString file = JsonEscape(SanitizeFileName(fontName));
    const wxString output = wxString::Format(", \"output\": [ \"%s.ttf\", \"%s.otf\",  \"%s.svg\", \"%s.woff2\" ]", file,
                                             file, file, file);
    // The configuration is taken by value, so it is destroyed when this returns, whether the write
    // succeeds or not.
    return WriteTextUtf8(config->m_path, FontConfigText(*config, fontName, 0, config->GlyphCount(), {}, output));
}

bool WriteFontConfigPart(const FontConfig& config, const wxString& fontName, const wxString& path,
                         const FontConfigPart& part) {
    // Checks the range without adding first and count, which could wrap around. Example: with 10
    // glyphs, first 8 and count 3 fail because 3 > 10 - 8.
    if (part.first > config.GlyphCount() || part.count > config.GlyphCount() - part.first) return false;
    std::vector<wxString> extra;
    // Only non-empty fields become keys, and the script acts only on keys that are present.
    if (!part.outlines.empty()) extra.push_back(", \"outlines\": \"" + JsonEscape(part.outlines) + "\"");
    if (!part.parts.empty()) extra.push_back(", \"parts\": " + JsonFileList(part.parts));
    return WriteTextUtf8(path, FontConfigText(config, fontName, part.first, part.count, extra,
                                              ", \"output\": " + JsonFileList(part.outputs)));
}

const std::vector<wxString>& FontForgeOutputExtensions() {
    // Built once on first call and shared after that. The list holds the same four extensions
    // EndFontConfig asks FontForge for.
    static const std::vector<wxString> extensions = {".ttf", ".otf", ".svg", ".woff2"};
    return extensions;
}

bool WriteFontScript(const wxString& path) {
    wxString text = wxString::FromUTF8(kFontScript);
    // The script's lines are written with CR LF endings, like the configuration.
    text.Replace("\n", "\r\n");
    return WriteTextUtf8(path, text);
}

/*
 * Declares the program's command-line entries once, in tables, and builds from them the parser's
 * description, the stored globals, the list of accepted names and the help text with its exit
 * codes. On the console path, base services start, the raw arguments are checked for valid UTF-8,
 * and ParseInto runs Describe, the parse and Store. A start that names no generation is then
 * refused, and RunCommandLineWithStore runs the generation around a read-only configuration store
 * that it borrows or creates. Options and Switches are function-local statics built on first use,
 * so every caller sees the same order and the same flag pointers.
 */
#include "CommandLine.h"

#include "generation/CommandLineRun.h"
#include "generation/GenerationOptions.h"
#include "platform/ConfigStore.h"
#include "platform/FileNameConversion.h"
#include "utilities/Globals.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstdio>
#include <cstring>
#include <string>

// Store fills this vector only outside command-line mode, in the order the parameters were given.
std::vector<wxString> gStartupDocuments;
std::vector<wxString> gUnreadableArguments;

namespace {

// flag points at the global that the switch sets to true. description is a wxString because the
// scale and size texts are formatted while the table is built.
struct SwitchEntry {
    const char* shortName;
    const char* longName;
    wxString description;
    bool* flag;
};

// Only the names live here; Store reads each value by its short name, so a short name changed here
// must also change in the matching Found call.
struct OptionEntry {
    const char* shortName;
    const char* longName;
    const char* description;
};

/// The options that take a value, in their declared order.
const std::vector<OptionEntry>& Options() {
    static const std::vector<OptionEntry> options = {
        {"g", "generate-collection", "Collection to generate"},
        {"d", "destination-folder", "Specify destination folder"},
        {"fn", "font-name", "Specify font name"},
        {"fi", "font-index", "Specify font first icon index"},
        {"ic", "icon-colorization", "specify icon colorization value (vector and raster). use #HTML color syntax."},
        {"oc", "overlay-colorization",
         "specify overlay colorization value (vector and raster). use #HTML color syntax."},
    };
    return options;
}

/// The switches in their declared order (after "hp").
const std::vector<SwitchEntry>& Switches() {
    // The lambda runs once, on the first call. The list holds the formats first, then the raster
    // scales, the fixed raster sizes, and last the raster flags and dark mode.
    static const std::vector<SwitchEntry> switches = [] {
        std::vector<SwitchEntry> list = {
            {"svg", "format-svg", "Output format: Scalable Vector Graphics (*.SVG)", &gVectorSvgIcons},
            {"xaml", "format-xaml", "Output format: Microsoft XAML (*.XAML)", &gVectorXamlIcons},
            {"resdir", "resource-directory", "Generate XAML in resource directory", &gVectorXamlDictionary},
            {"wpf", "wpf-geometry", "Generate XAML in resource directory using WPF geometry", &gVectorXamlGeometry},
            {"ps", "format-ps", "Output format: PostScript vector (*.PS)", &gVectorPsIcons},
            {"eps", "format-eps", "Output format: Encapsulated PostScript vector (*.EPS)", &gVectorEpsIcons},
            {"pdf", "format-pdf", "Output format: Adobe PDF vector (*.PDF)", &gVectorPdfIcons},
            {"font", "format-font", "Output format: Font vector (*.EOT,*.TTF,*.WOFF,*.OTF...)", &gVectorFontIcons},
            {"css", "format-font-css", "Create CSS with font icons", &gCreateCss},
            {"png", "format-png", "Output format: PNG raster (*.PNG) 32BPP alpha channel", &gBitmapPngIcons},
            {"bmp", "format-bmp", "Output format: Windows BMP raster (*.BMP) 32BPP alpha channel", &gBitmapBmpIcons},
            {"bmp24", "format-bmp24", "Output format: Windows BMP raster (*.BMP) 24BPP no transparency",
             &gBitmapBmp24Icons},
            {"jpg", "format-jpeg", "Output format: JPEG raster (*.JPG) 24BPP no transparency", &gBitmapJpgIcons},
            {"ico", "format-ico", "Output format: Windows ICO raster (*.ICO)", &gBitmapIcoIcons},
            {"icns", "format-icns", "Output format: Mac OS-X icon raster (*.ICNS)", &gBitmapIcnsIcons},
        };
        // Each row gives the short name, the long name and the ratio text; row 3, for example,
        // yields "-s2x", "--size-2x" and "Generate raster images at scale 2:1".
        static const char* const scaleNames[kBitmapScaleCount][3] = {
            {"s1x", "size-1x", "1:1"},   {"s125x", "size-125x", "1.25:1"}, {"s15x", "size-15x", "1.5:1"},
            {"s2x", "size-2x", "2:1"},   {"s3x", "size-3x", "3:1"},        {"s4x", "size-4x", "4:1"},
            {"s5x", "size-5x", "5:1"},   {"s10x", "size-10x", "10:1"}};
        for (int i = 0; i < kBitmapScaleCount; ++i)
            list.push_back({scaleNames[i][0], scaleNames[i][1],
                            wxString("Generate raster images at scale ") + scaleNames[i][2], ScaleFlag(i)});
        // The names must outlive the parser: keep them in static storage.
        static std::vector<std::string> sizeNames;
        sizeNames.reserve(2 * kFixedBitmapSizeCount);
        for (int i = 0; i < kFixedBitmapSizeCount; ++i) {
            const int size = kFixedBitmapSizes[i];
            // For size 16 the names are "s16p" at index 2i and "size-16p" at index 2i + 1, which
            // the next loop reads back by those indices.
            sizeNames.push_back("s" + std::to_string(size) + "p");
            sizeNames.push_back("size-" + std::to_string(size) + "p");
        }
        // The c_str pointers are taken only after the first loop has pushed every name, and the
        // vector never changes after that, so the pointers stay valid.
        for (int i = 0; i < kFixedBitmapSizeCount; ++i) {
            const int size = kFixedBitmapSizes[i];
            list.push_back({sizeNames[size_t(2 * i)].c_str(), sizeNames[size_t(2 * i + 1)].c_str(),
                            wxString::Format("Generate raster images at size %dx%d pixels", size, size),
                            FixedSizeFlag(i)});
        }
        list.push_back({"sf", "raster-subfolders", "Create sub-folder for each raster image size", &gBitmapCreateSubdirs});
        list.push_back({"ghd", "raster-hot-disabled", "Generate hot and disabled raster images", &gBitmapHotAndDisabled});
        list.push_back(
            {"gis", "raster-image-strip", "Generate raster image strips (PNG, JPG, BMP)", &gSaveAsImageStrips});
        list.push_back(
            {"dm", "dark-mode", "Force dark mode generation of icons (vector and raster)", &gDarkModeIcons});
        return list;
    }();
    return switches;
}

/// Whether the command line names a raster scale or a fixed raster size.
bool NamesRasterSize(const wxCmdLineParser& parser) {
    // The scale and size entries are picked out by their flag pointer, not by their name.
    for (const SwitchEntry& entry : Switches()) {
        for (int i = 0; i < kBitmapScaleCount; ++i)
            if (entry.flag == ScaleFlag(i) && parser.Found(entry.shortName)) return true;
        for (int i = 0; i < kFixedBitmapSizeCount; ++i)
            if (entry.flag == FixedSizeFlag(i) && parser.Found(entry.shortName)) return true;
    }
    return false;
}

/// Collects what the parser writes through the toolkit's message output.
class TextOutput : public wxMessageOutput {
public:
    // Only a reference is kept, so the string must outlive the object; ParseInto restores the
    // previous output before its local string goes away.
    explicit TextOutput(wxString& text) : m_text(text) {}
    void Output(const wxString& text) override { m_text += text; }

private:
    wxString& m_text;
};

/// The toolkit's own entries, which the application object adds itself.
void DescribeToolkitEntries(wxCmdLineParser& parser) {
    // wxCMD_LINE_OPTION_HELP makes Parse return -1 when the help switch is given. ParseInto and
    // Usage both call this before Describe, so these two entries come first.
    parser.AddSwitch("h", "help", "show this help message", wxCMD_LINE_OPTION_HELP);
    parser.AddSwitch("", "verbose", "generate verbose log messages");
}

/// The exit codes as the help text lists them.
wxString ExitCodesText() {
    wxString text = "\nExit codes:\n";
    // "%-5d" pads the code to five columns, left-aligned: code 255 gives the line "  255  "
    // followed by its meaning.
    for (const CommandLine::ExitCode& exit : CommandLine::ExitCodes())
        text += wxString::Format("  %-5d%s\n", exit.code, exit.meaning);
    return text;
}

void WriteLine(FILE* stream, const wxString& text) {
    // The UTF-8 bytes are written as they are, with no locale conversion. A newline is added only
    // when the text lacks one, and the flush puts each line out at once.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    std::fwrite(utf8.data(), 1, utf8.length(), stream);
    if (!text.EndsWith("\n")) std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

// Options come first, then "hp", then the switches, the usage note, and last an optional
// positional parameter that may repeat. ParseInto and Usage both use this, so they describe the
// same entries.
void CommandLine::Describe(wxCmdLineParser& parser) {
    for (const OptionEntry& entry : Options()) parser.AddOption(entry.shortName, entry.longName, entry.description);
    parser.AddSwitch("hp", "hide-progress", "Hide the progress window");
    for (const SwitchEntry& entry : Switches()) parser.AddSwitch(entry.shortName, entry.longName, entry.description);
    parser.AddUsageText("\nRaster images are written at exactly the scales and sizes named (-s1x ... -s10x, "
                        "-s16p ... -s2048p);\nwhen none is named, at the scales 1:1, 1.25:1, 1.5:1 and 2:1.");
    parser.AddParam("document-file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

// The order matters: "g" and "d" decide the mode first; the reset and the cleared formats and
// raster sizes come before the switch loop, so the switches that were named survive.
void CommandLine::Store(const wxCmdLineParser& parser) {
    wxString value;
    if (parser.Found("g", &value)) {
        gCommandLineMode = true;
        gCommandLineCollectionFile = value;
    }
    if (parser.Found("d", &value)) {
        gCommandLineMode = true;
        gCommandLineDestinationFolder = value;
    }
    if (gCommandLineMode) {
        // A command-line run starts from the defaults, never from the store, and writes only the
        // formats its switches name.
        ResetGenerationOptions();
        gVectorSvgIcons = gBitmapPngIcons = false;
    }
    if (parser.Found("hp")) gHideProgress = true;
    // Outside command-line mode nothing is cleared here, and the raster switches only add to the
    // values already set.
    if (gCommandLineMode && NamesRasterSize(parser)) {
        // As with formats, named scales and sizes are exactly what is written: the default scales
        // apply only when none is named.
        for (int i = 0; i < kBitmapScaleCount; ++i) *ScaleFlag(i) = false;
        for (int i = 0; i < kFixedBitmapSizeCount; ++i) *FixedSizeFlag(i) = false;
    }
    // Switches only ever set flags to true; an absent switch keeps the value left by the reset or
    // set earlier.
    for (const SwitchEntry& entry : Switches())
        if (parser.Found(entry.shortName)) *entry.flag = true;
    if (parser.Found("fn", &value)) gFontName = value;
    // The font index is kept as the given text, without a check here.
    if (parser.Found("fi", &value)) gFontCharStartIndex = value;
    // Giving the option sets the monochrome flag; the colour is whatever wxColour makes of the
    // text.
    if (parser.Found("ic", &value)) {
        gSaveAsMonochromeIcons = true;
        gColourMonochromeIcons = wxColour(value);
    }
    if (parser.Found("oc", &value)) {
        gSaveAsMonochromeColorizeOverlays = true;
        gColourMonochromeOverlays = wxColour(value);
    }
    // In command-line mode the positional parameters are ignored.
    if (!gCommandLineMode)
        for (size_t i = 0; i < parser.GetParamCount(); ++i) gStartupDocuments.push_back(parser.GetParam(i));
}

void CommandLine::StoreHelp() {
    gCommandLineMode = true;
    gShowCommandLineUsage = true;
}

namespace {

/// The length of the well-formed UTF-8 sequence at the start of text (size bytes), or 0.
size_t Utf8SequenceLength(const unsigned char* text, size_t size) {
    // Precondition: size is at least 1, which the callers' loops ensure. Example: 0xC3 followed by
    // 0xA9 gives 2. Leads 0xC0, 0xC1 and 0xF5 and above give 0.
    const unsigned char lead = text[0];
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A lead of 0xE0 needs a second byte of at least 0xA0 and a lead of 0xF0 one of at least
        // 0x90, which rejects overlong forms; a lead of 0xF4 caps the second byte at 0x8F, the top
        // of the code point range.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else
        return 0;
    // size < length is tested first, so text[1] is read only when at least two bytes remain.
    if (size < length || text[1] < low || text[1] > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (text[i] < 0x80 || text[i] > 0xBF) return 0;
    return length;
}

bool IsValidUtf8(const char* text) {
    // An empty string has no sequences and counts as valid.
    const size_t size = std::strlen(text);
    for (size_t at = 0; at < size;) {
        const size_t length = Utf8SequenceLength(reinterpret_cast<const unsigned char*>(text) + at, size - at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace

// Only the arguments after argv[0] are checked. Each undecodable byte becomes \xNN and the scan
// goes on at the next byte; valid sequences are copied as they are, so the shown text is valid
// UTF-8. Example: "caf" followed by byte 0xE9 and the end of the text gives "caf\xE9", because the
// three-byte lead has only one byte left.
std::vector<wxString> CommandLine::UnreadableArguments(int argc, char** argv) {
    std::vector<wxString> unreadable;
    for (int i = 1; i < argc; ++i) {
        const auto* text = reinterpret_cast<const unsigned char*>(argv[i]);
        const size_t size = std::strlen(argv[i]);
        std::string shown;
        bool valid = true;
        for (size_t at = 0; at < size;) {
            const size_t length = Utf8SequenceLength(text + at, size - at);
            if (length == 0) {
                // The buffer holds the four characters of "\xNN" and the terminating zero.
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", text[at]);
                shown += escape;
                valid = false;
                ++at;
            } else {
                shown.append(argv[i] + at, length);
                at += length;
            }
        }
        // An argument goes into the result only when it has at least one undecodable byte.
        if (!valid) unreadable.push_back(wxString::FromUTF8(shown.data(), shown.size()));
    }
    return unreadable;
}

wxString CommandLine::UnreadableArgumentMessage(const wxString& shown) {
    return wxString::Format(_("The name \"%s\" cannot be read: it is not valid UTF-8, the encoding of file "
                              "names here. Nothing was opened under it; rename the file to open it."),
                            shown);
}

int CommandLine::CheckReadableArguments(int argc, char** argv, const MessageSink& sink) {
    const std::vector<wxString> unreadable = UnreadableArguments(argc, argv);
    // When every argument can be read, the sink receives nothing.
    if (unreadable.empty()) return -1;
    for (const wxString& shown : unreadable) sink("Error: " + UnreadableArgumentMessage(shown));
    // The collection's value follows its option, or its long name and "=".
    const std::string joined = "--generate-collection=";
    // As in WantsConsole, "--" ends the scan. The value is taken from "-g value",
    // "--generate-collection value" or "--generate-collection=value", the last read from past its
    // 22-character prefix.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        const char* value = nullptr;
        // A "-g" given as the last argument has no value and is passed over.
        if ((arg == "-g" || arg == "--generate-collection") && i + 1 < argc) value = argv[i + 1];
        else if (arg.starts_with(joined)) value = argv[i] + joined.size();
        if (value && !IsValidUtf8(value)) return kExitUsageError;
    }
    return kExitBadArguments;
}

bool CommandLine::WantsConsole(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        // Only long names have '-' as their second character, so only they accept "name=value":
        // "--destination-folder=out" matches, while "-gx" does not.
        for (const char* name : {"-g", "-d", "-h", "--help", "--generate-collection", "--destination-folder"})
            if (arg == name || (name[1] == '-' && arg.starts_with(std::string(name) + "="))) return true;
    }
    return false;
}

// Parse(false) keeps the parser from printing the usage itself. While it runs, its messages are
// collected into text.
int CommandLine::ParseInto(int argc, char** argv, wxString& text) {
    wxCmdLineParser parser(argc, argv);
    DescribeToolkitEntries(parser);
    Describe(parser);
    TextOutput output(text);
    wxMessageOutput* previous = wxMessageOutput::Set(&output);
    const int result = parser.Parse(false);
    // The previous output is restored at once, so later messages do not go into the local string.
    wxMessageOutput::Set(previous);
    // On help, the collected messages are dropped and text becomes the usage followed by the exit
    // codes; on an error, the usage goes in front of the collected messages.
    if (result == -1) {
        StoreHelp();
        text = parser.GetUsageString() + ExitCodesText();
        return 0;
    }
    if (result != 0) {
        text = parser.GetUsageString() + text;
        return kExitUsageError;
    }
    Store(parser);
    return -1;
}

wxString CommandLine::Usage() {
    // A parser with no arguments serves only to produce the description.
    wxCmdLineParser parser;
    DescribeToolkitEntries(parser);
    Describe(parser);
    return parser.GetUsageString() + ExitCodesText();
}

const std::vector<CommandLine::ExitCode>& CommandLine::ExitCodes() {
    // ExitCodesText lists the codes in this order.
    static const std::vector<ExitCode> codes = {
        {kExitSuccess, "The run ended normally, or the usage was shown."},
        {kExitGenerationFailed, "A step of the run failed, some files were not written, or icons of the collection were not found."},
        {kExitBadArguments,
         "A value that cannot be used (a colour, or a name that is not valid UTF-8 other than the collection), or a "
         "start without a display that asks for no generation."},
        {kExitCollectionUnreadable, "The collection file is there but cannot be read."},
        {kExitDestinationFailed, "The destination folder cannot be created."},
        {kExitNoFormat, "No format was chosen, or none of the chosen formats can be written."},
        {kExitNothingWritten, "The collection has nothing to generate, or no file was written."},
        {kExitUsageError,
         "The command line cannot be read (a switch the program does not know, an option without its "
         "value), no collection or no destination folder was given, the collection file does not exist (or "
         "its name is not valid UTF-8), or a running Quillora received the document."},
    };
    return codes;
}

std::vector<wxString> CommandLine::EntryNames() {
    // These names are written out by hand to match DescribeToolkitEntries and the "hp" switch of
    // Describe; "--verbose" has no short name. The positional document parameter is not among
    // them.
    std::vector<wxString> names = {"-h", "--help", "--verbose", "-hp", "--hide-progress"};
    const auto add = [&](const char* shortName, const char* longName) {
        names.push_back(wxString("-") + shortName);
        names.push_back(wxString("--") + longName);
    };
    for (const OptionEntry& entry : Options()) add(entry.shortName, entry.longName);
    for (const SwitchEntry& entry : Switches()) add(entry.shortName, entry.longName);
    return names;
}

int RunConsoleCommandLine(int argc, char** argv) {
    // Base services only: no window system is touched, so build servers without a display work.
    wxApp::SetInitializerFunction(nullptr);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) {
        WriteLine(stderr, "Error: the program cannot initialise.");
        return kExitGenerationFailed;
    }
    // Logging is off, so the toolkit's own log messages do not appear on this path.
    wxLog::EnableLogging(false);
    platform::UseFileNameConversion();
    wxInitAllImageHandlers();

    // The toolkit would read such a name as Latin-1 and look for a file that does not exist.
    const int unreadable =
        CommandLine::CheckReadableArguments(argc, argv, [](const wxString& line) { WriteLine(stderr, line); });
    // The readability check runs before the parse, so its exit code wins over any parse error.
    if (unreadable != -1) return unreadable;

    wxString text;
    const int parsed = CommandLine::ParseInto(argc, argv, text);
    // Help goes to standard output and ends with success; every other code goes to standard error
    // with its text.
    if (parsed == 0) {
        WriteLine(stdout, text);
        return kExitSuccess;
    }
    if (parsed != -1) {
        WriteLine(stderr, text);
        return parsed;
    }

    // Without "-g" or "-d" the start has no generation to run.
    if (!gCommandLineMode) {
        WriteLine(stderr, "Error: Quillora needs a display. To generate icons without one, give a collection "
                          "and a destination folder (-g <collection> -d <folder>); see --help.");
        return kExitBadArguments;
    }
    return RunCommandLineWithStore();
}

int RunCommandLineWithStore() {
    // The folders and the "Options/Image/" keys come from the store, which is only read: what
    // the run changes (an icon set's line stroke) stays in memory.
    SetDefaultFolderGlobals();
    // An existing store is used and left in place; only a store created here is deleted, and
    // gConfig is then reset to null.
    const bool ownStore = gConfig == nullptr;
    if (ownStore) {
        wxString problem;
        gConfig = platform::CreateReadOnlyConfigStore(&problem);
        // A problem opening the store is only a warning, and the run goes on.
        if (!problem.empty()) WriteLine(stderr, "Warning: " + problem);
    }
    ReadFolderGlobals();
    // Every message of the run goes to standard error, one line at a time.
    const int code = RunCommandLineGeneration([](const wxString& line) { WriteLine(stderr, line); });
    if (ownStore) {
        delete gConfig;
        gConfig = nullptr;
    }
    return code;
}

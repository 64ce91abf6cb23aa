// Generation at scale as a user runs it: the program's command line (`quillora -g COLLECTION -d DIR
// <formats> -hp`) over a collection of 2,000 Bootstrap icons (scripts/test-icons.sh) kept as a
// set of one's own below the custom icon root (Documents/Icons/Bootstrap/Icons/large), the
// collection made and saved by the program's own code as the generation pane adds a selection,
// beside the tools a user would take instead, each started in the same bench run:
//   - PNG at the four default scales (16, 20, 24 and 32 pixels for these 16-pixel icons) against
//     resvg-js writing the same sizes from one node process;
//   - the icon font with style sheet and demo page against fantasticon (TTF, WOFF, WOFF2, EOT, SVG,
//     CSS, HTML);
//   - ICO and ICNS at the fixed sizes below against icon-gen writing both for every icon from one
//     node process;
//   - every format at once, and the formats one by one; every format but the three Inkscape
//     writes, for the progress estimate of a run whose only outside program is FontForge;
//   - SVG of the same icons kept in the set folder itself (no "large" folder), where every item
//     used to read the whole folder again;
//   - the font step alone on the icons as they are (16 units) and on the same icons drawn on a
//     32-unit canvas (set "Canvas32"): processor time, the TTF's size, and how well each glyph
//     covers the program's own PNG of its item at 48 pixels (the worst intersection over union,
//     and the icon it belongs to; fontTools draws the glyphs, bench/glyph_iou.py). With
//     QUILLORA_BENCH_PROGRAM naming an earlier build, the same figures of that build.
// For every run: wall time, processor time (user + system of the process and its children), peak
// resident memory, and the machine's load average as the run ended (other work on the machine
// slows every run alike; peers run between our runs). For the every-format run also the memory of
// the same run inside a process that stays alive (the run the dialog and the command line share,
// RunCommandLineGeneration): idle before, peak, and after the run. Peers come from npm, installed
// once into fixed temporary folders ($QUILLORA_RESVG_JS_DIR, $QUILLORA_FANTASTICON_DIR,
// $QUILLORA_ICON_GEN_DIR name existing ones).
//
// Environment: QUILLORA_BENCH_PROGRAM another quillora to measure (figures before a change);
// QUILLORA_BENCH_ICON_COUNT fewer icons for a quick look; QUILLORA_BENCH_ICON_FOLDER a folder of
// other icons (.svg) in place of Bootstrap's; QUILLORA_BENCH_GLYPH_IOU=PREFIX writes every glyph's
// IoU to PREFIX-canvas16.txt and PREFIX-canvas32.txt (to compare builds glyph by glyph);
// QUILLORA_BENCH_ESTIMATE_TRACE=PREFIX writes every estimate of the memory runs (time, share
// shown, real share) to PREFIX-<run>.txt.
// Limit the processors with taskset: the program uses one worker per processor it may run on.
#include "generation/CommandLineRun.h"
#include "generation/ExternalPrograms.h"
#include "generation/FormatSteps.h"
#include "generation/GenerationOptions.h"
#include "generation/GenerationReport.h"
#include "generation/GenerationRun.h"
#include "generation/WorkList.h"
#include "library/CollectionFile.h"
#include "library/GeneratedIcon.h"
#include "library/IconCollection.h"
#include "platform/Process.h"
#include "platform/TempFolder.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"
#include "FixtureHome.h"
#include "NpmPackage.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<int> kIcoIcnsSizes = {16, 24, 32, 48, 64, 128, 256, 512, 1024};

wxString W(const fs::path& p) { return wxString::FromUTF8(p.string()); }

size_t IconCount() {
    const char* given = std::getenv("QUILLORA_BENCH_ICON_COUNT");
    return given && *given ? size_t(std::max(1, std::atoi(given))) : 2000;
}

std::string Program() {
    const char* given = std::getenv("QUILLORA_BENCH_PROGRAM");
    return given && *given ? std::string(given) : std::string(QUILLORA_BINARY_DIR "/quillora");
}

/// A collection document of the icons as the program saves one when the generation pane adds
/// them from the set (family Bootstrap, set `set`): each item an ".svg" icon of one's own with the
/// pane's settings for that set.
bool SaveOwnCollection(const std::vector<fs::path>& icons, const wxString& set, const fs::path& stock,
                       const fs::path& document) {
    gStockIconsRoot = W(stock);
    gCurrentIconSetInfo.LoadInfo(W(stock / "Bootstrap") + "/" + set);
    const IconCompositionSettings settings = GetCurrentCompositionSettings();
    IconCollection collection;
    for (const fs::path& icon : icons)
        if (!collection.AddIcon(W(icon.stem()), W(icon.filename()), wxString(), "Bootstrap", set, false, settings, -1))
            return false;
    return SaveCollectionFile(collection, W(document));
}

/// The text of a 16-unit icon drawn on a 32-unit canvas: the root's size and viewBox doubled, its
/// content in a group scaled by two.
std::string OnCanvas32(const fs::path& icon) {
    std::ifstream in(icon, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t open = text.find("<svg"), openEnd = text.find('>', open), close = text.rfind("</svg>");
    if (open == std::string::npos || openEnd == std::string::npos || close == std::string::npos || close < openEnd)
        return text;
    std::string root = text.substr(open, openEnd - open);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"width=\"16\"", "width=\"32\""},
                                   {"height=\"16\"", "height=\"32\""},
                                   {"viewBox=\"0 0 16 16\"", "viewBox=\"0 0 32 32\""}})
        if (const size_t at = root.find(from); at != std::string::npos) root.replace(at, from.size(), to);
    return text.substr(0, open) + root + "><g transform=\"scale(2)\">" +
           text.substr(openEnd + 1, close - openEnd - 1) + "</g>" + text.substr(close);
}

/// A temporary home whose custom icon root holds the family "Bootstrap" with the set "Icons" (the
/// icons in its "large" folder) and the set "Flat" (the icons in the set folder), and a
/// collection of every icon of each, saved by the program's code.
struct Fixture {
    fs::path home, stock, custom, collection, flatCollection, canvas32Collection;
    std::vector<fs::path> icons;
    Fixture() {
        static wxInitializer init;
        const char* folder = std::getenv("QUILLORA_BENCH_ICON_FOLDER");
        const fs::path source = folder && *folder ? fs::path(folder)
                                                  : fs::path(QUILLORA_BINARY_DIR) / "test-icons/node_modules/bootstrap-icons/icons";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(source, error))
            if (entry.path().extension() == ".svg") icons.push_back(entry.path());
        std::sort(icons.begin(), icons.end());
        if (icons.size() > IconCount()) icons.resize(IconCount());
        std::string pattern = (fs::temp_directory_path() / "quillora-bench-scale.XXXXXX").string();
        home = mkdtemp(pattern.data());
        stock = home / ".local/share/Velmora/Quillora/Stock Icons";
        custom = home / "Documents/Icons";
        fs::create_directories(stock);
        fs::create_directories(custom / "Bootstrap/Icons/large");
        fs::create_directories(custom / "Bootstrap/Flat");
        fs::create_directories(custom / "Bootstrap/Canvas32/large");
        for (const fs::path& icon : icons) {
            fs::copy_file(icon, custom / "Bootstrap/Icons/large" / icon.filename());
            fs::copy_file(icon, custom / "Bootstrap/Flat" / icon.filename());
            std::ofstream(custom / "Bootstrap/Canvas32/large" / icon.filename()) << OnCanvas32(icon);
        }
        fs::create_directories(home / ".config/Velmora");
        std::ofstream(home / ".config/Velmora/Quillora.conf")
            << "[Folders]\nStockIconsRootPathname=" << stock.string() << "/\nCustomIconsRootPathname=" << custom.string()
            << "\n";
        collection = home / "Bootstrap.vmicp";
        flatCollection = home / "Bootstrap flat.vmicp";
        canvas32Collection = home / "Bootstrap canvas32.vmicp";
        if (!SaveOwnCollection(icons, "Icons", stock, collection) ||
            !SaveOwnCollection(icons, "Flat", stock, flatCollection) ||
            !SaveOwnCollection(icons, "Canvas32", stock, canvas32Collection))
            icons.clear();
    }
    ~Fixture() { platform::RemoveTree(home); }
    void UseHome() const { benchdata::UseFixtureHome(home); }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

struct Figures {
    double wall = -1, cpu = 0, peakMiB = 0, load = 0;
    size_t files = 0;
    bool ok = false;
};

size_t CountFiles(const fs::path& root) {
    size_t files = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator(); ++it)
        files += it->is_regular_file() ? 1 : 0;
    return files;
}

/// Starts argv (argv[0] a full path) in the folder and waits: wall, processor time and peak memory
/// of the process (and its children, which it waits for: wait4 adds them).
Figures Measure(const std::vector<std::string>& argv, const fs::path& folder, const fs::path& out,
                std::string* output = nullptr) {
    int pipeFds[2] = {-1, -1};
    if (output && pipe(pipeFds) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        TheFixture().UseHome();
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        if (output) {
            dup2(pipeFds[1], 1);
            close(pipeFds[0]);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (output) {
        close(pipeFds[1]);
        char buffer[4096];
        for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output->append(buffer, size_t(got));
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Figures f;
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The children's processor time (FontForge, Inkscape) is only counted once they are waited
    // for, which the program does.
    f.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    f.peakMiB = double(usage.ru_maxrss) / 1024.0;
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!out.empty()) f.files = CountFiles(out);
    std::ifstream("/proc/loadavg") >> f.load;
    return f;
}

/// The formats runs, by name: the switches after "-g COLLECTION -d DIR".
std::vector<std::string> SizeSwitches() {
    std::vector<std::string> sizes;
    for (int size : kIcoIcnsSizes) sizes.push_back("-s" + std::to_string(size) + "p");
    return sizes;
}

std::vector<std::string> FormatSwitches(const std::string& name) {
    if (name == "all 12 formats") {
        std::vector<std::string> all = {"-svg", "-xaml", "-ps",  "-eps", "-pdf", "-font", "-css",
                                        "-png", "-bmp",  "-bmp24", "-jpg", "-ico", "-icns"};
        return all;
    }
    if (name == "all but PostScript") {
        // The run without Inkscape's work: FontForge is the one outside program.
        std::vector<std::string> all = {"-svg", "-xaml", "-font", "-css", "-png", "-bmp", "-bmp24", "-jpg", "-ico", "-icns"};
        return all;
    }
    if (name == "ico+icns") {
        std::vector<std::string> s = {"-ico", "-icns"};
        for (const std::string& size : SizeSwitches()) s.push_back(size);
        return s;
    }
    if (name == "font+css") return {"-font", "-css"};
    if (name == "svg flat set") return {"-svg"};
    return {"-" + name};
}

std::map<std::string, Figures>& Results() {
    static std::map<std::string, Figures> results;
    return results;
}

void Report(benchmark::State& state, const std::string& key, const Figures& f) {
    Results()[key] = f;
    state.counters["wall_s"] = f.wall;
    state.counters["cpu_s"] = f.cpu;
    state.counters["peak_MiB"] = f.peakMiB;
    state.counters["files"] = double(f.files);
    state.counters["load1"] = f.load;
    state.counters["cores"] = double(platform::AvailableProcessors());
}

void BM_Quillora(benchmark::State& state, std::string format) {
    Fixture& fixture = TheFixture();
    if (fixture.icons.empty()) return state.SkipWithError("no icons (run scripts/test-icons.sh)");
    const fs::path out = fixture.home / "out";
    Figures f;
    for (auto _ : state) {
        platform::RemoveTree(out);
        const fs::path& document = format == "svg flat set" ? fixture.flatCollection : fixture.collection;
        std::vector<std::string> argv = {Program(), "-g", document.string(), "-d", out.string()};
        for (const std::string& s : FormatSwitches(format)) argv.push_back(s);
        argv.push_back("-hp");
        f = Measure(argv, fixture.home, out);
        state.SetIterationTime(f.wall);
        if (!f.ok) state.SkipWithError("the run failed");
    }
    Report(state, "quillora " + format, f);
    platform::RemoveTree(out);
}

/// The font step alone on 16-unit icons or on the same icons on a 32-unit canvas: processor time
/// (the program and FontForge), the TTF's size, and the glyphs against the program's PNGs at 48
/// pixels (made by a run that is not measured).
void BM_FontStep(benchmark::State& state, std::string canvas) {
    Fixture& fixture = TheFixture();
    if (fixture.icons.empty()) return state.SkipWithError("no icons (run scripts/test-icons.sh)");
    const fs::path& document = canvas == "32" ? fixture.canvas32Collection : fixture.collection;
    const fs::path out = fixture.home / "out", pngs = fixture.home / "png48";
    Figures f;
    for (auto _ : state) {
        platform::RemoveTree(out);
        f = Measure({Program(), "-g", document.string(), "-d", out.string(), "-font", "-hp"}, fixture.home, out);
        state.SetIterationTime(f.wall);
        if (!f.ok) state.SkipWithError("the run failed");
    }
    Report(state, "quillora font, " + canvas + "-unit canvas", f);
    std::error_code error;
    const fs::path ttf = out / "Icons.ttf";
    state.counters["ttf_KiB"] = double(fs::file_size(ttf, error)) / 1024.0;
    platform::RemoveTree(pngs);
    Measure({Program(), "-g", document.string(), "-d", pngs.string(), "-png", "-s48p", "-hp"}, fixture.home, pngs);
    std::vector<std::string> argv = {"/usr/bin/python3", QUILLORA_SOURCE_DIR "/bench/glyph_iou.py"};
    if (const char* every = std::getenv("QUILLORA_BENCH_GLYPH_IOU"); every && *every)
        argv.insert(argv.end(), {"--every", std::string(every) + "-canvas" + canvas + ".txt"});
    argv.insert(argv.end(), {ttf.string(), "0xE000", "48", pngs.string()});
    for (const fs::path& icon : fixture.icons) argv.push_back(icon.stem().string());
    std::string output;
    Measure(argv, fs::path(), fs::path(), &output);
    double worst = 0;
    char icon[256] = {};
    if (std::sscanf(output.c_str(), "%lf %255s", &worst, icon) == 2) {
        state.counters["worst_iou"] = worst;
        std::fprintf(stderr, "%s-unit canvas: worst glyph %s, IoU %.4f against its PNG\n%s", canvas.c_str(), icon,
                     worst, output.c_str());
    } else {
        state.SkipWithError("the glyphs could not be compared");
    }
    platform::RemoveTree(out);
    platform::RemoveTree(pngs);
}

/// Records the run's own estimate of the share done, as the dialog's bar shows it, with the time.
class EstimateRecorder : public HeadlessGenerationObserver {
public:
    EstimateRecorder() : m_start(std::chrono::steady_clock::now()) {}
    void Estimate(double fraction) override { m_points.emplace_back(Now(), fraction); }
    void Announce(int, const wxString& message) override {
        m_steps.emplace_back(Now(), m_points.empty() ? 0.0 : m_points.back().second, message.AfterLast('\n'));
    }
    /// Each step as it began: the time, the share the estimate gave then, and the total it implied.
    void PrintSteps(double total) const {
        for (const auto& [at, fraction, step] : m_steps)
            std::fprintf(stderr, "  %7.1f s  %5.1f%% estimated (real %5.1f%%)  %s\n", at, fraction * 100,
                         at / total * 100, step.utf8_string().c_str());
    }
    /// Every estimate with its time and the real share, one a line, into `path`.
    void WriteTrace(const char* path, double total) const {
        std::FILE* out = std::fopen(path, "w");
        if (!out) return;
        for (const auto& [at, fraction] : m_points)
            std::fprintf(out, "%.3f %.4f %.4f\n", at, fraction, at / total);
        std::fclose(out);
    }
    /// The worst error of the total the estimate implied against the real total, once a tenth of
    /// the run had passed: time spent over the share shown, which (as on the dialog's bar) never
    /// goes back.
    double WorstError(double total) const {
        double worst = 0, shown = 0;
        for (const auto& [at, fraction] : m_points) {
            shown = std::max(shown, fraction);
            if (at >= total / 10 && shown > 0) worst = std::max(worst, std::fabs(at / shown - total) / total);
        }
        return worst;
    }

private:
    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(); }
    std::chrono::steady_clock::time_point m_start;
    std::vector<std::pair<double, double>> m_points;
    std::vector<std::tuple<double, double, wxString>> m_steps;
};

/// The memory of one run inside a process that stays alive: the run the dialog and the command
/// line share (from the collection, as the dialog builds it), in a child process so that each
/// measurement starts afresh; and how far the run's progress estimate was from the real total
/// once a tenth of the run was done.
void BM_QuilloraMemory(benchmark::State& state, std::string format) {
    Fixture& fixture = TheFixture();
    if (fixture.icons.empty()) return state.SkipWithError("no icons (run scripts/test-icons.sh)");
    const fs::path out = fixture.home / "out";
    double figures[5] = {0, 0, 0, 0, 0};
    for (auto _ : state) {
        platform::RemoveTree(out);
        int fds[2];
        if (pipe(fds) != 0) return state.SkipWithError("pipe");
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            fixture.UseHome();
            wxInitializer init;
            wxInitAllImageHandlers();
            gStockIconsRoot = W(fixture.stock) + "/";
            gCustomIconsRoot = W(fixture.custom);
            ResetGenerationOptions();
            gVectorSvgIcons = gBitmapPngIcons = false;
            for (const std::string& s : FormatSwitches(format)) {
                const std::string n = s.substr(1);
                if (n == "svg") gVectorSvgIcons = true;
                else if (n == "xaml") gVectorXamlIcons = true;
                else if (n == "ps") gVectorPsIcons = true;
                else if (n == "eps") gVectorEpsIcons = true;
                else if (n == "pdf") gVectorPdfIcons = true;
                else if (n == "font") gVectorFontIcons = true;
                else if (n == "css") gCreateCss = true;
                else if (n == "png") gBitmapPngIcons = true;
                else if (n == "bmp") gBitmapBmpIcons = true;
                else if (n == "bmp24") gBitmapBmp24Icons = true;
                else if (n == "jpg") gBitmapJpgIcons = true;
                else if (n == "ico") gBitmapIcoIcons = true;
                else if (n == "icns") gBitmapIcnsIcons = true;
            }
            gUserDataFolder = W(fixture.home / ".local/share/Velmora/Quillora") + "/";
            LocateGenerationPrograms();
            gInkscapeAvailable = !gInkscapeExePathname.empty();
            gExportFolder = W(out);
            fs::create_directories(out);
            const auto rss = [](const char* field) {
                std::ifstream status("/proc/self/status");
                for (std::string line; std::getline(status, line);)
                    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
                return 0.0;
            };
            const double idle = rss("VmRSS:");
            GenerationItemList list;
            {
                IconCollection collection;
                if (!LoadCollectionFile(collection, W(fixture.collection))) _exit(1);
                BuildGenerationItemsFromCollection(collection, list);
            }
            EstimateRecorder recorder;
            GenerationReport report;
            const auto start = std::chrono::steady_clock::now();
            const GenerationOutcome outcome = RunGenerationList(list, recorder, false, report);
            const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double after = rss("VmRSS:"), peak = rss("VmHWM:");
            recorder.PrintSteps(total);
            if (const char* trace = std::getenv("QUILLORA_BENCH_ESTIMATE_TRACE"); trace && *trace)
                recorder.WriteTrace((std::string(trace) + "-" + format + ".txt").c_str(), total);
            if (outcome != GenerationOutcome::Completed) _exit(1);
            char text[160];
            const int n = std::snprintf(text, sizeof text, "%f %f %f %f %f\n", idle, peak, after, total,
                                        recorder.WorstError(total));
            if (write(fds[1], text, size_t(n)) != n) _exit(1);
            _exit(0);
        }
        close(fds[1]);
        char buffer[256] = {};
        const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (got <= 0 || std::sscanf(buffer, "%lf %lf %lf %lf %lf", &figures[0], &figures[1], &figures[2], &figures[3],
                                    &figures[4]) != 5)
            return state.SkipWithError("the run in the child failed");
    }
    state.counters["idle_MiB"] = figures[0];
    state.counters["peak_MiB"] = figures[1];
    state.counters["after_run_MiB"] = figures[2];
    state.counters["after_minus_idle_MiB"] = figures[2] - figures[0];
    state.counters["run_s"] = figures[3];
    state.counters["estimate_worst_error_pct"] = figures[4] * 100;
    platform::RemoveTree(out);
}

// resvg-js: every icon at every size into <out>/<size>px, one node process.
constexpr const char* kResvgScript = R"(
const { Resvg } = require('@resvg/resvg-js');
const fs = require('fs');
const path = require('path');
const [out, sizes, list] = process.argv.slice(2);
const files = fs.readFileSync(list, 'utf8').split('\n').filter(Boolean);
for (const size of sizes.split(',').map(Number)) {
  const folder = path.join(out, size + 'px');
  fs.mkdirSync(folder, { recursive: true });
  for (const file of files) {
    const svg = fs.readFileSync(file);
    const png = new Resvg(svg, { fitTo: { mode: 'width', value: size }, font: { loadSystemFonts: false } }).render().asPng();
    fs.writeFileSync(path.join(folder, path.basename(file, '.svg') + '.png'), png);
  }
}
)";

// icon-gen: an ICO and an ICNS file of every icon at the sizes, one node process.
constexpr const char* kIconGenScript = R"(
const icongen = require('icon-gen');
const fs = require('fs');
const path = require('path');
const [out, sizes, list] = process.argv.slice(2);
const files = fs.readFileSync(list, 'utf8').split('\n').filter(Boolean);
const all = sizes.split(',').map(Number);
(async () => {
  fs.mkdirSync(out, { recursive: true });
  for (const file of files) {
    const name = path.basename(file, '.svg');
    await icongen(file, out, { report: false,
      ico: { name, sizes: all.filter((s) => s <= 256) },
      icns: { name, sizes: all.filter((s) => [16, 32, 64, 128, 256, 512, 1024].includes(s)) } });
  }
})().catch((e) => { console.error(e); process.exit(1); });
)";

fs::path WriteList(const Fixture& fixture) {
    const fs::path list = fixture.home / "icons.txt";
    std::ofstream out(list);
    for (const fs::path& icon : fixture.icons) out << icon.string() << "\n";
    return list;
}

void BM_Peer(benchmark::State& state, std::string peer) {
    Fixture& fixture = TheFixture();
    if (fixture.icons.empty()) return state.SkipWithError("no icons (run scripts/test-icons.sh)");
    const fs::path out = fixture.home / ("peer-" + peer);
    std::vector<std::string> argv;
    fs::path folder;
    if (peer == "resvg-js png") {
        folder = bench::NpmPackageFolder("QUILLORA_RESVG_JS_DIR", "quillora-bench-resvg-js", "@resvg/resvg-js",
                                         "node_modules/@resvg/resvg-js");
        if (folder.empty()) return state.SkipWithError("resvg-js cannot be installed");
        std::ofstream(folder / "scale-png.js") << kResvgScript;
        argv = {"/usr/bin/node", (folder / "scale-png.js").string(), out.string(), "16,20,24,32",
                WriteList(fixture).string()};
    } else if (peer == "icon-gen ico+icns") {
        folder = bench::NpmPackageFolder("QUILLORA_ICON_GEN_DIR", "quillora-bench-icon-gen", "icon-gen",
                                         "node_modules/icon-gen");
        if (folder.empty()) return state.SkipWithError("icon-gen cannot be installed");
        std::ofstream(folder / "scale-icons.js") << kIconGenScript;
        std::string sizes;
        for (int size : kIcoIcnsSizes) sizes += (sizes.empty() ? "" : ",") + std::to_string(size);
        argv = {"/usr/bin/node", (folder / "scale-icons.js").string(), out.string(), sizes, WriteList(fixture).string()};
    } else {  // fantasticon font+css
        folder = bench::NpmPackageFolder("QUILLORA_FANTASTICON_DIR", "quillora-bench-fantasticon", "fantasticon",
                                         "node_modules/.bin/fantasticon");
        if (folder.empty()) return state.SkipWithError("fantasticon cannot be installed");
        const fs::path in = fixture.home / "fantasticon-in";
        fs::create_directories(in);
        for (const fs::path& icon : fixture.icons)
            if (!fs::exists(in / icon.filename())) fs::create_symlink(icon, in / icon.filename());
        fs::create_directories(out);
        argv = {"/usr/bin/node", (folder / "node_modules/fantasticon/bin/fantasticon").string(), in.string(), "-o",
                out.string(), "-n", "Bench", "-t", "svg", "ttf", "woff", "woff2", "eot", "-g", "css", "html"};
        if (!fs::exists(argv[1])) argv.erase(argv.begin()), argv[0] = (folder / "node_modules/.bin/fantasticon").string();
    }
    Figures f;
    for (auto _ : state) {
        platform::RemoveTree(out);
        if (peer.rfind("fantasticon", 0) == 0) fs::create_directories(out);
        f = Measure(argv, folder, out);
        state.SetIterationTime(f.wall);
        if (!f.ok) state.SkipWithError("the peer failed");
    }
    Report(state, peer, f);
    platform::RemoveTree(out);
}

/// The figures side by side: ours against each peer on the same work.
void BM_Summary(benchmark::State& state) {
    for (auto _ : state) {
    }
    const auto& r = Results();
    const auto ratio = [&](const char* ours, const char* peer) {
        const auto a = r.find(ours), b = r.find(peer);
        if (a == r.end() || b == r.end() || a->second.wall <= 0 || b->second.wall <= 0) return 0.0;
        return b->second.wall / a->second.wall;
    };
    state.counters["png_speed_x_resvg_js"] = ratio("quillora png", "resvg-js png");
    state.counters["font_speed_x_fantasticon"] = ratio("quillora font+css", "fantasticon font+css");
    state.counters["ico_icns_speed_x_icon_gen"] = ratio("quillora ico+icns", "icon-gen ico+icns");
    std::printf("\n%-28s %9s %9s %9s %8s %6s\n", "run", "wall s", "cpu s", "peak MiB", "files", "load");
    for (const auto& [name, f] : r)
        std::printf("%-28s %9.2f %9.2f %9.1f %8zu %6.2f%s\n", name.c_str(), f.wall, f.cpu, f.peakMiB, f.files, f.load,
                    f.ok ? "" : "  (failed)");
    std::printf("processors available: %u; icons: %zu; program: %s\n\n", platform::AvailableProcessors(),
                TheFixture().icons.size(), Program().c_str());
}

}  // namespace

BENCHMARK_CAPTURE(BM_Quillora, png, std::string("png"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Peer, resvg_js_png, std::string("resvg-js png"))
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, font_css, std::string("font+css"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Peer, fantasticon, std::string("fantasticon font+css"))
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, ico_icns, std::string("ico+icns"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Peer, icon_gen_ico_icns, std::string("icon-gen ico+icns"))
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, svg, std::string("svg"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, xaml, std::string("xaml"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, ps, std::string("ps"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, eps, std::string("eps"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, pdf, std::string("pdf"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, ico, std::string("ico"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, icns, std::string("icns"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, bmp, std::string("bmp"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, bmp24, std::string("bmp24"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, jpg, std::string("jpg"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, svg_flat_set, std::string("svg flat set"))
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Quillora, all_formats, std::string("all 12 formats"))
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_QuilloraMemory, all_formats, std::string("all 12 formats"))
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_QuilloraMemory, all_but_postscript, std::string("all but PostScript"))
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FontStep, canvas16, std::string("16"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_FontStep, canvas32, std::string("32"))->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Summary)->Iterations(1);

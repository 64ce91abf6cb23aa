#pragma once
// Helpers shared by the tests: where the sources and the build are, temporary folders, running
// outside programs and checking that one is installed.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// The project's source folder (for fixtures kept beside the tests).
std::filesystem::path SourceDir();
/// The build folder (for files the build made, such as the packed sample family).
std::filesystem::path BinaryDir();
/// The packed sample icon family made by the build: the stock icon root holding it.
std::filesystem::path SampleStockRoot();

/// A folder that exists for the life of the object and is removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

/// The output and exit status of a program run with an argument vector (no shell).
struct RunResult {
    int status = -1;      // exit code, or -1 when the program could not be started or was killed
    std::string output;   // standard output and standard error together
};
RunResult Run(const std::vector<std::string>& argv);

/// Sets an environment variable for the life of the object and restores the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

/// Writes that would make a file larger than the size fail (EFBIG, SIGXFSZ ignored) for the life
/// of the object, as on a full disk; the limit reaches programs started meanwhile too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_oldCurrent = 0;
    void (*m_oldHandler)(int) = nullptr;
};

/// How many times slower than the ordinary build this test program runs: the address sanitizer's
/// checks make every allocation and memory access dearer. A limit on how soon the program reacts
/// (a cancelled run stopping, say) is multiplied by it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kSanitizerSlowdown = 4.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr double kSanitizerSlowdown = 4.0;
#else
inline constexpr double kSanitizerSlowdown = 1.0;
#endif
#else
inline constexpr double kSanitizerSlowdown = 1.0;
#endif

/// True when a program of that name is on PATH.
bool HaveProgram(const std::string& name);

/// Reads a whole file into a string (empty when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);
/// Writes a whole string into a file; true on success.
bool WriteFile(const std::filesystem::path& path, const std::string& data);

/// Writes an executable stand-in for Inkscape or FontForge into the folder and returns its path.
/// Asked "--version", it answers at once as Inkscape 1.2 does. Otherwise it appends its process
/// id to pidFile, writes half of its outputs (a ".pdf" beside every SVG file named on its command
/// line, "half.ttf" in its working folder), sleeps `seconds`, writes the ".pdf" files whole and
/// ends; asked to terminate meanwhile, it ends at once (its sleep with it).
std::filesystem::path WriteSlowStandIn(const std::filesystem::path& folder, const std::filesystem::path& pidFile,
                                       int seconds);
/// How soon a run must have stopped a stand-in that sleeps `seconds` once asked to: half its sleep.
/// A run that waited for the stand-in instead takes the whole sleep; one that stopped it takes a
/// moment, however busy the machine (a bound of a second would time the machine, not the run).
inline double StoppedWithinSeconds(int seconds) { return seconds / 2.0; }
/// The process ids a stand-in wrote into its pid file.
std::vector<int> StandInPids(const std::filesystem::path& pidFile);
/// True while a process of that id exists (one that ended but was not waited for counts).
bool ProcessExists(int pid);

}  // namespace testsupport

namespace testsupport {
/// True where every outside tool and test data set the tests use must be there: in CI (CI set) and
/// under the README's test command (QUILLORA_REQUIRE_TOOLS=1), whose set-up installs them all.
bool ToolsRequired();
/// What a failure for a missing tool adds to its reason.
inline constexpr const char* kToolsRequiredNote = " (required here: CI or scripts/test.sh set it up)";

/// True when a program of that name is on PATH, for a check a test makes where the program is
/// there; where every tool is required (ToolsRequired()), a missing one also fails the current
/// test, naming it.
bool UseProgram(const std::string& name);
}  // namespace testsupport

/// Ends the current test when something it needs (a tool, an icon set, the sample family) is not
/// there: where everything is required (testsupport::ToolsRequired()) as a failure naming it, on a
/// developer's partial machine as a skip with the reason.
#define QUILLORA_SKIP_OR_FAIL_UNLESS(present, reason)                        \
    do {                                                                     \
        if (!(present)) {                                                    \
            if (::testsupport::ToolsRequired()) {                            \
                GTEST_FAIL() << reason << ::testsupport::kToolsRequiredNote; \
            }                                                                \
            GTEST_SKIP() << reason;                                          \
        }                                                                    \
    } while (0)

/// Ends the current test when an outside program is not on PATH (QUILLORA_SKIP_OR_FAIL_UNLESS).
#define QUILLORA_REQUIRE_PROGRAM(name) \
    QUILLORA_SKIP_OR_FAIL_UNLESS(::testsupport::HaveProgram(name), name << " is not installed")

namespace testsupport {
/// The folder of open icon sets installed from the npm registry for tests
/// (scripts/test-icons.sh), e.g. TestIconsDir() / "bootstrap-icons" / "icons". Empty when absent.
std::filesystem::path TestIconsDir();
}  // namespace testsupport

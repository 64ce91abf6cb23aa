// Cabinet extraction and the copy engine: cabinets made by gcab (through the build's packing script,
// which also marks programs) and LZX cabinets of our own, damaged and hostile cabinets, cancelling
// and failed repairs.

#include "core/Cabinet.h"
#include "core/CopyEngine.h"
#include "core/InstallState.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

/// Packs `files` (relative name → content; names ending in ".sh" become programs) with gcab.
fs::path MakeCabinet(const testsupport::TempDir& dir, const std::string& cabName,
                     const std::vector<std::pair<std::string, std::string>>& files)
{
    // Writes the files into a source folder and passes the packing script the cabinet path and a
    // stage folder, followed by one "file:source path:stored name" argument for each file.
    const fs::path src = dir / (cabName + "-src");
    fs::create_directories(src);
    std::vector<std::string> argv = {
        "/usr/bin/python3",
        (testsupport::SourceDir() / "installer/payload/pack_cabinet.py").string(),
        (dir / cabName).string(), (dir / (cabName + "-stage")).string()};
    for (const auto& [name, content] : files) {
        const fs::path p = src / name;
        fs::create_directories(p.parent_path());
        EXPECT_TRUE(WriteFile(p, content));
        // Programs get their execute bits before packing, so the packing script can see which
        // files to mark.
        if (p.extension() == ".sh")
            fs::permissions(p, fs::perms::owner_exec | fs::perms::group_exec |
                                   fs::perms::others_exec, fs::perm_options::add);
        argv.push_back("file:" + p.string() + ":" + name);
    }
    const testsupport::RunResult r = testsupport::Run(argv);
    EXPECT_EQ(r.status, 0) << r.output;
    // The path is returned even if packing failed; the failure is reported through EXPECT_EQ and
    // the test goes on.
    return dir / cabName;
}

/// Replaces `from` by `to` (same length) in the file: stored names are not covered by checksums.
void Patch(const fs::path& file, const std::string& from, const std::string& to)
{
    // Only the first match is replaced. Keeping the length the same leaves every offset in the
    // cabinet valid.
    std::string bytes = ReadFile(file);
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    ASSERT_TRUE(WriteFile(file, bytes));
}

/// Every path below `root`, relative, sorted (so a comparison shows what changed).
std::vector<std::string> Listing(const fs::path& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    // A missing root gives an empty list, so a test can compare the listing after the run has
    // removed the folder.
    if (!fs::exists(root, ec))
        return out;
    // recursive_directory_iterator does not follow directory links by default, so a link is listed
    // but not entered.
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.push_back(e.path().lexically_relative(root).string());
    std::sort(out.begin(), out.end());
    return out;
}

unsigned Mode(const fs::path& p)
{
    struct stat st {};
    // lstat looks at a link itself, not at what it points to. Only the permission bits are kept,
    // and a missing path gives 0.
    return lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class CopyEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUILLORA_SKIP_OR_FAIL_UNLESS(testsupport::HaveProgram("gcab"), "gcab is not installed");
        // gInstalledFiles is global, so it is cleared so that each test counts only its own files.
        gInstalledFiles.clear();
    }
    testsupport::TempDir m_dir;
};

TEST(CabinetNames, CheckedOrRefused)
{
    const struct {
        const char* stored;
        bool utf8;
        const char* expected; // nullptr: refused
    } cases[] = {
        {"usage.html", false, "usage.html"},
        {"de\\quillora.mo", false, "de/quillora.mo"},
        {"Stock Icons\\Quill Basics\\large\\a.vmvi", true, "Stock Icons/Quill Basics/large/a.vmvi"},
        {"caf\xc3\xa9.txt", true, "caf\xc3\xa9.txt"},
        {"caf\xe9.txt", false, "caf\xc3\xa9.txt"},   // Windows-1252
        {"\x80.txt", false, "\xe2\x82\xac.txt"},     // the euro sign of Windows-1252
        {"caf\xe9.txt", true, nullptr},               // flagged UTF-8 but is not
        {"..\\evil", false, nullptr},
        {"a\\..\\..\\evil", false, nullptr},
        {"a/../b", false, nullptr},
        {"..", false, nullptr},
        {"\\etc\\passwd", false, nullptr},
        {"/etc/passwd", false, nullptr},
        {"a\\\\b", false, nullptr},
        {"a\\.\\b", false, nullptr},
        {"a\\", false, nullptr},
        {"", false, nullptr},
        {"a\nb", false, nullptr},
    };
    for (const auto& c : cases) {
        std::string name;
        // The cases show the rules: backslashes become slashes, and a name is refused if it has a
        // parent step, is absolute, is empty, has an empty or "." segment, ends in a separator or
        // holds a line break.
        const bool ok = CheckedEntryName(c.stored, c.utf8, name);
        EXPECT_EQ(ok, c.expected != nullptr) << c.stored;
        // The converted name is checked only when the name was accepted.
        if (ok && c.expected) {
            EXPECT_EQ(name, c.expected) << c.stored;
        }
    }
}

TEST_F(CopyEngineTest, InstallsFilesModesAndProgress)
{
    const std::vector<std::pair<std::string, std::string>> files = {
        {"quillora.sh", "#!/bin/sh\necho quillora\n"},
        {"usage.html", "<html>usage</html>\n"},
        {"de/quillora.mo", std::string(5000, 'x')},
        {"Stock Icons/Quill Basics/large/caf\xc3\xa9 icon.vmvi", "icon"},
    };
    const fs::path cab = MakeCabinet(m_dir, "main.cab", files);
    // The same cabinet read from memory and from a file, into a folder that does not exist yet.
    const std::string bytes = ReadFile(cab);
    // The same cabinet is installed twice, once read from memory and once from its file, each into
    // a folder that does not exist yet.
    for (const bool fromMemory : {true, false}) {
        // The chosen folder may be reached through a link (a home folder on another disk).
        fs::create_directories(m_dir / "real");
        // The link is made in the first round and reused in the second.
        if (!fs::exists(m_dir / "linked"))
            fs::create_directory_symlink(m_dir / "real", m_dir / "linked");
        const fs::path target = m_dir / (fromMemory ? "linked/Quillora" : "file/Quillora");
        const CabinetSource source = fromMemory
                                         ? CabinetSource::FromMemory(bytes.data(), bytes.size())
                                         : CabinetSource::FromFile(cab.string());
        CopyEngine engine({{source, target.string() + "/"}});
        const CopyStatus s = engine.Run();
        ASSERT_EQ(s.state, CopyState::Done) << s.error;
        uint64_t total = 0;
        for (const auto& [name, content] : files) {
            EXPECT_EQ(ReadFile(target / name), content) << name;
            // Programs must come out 0755 and every other file 0644.
            EXPECT_EQ(Mode(target / name), name == "quillora.sh" ? 0755u : 0644u) << name;
            total += content.size();
        }
        // Folders the run creates are 0755.
        EXPECT_EQ(Mode(target / "Stock Icons/Quill Basics"), 0755u);
        // Progress counts content bytes: done and total both equal the sum of the four files'
        // sizes.
        EXPECT_EQ(s.done, total);
        EXPECT_EQ(s.total, total);
        EXPECT_EQ(engine.PercentDone(), 100);
        EXPECT_EQ(gInstalledFiles.size(), files.size());
        // gInstalledFiles follows cabinet order, and quillora.sh comes first.
        EXPECT_EQ(gInstalledFiles.front(), (target / "quillora.sh").string()); // cabinet order
        // Nothing else: no staging or backup folder is left behind.
        EXPECT_EQ(Listing(target),
                  (std::vector<std::string>{"Stock Icons", "Stock Icons/Quill Basics",
                                            "Stock Icons/Quill Basics/large",
                                            "Stock Icons/Quill Basics/large/caf\xc3\xa9 icon.vmvi",
                                            "de", "de/quillora.mo", "quillora.sh", "usage.html"}));
        // The stored time comes along (gcab stores the source file's time to the second).
        const auto want = fs::last_write_time(m_dir / "main.cab-stage/usage.html");
        EXPECT_LE(std::chrono::abs(fs::last_write_time(target / "usage.html") - want),
                  std::chrono::seconds(2));
    }
    // cabextract agrees on the modes our packing marked.
    if (testsupport::UseProgram("cabextract")) {
        const fs::path out = m_dir / "cabextract";
        const auto r = testsupport::Run({"cabextract", "-q", "-d", out.string(), cab.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(Mode(out / "quillora.sh"), 0755u);
        EXPECT_EQ(Mode(out / "usage.html"), 0644u);
    }
}

TEST_F(CopyEngineTest, ReadsLzxCabinets)
{
    // The program cabinet's own method: LZX, here with stored blocks across several 32 KiB frames.
    std::string big;
    // Bytes from a fixed formula, so every run packs the same data. With 32 KiB frames, 100001
    // bytes fill three frames of 32768 and leave 1697 for a fourth.
    for (int i = 0; i < 100001; ++i)
        big += static_cast<char>((i * 2654435761u) >> 24);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"quillora.sh", "#!/bin/sh\n"}, {"de/quillora.mo", big}, {"odd.txt", "odd"}, {"empty", ""}};
    const fs::path src = m_dir / "lzx-src";
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     (testsupport::SourceDir() / "tests/installer/make_lzx_cab.py").string(),
                                     (m_dir / "main.cab").string(), src.string()};
    for (const auto& [name, content] : files) {
        fs::create_directories((src / name).parent_path());
        ASSERT_TRUE(WriteFile(src / name, content));
        // Only the owner's execute bit is set, yet 0755 is expected after installing: the engine
        // gives programs the full program mode.
        if (name == "quillora.sh")
            fs::permissions(src / name, fs::perms::owner_exec, fs::perm_options::add);
        argv.push_back(name);
    }
    auto r = testsupport::Run(argv);
    ASSERT_EQ(r.status, 0) << r.output;
    if (testsupport::UseProgram("cabextract")) {
        // cabextract -t only tests the cabinet. A failure here points at the test's own cabinet,
        // not at the engine.
        r = testsupport::Run({"cabextract", "-t", (m_dir / "main.cab").string()});
        EXPECT_EQ(r.status, 0) << "cabextract rejects the test cabinet itself: " << r.output;
    }
    CopyEngine engine({{CabinetSource::FromFile((m_dir / "main.cab").string()),
                        (m_dir / "Quillora").string()}});
    const CopyStatus s = engine.Run();
    ASSERT_EQ(s.state, CopyState::Done) << s.error;
    for (const auto& [name, content] : files) {
        EXPECT_EQ(ReadFile(m_dir / "Quillora" / name), content) << name;
        EXPECT_EQ(Mode(m_dir / "Quillora" / name), name == "quillora.sh" ? 0755u : 0644u) << name;
    }
}

TEST_F(CopyEngineTest, HostileNamesWriteNothingAnywhere)
{
    // Same-length replacements of harmless names give the hostile ones gcab will not write.
    const struct {
        const char* label;
        const char* from;
        const char* to;
    } cases[] = {
        {"parent", "AA\\evil.txt", "..\\evil.txt"},
        {"deep parent", "Ab\\AA\\AA\\evil.txt", "ok\\..\\..\\evil.txt"},
        {"absolute", "XtmpX\\evil.txt", "\\tmp\\\\evil.txt"},
        {"absolute slash", "Xtmp\\evil.txt", "/tmp/evil.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempDir dir;
        // gcab is given the name with slashes; from holds the same name in the backslash form in
        // which it is stored.
        std::string plain = c.from;
        std::replace(plain.begin(), plain.end(), '\\', '/');
        const fs::path cab = MakeCabinet(dir, "evil.cab", {{"first.txt", "harmless"}, {plain, "evil"}});
        Patch(cab, c.from, c.to);
        fs::create_directories(dir / "outside/target");
        const auto before = Listing(dir / "outside");
        CopyEngine engine({{CabinetSource::FromFile(cab.string()), (dir / "outside/target").string()}});
        const CopyStatus s = engine.Run();
        // The run must fail on the name and report it as unsafe, without writing anything inside
        // or beside the target.
        EXPECT_EQ(s.state, CopyState::Failed);
        EXPECT_EQ(s.result, kCabinetCopyFailed);
        EXPECT_NE(s.error.find("unsafe file name"), std::string::npos) << s.error;
        EXPECT_EQ(Listing(dir / "outside"), before);
        // The absolute cases name /tmp/evil.txt, so that file must not hold the cabinet's content.
        EXPECT_FALSE(fs::exists("/tmp/evil.txt") && ReadFile("/tmp/evil.txt") == "evil");
        EXPECT_TRUE(gInstalledFiles.empty());
    }
}

TEST_F(CopyEngineTest, LinksInsideTheTargetAreNotFollowed)
{
    const fs::path cab = MakeCabinet(m_dir, "m.cab", {{"usage.html", "u"}, {"de/quillora.mo", "de"}});
    fs::create_directories(m_dir / "elsewhere");
    fs::create_directories(m_dir / "Quillora");
    // The target's de folder is a link to a folder outside the target.
    fs::create_directory_symlink(m_dir / "elsewhere", m_dir / "Quillora/de");
    CopyEngine engine({{CabinetSource::FromFile(cab.string()), (m_dir / "Quillora").string()}});
    // The engine fails rather than writing through the link. Listing shows de only as the link,
    // and the folder it points to stays empty.
    EXPECT_EQ(engine.Run().state, CopyState::Failed);
    EXPECT_TRUE(fs::is_empty(m_dir / "elsewhere"));
    EXPECT_EQ(Listing(m_dir / "Quillora"), std::vector<std::string>{"de"});
}

TEST_F(CopyEngineTest, DamagedCabinetsLeaveNothingBehind)
{
    std::string noise;
    // 200000 bytes from a fixed formula, so the cabinet is the same on every run.
    for (int i = 0; i < 200000; ++i)
        noise += static_cast<char>((i * 7919 + (i >> 5) * 31) & 0xFF);
    const fs::path cab = MakeCabinet(m_dir, "good.cab", {{"a.txt", "first"}, {"sub/b.bin", noise}});
    const std::string good = ReadFile(cab);
    const struct {
        const char* label;
        std::string bytes;
        int result;
    } cases[] = {
        {"not a cabinet", "this is not a cabinet at all, just text", kCabinetNotACabinet},
        {"empty", "", kCabinetNotACabinet},
        {"cut short", good.substr(0, good.size() / 2), kCabinetCopyFailed},
        {"data flipped", good.substr(0, good.size() - 100) + std::string(100, '\x55'),
         kCabinetCopyFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // None of the three folders exists beforehand, and the check after the run asks that the
        // top one, home, be gone again.
        const fs::path target = m_dir / "home/new/Quillora";
        CopyEngine engine({{CabinetSource::FromMemory(c.bytes.data(), c.bytes.size()),
                            target.string()}});
        const CopyStatus s = engine.Run();
        EXPECT_EQ(s.state, CopyState::Failed);
        EXPECT_EQ(s.result, c.result) << s.error;
        EXPECT_FALSE(fs::exists(m_dir / "home")) << "folders made by the run are removed";
    }
    // A cabinet file that cannot be read at all.
    CopyEngine missing({{CabinetSource::FromFile((m_dir / "absent.cab").string()),
                         (m_dir / "t").string()}});
    EXPECT_EQ(missing.Run().result, kCabinetCannotOpen);
}

TEST_F(CopyEngineTest, CancelStopsTheWritingOfACabinet)
{
    const fs::path cab = MakeCabinet(m_dir, "big.cab", {{"big.bin", std::string(300000, 'q')},
                                                        {"later.txt", "later"}});
    fs::create_directories(m_dir / "out");
    CabinetHooks hooks;
    bool wrote = false;
    // keepGoing turns false after the first bytes are written, so extraction stops inside big.bin.
    hooks.keepGoing = [&] { return !wrote; };
    hooks.bytesWritten = [&](size_t) { wrote = true; };
    std::vector<std::string> written;
    EXPECT_EQ(ExtractCabinet(CabinetSource::FromFile(cab.string()), (m_dir / "out").string(), hooks,
                             written),
              kCabinetCopyFailed);
    // The file that was started is reported although it is incomplete; later.txt is never reached.
    EXPECT_EQ(written, std::vector<std::string>{"big.bin"});
    EXPECT_LT(fs::file_size(m_dir / "out/big.bin"), 300000u);

    // A cancel also releases a worker held by Pause (as while the page asks whether to abort).
    CopyEngine engine({{CabinetSource::FromFile(cab.string()), (m_dir / "paused").string()}});
    // Paused before Start, the worker waits. RequestCancel must free it; Wait then returns and the
    // run ends Aborted with no target folder made.
    engine.Pause();
    engine.Start();
    engine.RequestCancel();
    engine.Wait();
    EXPECT_EQ(engine.Poll().state, CopyState::Aborted);
    EXPECT_FALSE(fs::exists(m_dir / "paused"));
}

TEST_F(CopyEngineTest, CancelOrFailedRepairKeepsThePreviousInstallation)
{
    const fs::path cab = MakeCabinet(m_dir, "v2.cab", {{"quillora.sh", "#!/bin/sh\necho v2\n"},
                                                      {"usage.html", "v2 usage"},
                                                      {"de/quillora.mo", "v2 de"},
                                                      {"fr/quillora.mo", "v2 fr"}});
    const fs::path data = m_dir / "v2data.cab";
    // The data cabinet is copied under its own name and installed into a second folder, after the
    // program cabinet.
    fs::copy_file(MakeCabinet(m_dir, "d.cab", {{"whatsnew.html", "v2 news"}}), data);
    const std::vector<std::pair<std::string, std::string>> old = {
        {"quillora.sh", "#!/bin/sh\necho v1\n"}, {"usage.html", "v1 usage"}, {"notes.txt", "mine"}};
    enum class Trouble { FolderInTheWay, CancelInTheMiddle };
    for (const Trouble trouble : {Trouble::FolderInTheWay, Trouble::CancelInTheMiddle}) {
        testsupport::TempDir run;
        const fs::path program = run / "Quillora";
        fs::create_directories(program);
        for (const auto& [name, content] : old)
            ASSERT_TRUE(WriteFile(program / name, content));
        // The last file of the data cabinet cannot be put in place: a folder holds its name.
        fs::create_directories(run / "data/whatsnew.html/keep");
        // The whole run folder is listed, including the blocking folder, so a failed run must
        // leave every path exactly as it was.
        const auto before = Listing(run.path());
        CopyEngine engine({{CabinetSource::FromFile(cab.string()), program.string()},
                           {CabinetSource::FromFile(data.string()), (run / "data").string()}});
        int asked = 0;
        // The handler is given the file's name and a message, and its answer decides what happens
        // to that file.
        engine.SetErrorHandler([&](const std::string& file, const std::string&) {
            ++asked;
            EXPECT_EQ(file, "whatsnew.html");
            if (trouble == Trouble::CancelInTheMiddle) {
                // A cancel requested inside the handler outweighs its Retry: the run ends Aborted,
                // and the handler is asked only once.
                engine.RequestCancel();
                return CopyErrorChoice::Retry;
            }
            return CopyErrorChoice::Abort;
        });
        const CopyStatus s = engine.Run();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(s.state, trouble == Trouble::CancelInTheMiddle ? CopyState::Aborted
                                                                 : CopyState::Failed);
        EXPECT_EQ(Listing(run.path()), before);
        for (const auto& [name, content] : old)
            EXPECT_EQ(ReadFile(program / name), content) << name;
        EXPECT_TRUE(gInstalledFiles.empty());
    }
    // Ignore skips that file; the rest replaces the old files and no backup stays behind.
    testsupport::TempDir run;
    fs::create_directories(run / "Quillora");
    for (const auto& [name, content] : old)
        ASSERT_TRUE(WriteFile(run / "Quillora" / name, content));
    // The blocking folder is empty this time. With Ignore the file is skipped and the folder stays
    // as it is.
    fs::create_directories(run / "data/whatsnew.html");
    CopyEngine engine({{CabinetSource::FromFile(cab.string()), (run / "Quillora").string()},
                       {CabinetSource::FromFile(data.string()), (run / "data").string()}});
    engine.SetErrorHandler([](const std::string&, const std::string&) {
        return CopyErrorChoice::Ignore;
    });
    ASSERT_EQ(engine.Run().state, CopyState::Done);
    EXPECT_EQ(ReadFile(run / "Quillora/quillora.sh"), "#!/bin/sh\necho v2\n");
    // notes.txt is not in the cabinet, so it stays.
    EXPECT_EQ(ReadFile(run / "Quillora/notes.txt"), "mine");
    // Only the four files of the program cabinet count; the skipped file is not recorded.
    EXPECT_EQ(gInstalledFiles.size(), 4u);
    EXPECT_EQ(Listing(run / "Quillora"),
              (std::vector<std::string>{"de", "de/quillora.mo", "fr", "fr/quillora.mo", "notes.txt",
                                        "quillora.sh", "usage.html"}));
    EXPECT_EQ(Listing(run / "data"), std::vector<std::string>{"whatsnew.html"});
}

/// Records what the engine asks of the recording of an installation, and fails where told.
class RecordingTransaction : public InstallTransaction {
public:
    bool failComplete = false;
    std::vector<std::string> calls;
    std::vector<std::string> planned;
    std::vector<std::string> existingAtPrepare;
    std::vector<std::string> earlier;

    // Keeps the planned list and notes which of those files already exist when Prepare is called.
    bool Prepare(const std::vector<std::string>& files, std::string&) override
    {
        calls.push_back("prepare");
        planned = files;
        for (const std::string& f : files)
            if (fs::exists(f))
                existingAtPrepare.push_back(f);
        return true;
    }
    // Records how many files were recorded as installed when Complete ran; "complete:2" means both
    // files of the cabinet had been recorded.
    bool Complete(const std::function<bool()>&, std::string& error) override
    {
        calls.push_back("complete:" + std::to_string(gInstalledFiles.size()));
        if (failComplete)
            error = "the registration cannot be written: the disk is full";
        return !failComplete;
    }
    void Commit() override { calls.push_back("commit"); }
    void RollBack() override { calls.push_back("rollback"); }
    // The files an earlier installation left, which the engine may replace without asking.
    std::vector<std::string> EarlierFiles() override { return earlier; }
};

TEST_F(CopyEngineTest, RecordedBeforeTheMoveAndUndoneWhenTheRecordingFails)
{
    const fs::path cab = MakeCabinet(m_dir, "main.cab", {{"quillora.sh", "new"}, {"de/quillora.mo", "mo"}});
    for (const bool failComplete : {false, true}) {
        const fs::path target = m_dir / (failComplete ? "failing" : "working");
        fs::create_directories(target);
        // A file from an earlier installation stands where the cabinet puts its own.
        WriteFile(target / "quillora.sh", "old"); // an earlier installation's file
        auto transaction = std::make_shared<RecordingTransaction>();
        transaction->failComplete = failComplete;
        transaction->earlier = {(target / "quillora.sh").string()};
        CopyEngine engine({CopyPart{CabinetSource::FromFile(cab.string()), target.string()}});
        engine.SetTransaction(transaction);
        const CopyStatus status = engine.Run();
        // The record names every file before the first one is moved.
        EXPECT_EQ(transaction->planned, (std::vector<std::string>{(target / "quillora.sh").string(),
                                                                  (target / "de/quillora.mo").string()}));
        EXPECT_EQ(transaction->existingAtPrepare, std::vector<std::string>{(target / "quillora.sh").string()});
        if (failComplete) {
            EXPECT_EQ(status.state, CopyState::Failed);
            EXPECT_NE(status.error.find("the disk is full"), std::string::npos) << status.error;
            // A failed Complete is followed by RollBack, which puts the old content back, and the
            // new file is removed.
            EXPECT_EQ(transaction->calls, (std::vector<std::string>{"prepare", "complete:2", "rollback"}));
            EXPECT_EQ(ReadFile(target / "quillora.sh"), "old");
            EXPECT_EQ(Listing(target), std::vector<std::string>{"quillora.sh"});
            EXPECT_TRUE(gInstalledFiles.empty()); // nothing for the clean-up at exit to delete
        } else {
            EXPECT_EQ(status.state, CopyState::Done);
            EXPECT_EQ(transaction->calls, (std::vector<std::string>{"prepare", "complete:2", "commit"}));
            EXPECT_EQ(ReadFile(target / "quillora.sh"), "new");
            // Too late to cancel a completed installation: it is kept.
            EXPECT_FALSE(engine.RequestCancel());
        }
    }
}

TEST_F(CopyEngineTest, AnotherProgramsFilesAreReplacedOnlyWithTheUsersWord)
{
    // "usage.html" of another program stands where the installation puts its own; "quillora.sh"
    // is an earlier installation's, which may be replaced.
    const fs::path cab = MakeCabinet(m_dir, "main.cab", {{"quillora.sh", "new"}, {"usage.html", "ours"}});
    // Whether a handler is set, what it answers, and whether usage.html must be replaced as a
    // result.
    struct Case {
        const char* name;
        bool handler, answer, replaced;
    } const cases[] = {
        {"no one to ask", false, false, false},
        {"declined", true, false, false},
        {"agreed", true, true, true},
    };
    for (const Case& c : cases) {
        const fs::path target = m_dir / c.name;
        fs::create_directories(target);
        WriteFile(target / "quillora.sh", "old");
        WriteFile(target / "usage.html", "theirs");
        auto transaction = std::make_shared<RecordingTransaction>();
        transaction->earlier = {(target / "quillora.sh").string()};
        CopyEngine engine({CopyPart{CabinetSource::FromFile(cab.string()), target.string()}});
        engine.SetTransaction(transaction);
        std::vector<std::string> asked;
        if (c.handler)
            engine.SetForeignFilesHandler([&](const std::vector<std::string>& files) {
                asked = files;
                return c.answer;
            });
        const CopyStatus status = engine.Run();
        if (c.handler) {
            EXPECT_EQ(asked, std::vector<std::string>{(target / "usage.html").string()}) << c.name;
        }
        if (c.replaced) {
            EXPECT_EQ(status.state, CopyState::Done) << c.name;
            EXPECT_EQ(ReadFile(target / "usage.html"), "ours") << c.name;
            EXPECT_EQ(ReadFile(target / "quillora.sh"), "new") << c.name;
        } else {
            EXPECT_EQ(status.state, CopyState::Failed) << c.name;
            EXPECT_NE(status.error.find((target / "usage.html").string()), std::string::npos) << status.error;
            // The error names the foreign file only, not the earlier installation's file.
            EXPECT_EQ(status.error.find("quillora.sh"), std::string::npos) << status.error;
            // The refusal comes before Prepare, so the transaction saw no call at all.
            EXPECT_TRUE(transaction->calls.empty()) << c.name; // refused before anything was written
            EXPECT_EQ(ReadFile(target / "usage.html"), "theirs") << c.name;
            EXPECT_EQ(ReadFile(target / "quillora.sh"), "old") << c.name;
            EXPECT_EQ(Listing(target), (std::vector<std::string>{"quillora.sh", "usage.html"})) << c.name;
        }
    }
}

} // namespace

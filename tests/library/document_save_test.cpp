// Saves that never lose a document: the file is replaced in one rename (never missing, never
// partial, also when the save is killed or the disk is full), leftovers of killed saves go at the
// next save, and the checks before a save (read-only, another user's, changed on disk). Recovery
// copies written for a program that is asked to end with unsaved changes.
#include "LibraryTestSupport.h"
#include "TestSupport.h"
#include "library/CollectionFile.h"
#include "library/IconCollection.h"
#include "library/RecoveryCopies.h"
#include "utilities/Globals.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using namespace librarytest;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

wxString W(const fs::path& p) { return wxString::FromUTF8(p.string()); }

std::vector<std::string> NumberedNames(size_t count, const char* stem) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

size_t LoadedCount(const fs::path& file) {
    IconCollection loaded;
    return LoadCollectionFile(loaded, W(file)) ? loaded.GetCount() : size_t(-1);
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(DocumentSave, KilledSavesLeaveTheDocumentWholeAndTheNextSaveRemovesTheirLeftovers) {
    TempDir dir;
    const fs::path file = dir / "work.vmicp";
    IconCollection big, small;
    AddNamed(big, NumberedNames(400, "big"));
    AddNamed(small, NumberedNames(50, "small"));
    ASSERT_TRUE(SaveCollectionFile(big, W(file)));

    // A process saving the two versions in turn without pause, until it is killed. It is killed
    // with the test too: a test that dies between start and kill leaves no saver running.
    const pid_t test = ::getpid();
    const auto startSaver = [&] {
        const pid_t pid = fork();
        if (pid == 0) {
            // The test may have died before the request was made: then the saver is already orphaned.
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != test) ::_exit(1);
            for (unsigned n = 0;; ++n) SaveCollectionFile(n % 2 ? small : big, W(file));
        }
        return pid;
    };

    // While saves run, the document is never missing, not even for a moment.
    {
        const pid_t saver = startSaver();
        ASSERT_GT(saver, 0);
        size_t missing = 0, looks = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        struct stat st;
        while (std::chrono::steady_clock::now() < end) {
            ++looks;
            if (::stat(file.c_str(), &st) != 0) ++missing;
        }
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        EXPECT_EQ(missing, 0u) << "the document was missing at " << missing << " of " << looks << " looks";
    }

    // Killed at random moments, the document is always one of the two versions, whole.
    std::mt19937 random(44);
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t saver = startSaver();
        ASSERT_GT(saver, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        const size_t count = LoadedCount(file);
        EXPECT_TRUE(count == 400 || count == 50) << "kill " << kill << ": " << count << " items";
    }

    // The next save removes what killed saves left; other files stay.
    ASSERT_TRUE(WriteFile(dir / ".other.vmicp.Ab3dEf9hIj0K.part", "another document's"));
    ASSERT_TRUE(WriteFile(dir / ".work.vmicp.Ab3dEf9hIj0K.part", "left by a kill"));
    ASSERT_TRUE(SaveCollectionFile(small, W(file)));
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{".other.vmicp.Ab3dEf9hIj0K.part", "work.vmicp"}));
    EXPECT_EQ(LoadedCount(file), 50u);
}

TEST(DocumentSave, AFullDiskKeepsTheOldFileAndTheModeIsKept) {
    TempDir dir;
    const fs::path file = dir / "work.vmicp";
    IconCollection before, after;
    AddNamed(before, {"a", "b"});
    AddNamed(after, NumberedNames(100, "n"));
    ASSERT_TRUE(SaveCollectionFile(before, W(file)));
    fs::permissions(file, fs::perms(0640));
    const std::string old = ReadFile(file);
    {
        // Writes past 1 KiB fail as on a full disk.
        rlimit saved;
        ::getrlimit(RLIMIT_FSIZE, &saved);
        auto* handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = SaveCollectionFile(after, W(file));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
        EXPECT_FALSE(written);
    }
    EXPECT_EQ(ReadFile(file), old);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"work.vmicp"});
    ASSERT_TRUE(SaveCollectionFile(after, W(file)));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
}

TEST(DocumentSave, ChecksBeforeASave) {
    TempDir dir;
    const fs::path own = dir / "own.vmicp";
    ASSERT_TRUE(WriteFile(own, "<VelmoraIconCollection/>"));
    const DocumentFileStamp seen = ReadDocumentFileStamp(W(own));
    ASSERT_TRUE(seen.exists);
    EXPECT_FALSE(ReadDocumentFileStamp(W(dir / "none")).exists);

    ASSERT_TRUE(WriteFile(dir / "readonly.vmicp", "x"));
    fs::permissions(dir / "readonly.vmicp", fs::perms(0444));
    fs::create_directories(dir / "folder.vmicp");

    struct Case {
        const char* what;
        fs::path target;
        DocumentFileStamp known;
        DocumentSaveCheck expected;
    };
    const Case cases[] = {
        {"new file", dir / "new.vmicp", {}, DocumentSaveCheck::Allowed},
        {"own file as seen", own, seen, DocumentSaveCheck::Allowed},
        {"own file, nothing seen", own, {}, DocumentSaveCheck::Allowed},
        {"read-only", dir / "readonly.vmicp", {}, DocumentSaveCheck::ReadOnly},
        {"folder", dir / "folder.vmicp", {}, DocumentSaveCheck::NotAFile},
        {"gone since it was seen", dir / "new.vmicp", seen, DocumentSaveCheck::Allowed},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckDocumentSave(W(c.target), c.known), c.expected) << c.what;

    // Another program rewrites the file (same size, another time) or replaces it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(WriteFile(own, "<VelmoraIconCollection/>"));
    EXPECT_EQ(CheckDocumentSave(W(own), seen), DocumentSaveCheck::ChangedOnDisk);
    const DocumentFileStamp rewritten = ReadDocumentFileStamp(W(own));
    IconCollection collection;
    ASSERT_TRUE(SaveCollectionFile(collection, W(own)));
    EXPECT_EQ(CheckDocumentSave(W(own), rewritten), DocumentSaveCheck::ChangedOnDisk) << "a new file in its place";

    // Another user's file in a folder we may write to (the owner can be changed only by root).
    if (::geteuid() == 0) {
        ASSERT_TRUE(WriteFile(dir / "theirs.vmicp", "x"));
        ASSERT_EQ(::chown((dir / "theirs.vmicp").c_str(), 4321, 4321), 0);
        EXPECT_EQ(CheckDocumentSave(W(dir / "theirs.vmicp"), {}), DocumentSaveCheck::OtherOwner);
    }

    // A link to the document: the file it points to is the one to replace.
    fs::create_directories(dir / "real");
    ASSERT_TRUE(WriteFile(dir / "real" / "doc.vmicp", "x"));
    fs::create_symlink(dir / "real" / "doc.vmicp", dir / "link.vmicp");
    EXPECT_EQ(ResolveDocumentSaveTarget(W(dir / "link.vmicp")), W(fs::canonical(dir / "real" / "doc.vmicp")));
    EXPECT_EQ(ResolveDocumentSaveTarget(W(own)), W(own));
}

TEST(RecoveryCopies, CopiesListedBesideNothingOfTheUsersAndRemoved) {
    TempDir dir;
    const wxString savedData = gUserDataFolder;
    gUserDataFolder = W(dir / "data") + "/";
    const fs::path userFile = dir / "mine.vmicp";
    IconCollection saved, untitled;
    AddNamed(saved, {"one", "two"});
    saved.SetFilePath(W(userFile));
    saved.SetDocumentName("mine.vmicp");
    ASSERT_TRUE(WriteFile(userFile, "the user's last saved state"));
    AddNamed(untitled, {"three"});
    untitled.SetDocumentName("Collection 2");

    const wxString folder = RecoveryFolder();
    EXPECT_EQ(folder, gUserDataFolder + "Recovery");
    EXPECT_TRUE(ReadRecoveryList(folder).empty());
    ASSERT_EQ(WriteRecoveryCopies({&saved, &untitled}, folder), 2u);
    EXPECT_EQ(fs::status(folder.utf8_string()).permissions() & fs::perms::all, fs::perms(0700));
    EXPECT_EQ(ReadFile(userFile), "the user's last saved state");

    // A second end before the copies were offered adds to the list.
    IconCollection later;
    AddNamed(later, {"four", "five", "six"});
    ASSERT_EQ(WriteRecoveryCopies({&later}, folder), 1u);

    const std::vector<RecoveryEntry> entries = ReadRecoveryList(folder);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].originalPath, W(userFile));
    EXPECT_EQ(entries[0].documentName, "mine.vmicp");
    EXPECT_EQ(entries[1].originalPath, "");
    EXPECT_EQ(entries[1].documentName, "Collection 2");
    const size_t counts[] = {2, 1, 3};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(entries[i].copyPath.StartsWith(folder + "/")) << entries[i].copyPath;
        EXPECT_EQ(LoadedCount(entries[i].copyPath.utf8_string()), counts[i]);
    }

    // A list naming files outside the folder is not followed.
    ASSERT_TRUE(WriteFile(fs::path(folder.utf8_string()) / "recovery.xml",
                          "<QuilloraRecovery><Document copy=\"../../mine.vmicp\" path=\"x\" name=\"y\"/>"
                          "<Document copy=\"/etc/passwd\" path=\"x\" name=\"y\"/></QuilloraRecovery>"));
    EXPECT_TRUE(ReadRecoveryList(folder).empty());
    EXPECT_EQ(ReadFile(userFile), "the user's last saved state");

    // Removing the offered entries keeps one added after they were read.
    ASSERT_EQ(WriteRecoveryCopies({&saved}, folder), 1u);
    const std::vector<RecoveryEntry> offered = ReadRecoveryList(folder);
    ASSERT_EQ(WriteRecoveryCopies({&later}, folder), 1u);
    RemoveRecoveryCopies(folder, offered);
    EXPECT_FALSE(fs::exists(offered[0].copyPath.utf8_string()));
    const std::vector<RecoveryEntry> rest = ReadRecoveryList(folder);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(LoadedCount(rest[0].copyPath.utf8_string()), 3u);
    RemoveRecoveryCopies(folder, rest);
    EXPECT_TRUE(ReadRecoveryList(folder).empty());
    gUserDataFolder = savedData;
}

// Instances of one user ended at the same moment each add their copies: every copy is listed.
TEST(RecoveryCopies, InstancesEndingAtOnceAllListed) {
    TempDir dir;
    const wxString folder = W(dir / "Recovery");
    constexpr int kInstances = 6;
    IconCollection collection;
    AddNamed(collection, NumberedNames(20, "item"));
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t test = ::getpid();
    std::vector<pid_t> instances;
    for (int i = 0; i < kInstances; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != test) ::_exit(1);
            ::close(go[1]);
            char byte;
            [[maybe_unused]] const ssize_t got = ::read(go[0], &byte, 1);  // all start when the pipe closes
            ::_exit(WriteRecoveryCopies({&collection}, folder) == 1 ? 0 : 2);
        }
        ASSERT_GT(pid, 0);
        instances.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    // A start meanwhile, which removes the copies no list names, removes none being written.
    for (size_t ended = 0; ended < instances.size();) {
        (void)ReadRecoveryList(folder);
        ended = 0;
        for (pid_t& pid : instances) {
            int status = 0;
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                pid = -1;
            }
            ended += pid < 0;
        }
    }
    const std::vector<RecoveryEntry> entries = ReadRecoveryList(folder);
    EXPECT_EQ(entries.size(), size_t(kInstances));
    std::vector<std::string> copies;
    for (const auto& e : fs::directory_iterator(dir / "Recovery"))
        if (e.path().extension() == ".vmicp") copies.push_back(e.path().string());
    EXPECT_EQ(copies.size(), size_t(kInstances));
}

// A start removes what an end killed while writing copies left (a reserved, empty copy no list
// names, a temporary file), but nothing while another instance writes copies; the copies a
// damaged list named are kept aside with it, where no later start removes them.
TEST(RecoveryCopies, LeftoversOfAKilledEndGoAndCopiesOfADamagedListStay) {
    TempDir dir;
    const fs::path folder = dir / "Recovery";
    IconCollection collection;
    AddNamed(collection, {"one", "two"});
    ASSERT_EQ(WriteRecoveryCopies({&collection}, W(folder)), 1u);
    const fs::path orphan = folder / "collection-Zz0000000000.vmicp";
    const fs::path temporary = folder / ".collection-Zz0000000000.vmicp.Ab3dEf9hIj0K.part";
    const fs::path other = folder / "notes.txt";
    for (const fs::path& path : {orphan, temporary, other}) ASSERT_TRUE(WriteFile(path, ""));
    {
        const int writing = ::open((folder / "recovery-writing.lock").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writing, 0);
        ASSERT_EQ(::flock(writing, LOCK_SH), 0);
        EXPECT_EQ(ReadRecoveryList(W(folder)).size(), 1u);
        EXPECT_TRUE(fs::exists(orphan) && fs::exists(temporary));
        ::close(writing);
    }
    const std::vector<RecoveryEntry> entries = ReadRecoveryList(W(folder));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(other));
    const std::string copy = entries[0].copyPath.utf8_string();
    EXPECT_EQ(LoadedCount(copy), 2u);
    // A list naming one copy twice offers it once.
    const std::string name = fs::path(copy).filename().string();
    ASSERT_TRUE(WriteFile(folder / "recovery.xml", "<QuilloraRecovery><Document copy=\"" + name +
                                                     "\" path=\"\" name=\"a\"/><Document copy=\"" + name +
                                                     "\" path=\"\" name=\"b\"/></QuilloraRecovery>"));
    EXPECT_EQ(ReadRecoveryList(W(folder)).size(), 1u);

    ASSERT_TRUE(WriteFile(folder / "recovery.xml", "<QuilloraRecovery><Document"));
    wxString said;
    EXPECT_TRUE(ReadRecoveryList(W(folder), &said).empty());
    EXPECT_NE(said.Find(".unreadable"), wxNOT_FOUND) << said;
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(ReadRecoveryList(W(folder)).empty());
    EXPECT_EQ(LoadedCount(copy + ".unreadable"), 2u);
    EXPECT_TRUE(fs::exists(folder / "recovery.xml.unreadable"));
}

// A recovery folder someone else could have prepared is neither written into nor read, and a
// planted list never makes the program open or remove anything but its own copies.
TEST(RecoveryCopies, FolderOthersControlRefused) {
    IconCollection collection;
    AddNamed(collection, {"one"});
    const std::string planted = "<QuilloraRecovery><Document copy=\"collection-Ab3dEf9hIj0K.vmicp\" path=\"x\" "
                                "name=\"y\"/></QuilloraRecovery>";
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& elsewhere)> prepare;
    };
    const Case cases[] = {
        {"a link to a folder",
         [](const fs::path& folder, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, folder); }},
        {"another user's folder",
         [](const fs::path& folder, const fs::path&) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms(0700));
             if (::geteuid() == 0) { ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0); }
         }},
        {"a folder all may write into",
         [](const fs::path& folder, const fs::path&) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms(0777));
         }},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "another user's folder" && ::geteuid() != 0) continue;  // needs chown
        TempDir dir;
        const fs::path folder = dir / "Recovery", elsewhere = dir / "elsewhere";
        fs::create_directory(elsewhere);
        c.prepare(folder, elsewhere);
        // A list and a "copy" planted where the folder leads.
        const fs::path real = fs::canonical(folder);
        ASSERT_TRUE(WriteFile(real / "recovery.xml", planted));
        ASSERT_TRUE(WriteFile(real / "collection-Ab3dEf9hIj0K.vmicp", "someone else's"));
        const auto before = FolderNames(real);

        EXPECT_EQ(WriteRecoveryCopies({&collection}, W(folder)), 0u) << c.what;
        EXPECT_TRUE(ReadRecoveryList(W(folder)).empty()) << c.what;
        RemoveRecoveryCopies(W(folder), {{W(real / "collection-Ab3dEf9hIj0K.vmicp"), "x", "y"}});
        EXPECT_EQ(FolderNames(real), before) << c.what;
        EXPECT_EQ(ReadFile(real / "collection-Ab3dEf9hIj0K.vmicp"), "someone else's") << c.what;
    }

    // In the user's own folder, a list naming a file the program never writes leaves it alone.
    TempDir dir;
    const fs::path folder = dir / "Recovery";
    ASSERT_EQ(WriteRecoveryCopies({&collection}, W(folder)), 1u);
    ASSERT_TRUE(WriteFile(folder / "notes.txt", "the user's"));
    ASSERT_TRUE(WriteFile(folder / "recovery.xml",
                          "<QuilloraRecovery><Document copy=\"notes.txt\" path=\"x\" name=\"y\"/></QuilloraRecovery>"));
    EXPECT_TRUE(ReadRecoveryList(W(folder)).empty());
    RemoveRecoveryCopies(W(folder), {{W(folder / "notes.txt"), "x", "y"}});
    EXPECT_EQ(ReadFile(folder / "notes.txt"), "the user's");
}

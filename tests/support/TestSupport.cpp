#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

fs::path SourceDir() {
    if (const char* s = std::getenv("QUILLORA_SOURCE_DIR")) return s;
    return QUILLORA_SOURCE_DIR;
}

fs::path BinaryDir() {
    if (const char* s = std::getenv("QUILLORA_BINARY_DIR")) return s;
    return QUILLORA_BINARY_DIR;
}

fs::path SampleStockRoot() { return BinaryDir() / "data" / "Stock Icons"; }

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    // Whether the variable was set is kept apart from its value, so the destructor unsets one that
    // was absent instead of setting it empty. Only the name pointer is kept, so the name must
    // outlive the object.
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_had)
        setenv(m_name, m_old.c_str(), 1);
    else
        unsetenv(m_name);
}

fs::path WriteSlowStandIn(const fs::path& folder, const fs::path& pidFile, int seconds) {
    const fs::path path = folder / "slow-stand-in";
    // The script sleeps in the background and waits for it, so the TERM trap runs at once instead
    // of after the sleep, kills the sleep and exits with 143. ${f%.svg} turns a.svg into a.pdf,
    // and %% in each printf format writes a single %.
    std::ofstream(path) << "#!/bin/sh\n"
                           "if [ \"$1\" = --version ]; then echo 'Inkscape 1.2.2 (b0a8486541, 2022-12-01)'; exit 0; fi\n"
                           "echo $$ >> '" << pidFile.string() << "'\n"
                           "for f in \"$@\"; do case \"$f\" in *.svg) printf '%%PDF-1.4 half' > \"${f%.svg}.pdf\";; esac; done\n"
                           "if [ \"$2\" = -script ]; then printf half > half.ttf; fi\n"
                           "trap 'kill $! 2>/dev/null; exit 143' TERM\n"
                           "sleep " << seconds << " &\n"
                           "wait $!\n"
                           "for f in \"$@\"; do case \"$f\" in *.svg) printf '%%PDF-1.4 whole\\n%%%%EOF\\n' > \"${f%.svg}.pdf\";; esac; done\n";
    // owner_all gives read, write and execute to the owner only, which makes the script runnable.
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

std::vector<int> StandInPids(const fs::path& pidFile) {
    std::vector<int> pids;
    std::ifstream in(pidFile);
    for (int pid; in >> pid;) pids.push_back(pid);
    return pids;
}

// EPERM means the process exists but belongs to another user. pid > 0 is required because kill
// treats 0 and negative ids as process groups.
bool ProcessExists(int pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quillora-test.XXXXXX").string();
    // mkdtemp fills in the Xs in place; on failure m_path stays empty and the destructor removes
    // nothing.
    if (char* made = mkdtemp(pattern.data())) m_path = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    if (!m_path.empty()) fs::remove_all(m_path, ec);
}

RunResult Run(const std::vector<std::string>& argv) {
    RunResult result;
    if (argv.empty()) return result;
    int pipefd[2];
    if (pipe(pipefd) != 0) return result;
    pid_t pid = fork();
    if (pid < 0) {
        close(pipefd[0]);
        close(pipefd[1]);
        return result;
    }
    if (pid == 0) {
        // Standard output and standard error share one pipe, so the output keeps the order in
        // which they were written.
        dup2(pipefd[1], STDOUT_FILENO);
        dup2(pipefd[1], STDERR_FILENO);
        close(pipefd[0]);
        close(pipefd[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // A failed exec ends the child with 127; _exit skips flushing the stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // Closing the parent's write end lets read return 0 once the child side is closed.
    close(pipefd[1]);
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(pipefd[0], buf.data(), buf.size())) > 0) result.output.append(buf.data(), size_t(n));
    close(pipefd[0]);
    int status = 0;
    // A child killed by a signal leaves status at -1.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

bool HaveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream ss(path);
    std::string dir;
    while (std::getline(ss, dir, ':')) {
        if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteFile(const fs::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), std::streamsize(data.size()));
    return bool(out);
}

}  // namespace testsupport

namespace testsupport {
bool ToolsRequired() {
    for (const char* name : {"CI", "QUILLORA_REQUIRE_TOOLS"}) {
        const char* value = std::getenv(name);
        // Any set, non-empty value other than "0" or "false" counts, compared case-sensitively:
        // CI=true and even CI=FALSE require the tools, CI=0 does not.
        if (value && *value && std::string(value) != "0" && std::string(value) != "false") return true;
    }
    return false;
}

bool UseProgram(const std::string& name) {
    if (HaveProgram(name)) return true;
    if (ToolsRequired()) ADD_FAILURE() << name << " is not installed" << kToolsRequiredNote;
    return false;
}

fs::path TestIconsDir() {
    fs::path dir = BinaryDir() / "test-icons" / "node_modules";
    return fs::exists(dir / "bootstrap-icons") ? dir : fs::path();
}
}  // namespace testsupport

namespace testsupport {

FileSizeLimit::FileSizeLimit(unsigned long long bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_oldCurrent = limit.rlim_cur;
    // With SIGXFSZ ignored, a write past the soft limit fails with EFBIG instead of ending the
    // process. Only the soft limit changes.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_oldCurrent);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

}  // namespace testsupport

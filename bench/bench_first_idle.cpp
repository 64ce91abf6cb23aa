// Time from the start of the program's process to the first idle event of its main window, in a
// fresh home folder whose stock icon folder holds the packed sample family; with the icon panel's
// web view and without it. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// A home folder for the program with the sample family in place, removed at the end.
struct BenchHome {
    fs::path root;
    BenchHome() {
        char pattern[] = "/tmp/quillora-bench.XXXXXX";
        root = mkdtemp(pattern);
        const fs::path stock = root / ".local/share/Velmora/Quillora/Stock Icons";
        fs::create_directories(stock);
        fs::copy(fs::path(QUILLORA_BINARY_DIR) / "data" / "Stock Icons", stock, fs::copy_options::recursive);
    }
    ~BenchHome() { fs::remove_all(root); }
};

/// Starts the program, waits for its first-idle mark and then for its end; the seconds to the mark.
double RunOnce(const BenchHome& home, bool webView) {
    const std::string base = home.root.string();
    setenv("HOME", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (base + "/.cache").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (base + "/Documents").c_str(), 1);
    setenv("QUILLORA_REPORT_FIRST_IDLE", "1", 1);
    if (webView)
        unsetenv("QUILLORA_NO_WEBVIEW");
    else
        setenv("QUILLORA_NO_WEBVIEW", "1", 1);

    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = std::string(QUILLORA_BINARY_DIR) + "/quillora";
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double seconds = -1;
    if (spawned == 0) {
        std::string text;
        char buffer[256];
        pollfd fd{out[0], POLLIN, 0};
        while (text.find("first-idle") == std::string::npos && poll(&fd, 1, 60000) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, size_t(n));
        }
        if (text.find("first-idle") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return seconds;
}

void BM_FirstIdle(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    const bool webView = state.range(0) != 0;
    for (auto _ : state) {
        BenchHome home;
        const double seconds = RunOnce(home, webView);
        if (seconds < 0) {
            state.SkipWithError("the program did not reach its first idle time");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel(webView ? "with web view" : "without web view");
}
BENCHMARK(BM_FirstIdle)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

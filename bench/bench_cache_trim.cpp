// One trimming pass over a thumbnail cache folder of 100,000 current files: listing, sorting by
// age and deleting the oldest tenth. The folder is refilled outside the timed part.

#include "library/CacheTrimmer.h"

#include <benchmark/benchmark.h>

#include <wx/string.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 100000;
constexpr uint64_t kFileSize = 4000;  // about one thumbnail; sparse

void MakeFile(const fs::path& path, time_t mtime) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    if (::ftruncate(fd, off_t(kFileSize)) == 0) {
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ::futimens(fd, times);
    }
    ::close(fd);
}

// Fills the folder up to kFiles files, each a minute younger than the one before.
void Fill(const fs::path& folder, int& next) {
    int present = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++present;
    }
    for (; present < kFiles; ++present, ++next)
        MakeFile(folder / ("thumb" + std::to_string(next) + ".v05"), 1'600'000'000 + time_t(next) * 60);
}

/// A fresh folder of the run's own in the temporary folder.
fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "quillora-bench-cache.XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

void BM_TrimCacheFolder(benchmark::State& state) {
    const fs::path folder = FreshFolder();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    int next = 0;
    // The limit is set so that every pass finds the folder over it and deletes the oldest part.
    const uint64_t total = kFileSize * kFiles;
    CacheTrimSettings settings{true, int64_t(total * 8 / 10 / (1 << 20))};
    uint64_t deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(folder, next);
        state.ResumeTiming();
        const CacheTrimResult result = TrimCacheFolder(wxString::FromUTF8(folder.string()) + "/", settings);
        deleted += result.currentFilesDeleted;
        benchmark::DoNotOptimize(result);
    }
    state.counters["files"] = kFiles;
    state.counters["deleted/pass"] = double(deleted) / double(state.iterations());
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_TrimCacheFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TrimCacheFolderNothingToDo(benchmark::State& state) {
    const fs::path folder = FreshFolder();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    int next = 0;
    Fill(folder, next);
    CacheTrimSettings settings{true, 1000};  // 400 MB of files: below the limit, nothing goes
    for (auto _ : state) benchmark::DoNotOptimize(TrimCacheFolder(wxString::FromUTF8(folder.string()) + "/", settings));
    state.counters["files"] = kFiles;
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_TrimCacheFolderNothingToDo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

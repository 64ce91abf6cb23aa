// The installer's copy engine on the real program cabinet of the build: extraction through our
// I/O callbacks from memory, staging and moving into place, per run into a fresh folder.

#include "core/CopyEngine.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_InstallProgramCabinet(benchmark::State& state)
{
    const std::string cab = ReadAll(fs::path(QUILLORA_BINARY_DIR) / "installer/payload/main.cab");
    if (cab.empty()) {
        state.SkipWithError("build the target quillora-setup first (no main.cab)");
        return;
    }
    std::string templ = (fs::temp_directory_path() / "quillora-bench-XXXXXX").string();
    const fs::path root = mkdtemp(templ.data());
    uint64_t bytes = 0;
    int run = 0;
    for (auto _ : state) {
        CopyEngine engine({{CabinetSource::FromMemory(cab.data(), cab.size()),
                            (root / std::to_string(run++)).string()}});
        const CopyStatus s = engine.Run();
        if (s.state != CopyState::Done) {
            state.SkipWithError(s.error.c_str());
            break;
        }
        bytes += s.total;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    fs::remove_all(root);
}
// The work runs on the engine's worker thread: real time is what counts.
BENCHMARK(BM_InstallProgramCabinet)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

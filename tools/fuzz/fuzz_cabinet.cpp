// The installer's cabinets: the bytes as a cabinet in memory, listed and then extracted into an
// empty folder. Nothing may land outside that folder; a listed cabinet names only checked paths.
// The installer shares no code with the program: this target links the installer's own library.
// fuzz-libs: quillora_installer_core

#include "core/Cabinet.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& Root() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "quillora-fuzz-cab.XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const CabinetSource source = CabinetSource::FromMemory(data, size);
    std::vector<CabinetEntry> entries;
    std::string error;
    if (ListCabinet(source, entries, &error) == kCabinetOk) {
        for (const CabinetEntry& e : entries) {
            std::string checked;
            if (!CheckedEntryName(e.name, true, checked) || checked != e.name) std::abort();
        }
    }
    const fs::path target = Root() / "out";
    fs::remove_all(Root());
    fs::create_directories(target);
    size_t budget = 64u << 20;  // stop a cabinet that inflates without end
    CabinetHooks hooks;
    hooks.keepGoing = [&budget] { return budget > 0; };
    hooks.bytesWritten = [&budget](size_t n) { budget = n > budget ? 0 : budget - n; };
    std::vector<std::string> written;
    ExtractCabinet(source, target.string(), hooks, written, &error);
    for (const auto& e : fs::recursive_directory_iterator(Root()))
        if (e.path() != target && e.path().string().rfind(target.string() + "/", 0) != 0) std::abort();
    return 0;
}

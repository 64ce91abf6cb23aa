// Fuzzes the readers of icon-set data from files: compressed blocks, icon-set information files
// and icon packs. The first byte chooses the reader; the rest is the file's content. Nothing may
// crash, read out of bounds or write outside the pack's folder.
// fuzz-libs: quillora_utilities

#include "FuzzSupport.h"
#include "utilities/IconPack.h"
#include "utilities/IconSetInfo.h"
#include "utilities/ZlibBlock.h"

#include <wx/file.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using fuzzsupport::Root;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const fs::path set = Root() / "Fam" / "Set";
    fs::remove_all(Root() / "Fam");
    fs::create_directories(set);
    const char* names[] = {"block", "_iconset", "_data"};
    const int kind = data[0] % 3;
    const fs::path file = set / names[kind];
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    if (kind == 0) {
        wxFile in(file.string());
        unsigned char* buffer = nullptr;
        if (ReadZlibBlock(&buffer, in)) std::free(buffer);
    } else if (kind == 1) {
        IconSetInfo info;
        info.LoadInfo(set.string());
    } else {
        ExtractIconPack(file.string());
        for (const auto& e : fs::recursive_directory_iterator(Root()))
            if (e.path().string().rfind(set.string(), 0) != 0 && e.path() != Root() / "Fam") std::abort();
    }
    return 0;
}

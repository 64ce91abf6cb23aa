// ZIP archives through the extractor, into a destination folder that holds a file, a link to a
// folder outside and a link to a file outside: nothing may crash, and nothing may be written
// outside the destination (the folder and file the links point to stay as they were).
// fuzz-libs: quillora_utilities

#include "FuzzSupport.h"
#include "utilities/ZipExtract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    if (size > (1u << 16)) return 0;
    const fs::path root = fuzzsupport::Root();
    fs::remove_all(root / "run");
    const fs::path out = root / "run/out", outside = root / "run/outside";
    fs::create_directories(out);
    fs::create_directories(outside);
    std::ofstream(outside / "file") << "keep";
    std::ofstream(out / "old") << "old";
    fs::create_symlink(outside, out / "sub");
    fs::create_symlink(outside / "file", out / "link");
    const fs::path zip = fuzzsupport::WriteInput("run/a.zip", data, size);
    ZipLimits limits;
    limits.maxEntries = 64;
    limits.ratioFloor = 1 << 20;
    ExtractZipFiles(zip.string(), out.string(), limits);
    std::error_code error;
    size_t entries = 0;
    for (auto it = fs::directory_iterator(outside, error); !error && it != fs::directory_iterator(); it.increment(error))
        ++entries;
    std::ifstream kept(outside / "file");
    std::string content;
    kept >> content;
    for (const auto& e : fs::directory_iterator(root / "run"))
        if (e.path() != out && e.path() != outside && e.path() != zip) std::abort();
    if (entries != 1 || content != "keep") std::abort();
    return 0;
}

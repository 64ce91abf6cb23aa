#pragma once
// Shared set-up of the fuzz targets that need the toolkit or files: the toolkit initialised once,
// logging silenced, and one private temporary folder for the run.

#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzsupport {

/// The run's temporary folder (made on first use).
inline const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        static wxInitializer init;
        static wxLogNull quiet;
        std::string pattern = (std::filesystem::temp_directory_path() / "quillora-fuzz.XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return root;
}

/// Writes the bytes as the file name in the run's folder and returns its path.
inline std::filesystem::path WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::filesystem::path path = Root() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

/// Writes an icon file from the input: a ".vmvi" file packing the bytes as its SVG text when
/// vmvi is set, else the bytes as an ".svg" file. Empty when the file cannot be written.
std::filesystem::path WriteIconInput(bool vmvi, const uint8_t* data, size_t size);

}  // namespace fuzzsupport

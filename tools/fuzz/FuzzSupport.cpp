/*
 * Writes a fuzz input as an icon file in the run's folder: raw bytes as SVG, or packed as a
 * ".vmvi" file's SVG text.
 */
#include "FuzzSupport.h"

#include "packtool/PackWriter.h"

namespace fuzzsupport {

std::filesystem::path WriteIconInput(bool vmvi, const uint8_t* data, size_t size) {
    if (!vmvi) return WriteInput("icon.svg", data, size);
    const std::filesystem::path path = Root() / "icon.vmvi";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    return packtool::WriteVmviFile(path, text) ? path : std::filesystem::path();
}

}  // namespace fuzzsupport

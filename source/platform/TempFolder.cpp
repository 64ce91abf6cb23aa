#include "platform/TempFolder.h"

#include "platform/Paths.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

TempFolder::TempFolder(const wxString& parent, const wxString& prefix) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(parent.utf8_string()), error);
    std::string name = JoinPath(parent, prefix + "XXXXXX").utf8_string();
    if (mkdtemp(name.data())) m_path = wxString::FromUTF8(name);
}

TempFolder::~TempFolder() {
    if (m_path.empty()) return;
    std::error_code error;  // remove_all does not follow symbolic links inside the folder
    std::filesystem::remove_all(std::filesystem::path(m_path.utf8_string()), error);
}

}  // namespace platform

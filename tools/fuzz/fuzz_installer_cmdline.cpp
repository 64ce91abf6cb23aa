// The installer's command line: the bytes split at zero bytes into arguments, read as the real
// argument vector is, then the folder given expanded and made absolute as the install does.
// The installer shares no code with the program: this target links the installer's own library.
// fuzz-libs: quillora_installer_core

#include "core/CommandLine.h"
#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Macros.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    ResetInstallDefaults();
    ReadInstallCommandLine(args);
    for (const std::string* folder : {&gCommandLineDir, &gRepairDir}) {
        std::string expanded = *folder;
        ExpandMacros(expanded);
        std::string parent, name;
        SplitPath(MakeFullPath(expanded), parent, name);
    }
    return 0;
}

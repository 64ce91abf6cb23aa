#pragma once
// Small ZIP archives for tests, written by Python's zipfile module (an independent writer).

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Writes ZIP archives with Python's zipfile module, all in one run. Each entry is "name",
// "name=content" or "name->target" (a symbolic link); names ending in "/" are folder entries.
using ZipSpec = std::pair<std::filesystem::path, std::vector<std::string>>;
inline void MakeZips(const std::vector<ZipSpec>& zips) {
    const char* script = R"(
import sys, zipfile
args = sys.argv[1:]
while args:
  path, count = args[0], int(args[1])
  entries, args = args[2:2 + count], args[2 + count:]
  with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    for e in entries:
        if '->' in e:
            name, target = e.split('->', 1)
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = 0o120777 << 16
            z.writestr(info, target)
        elif e.endswith('/'):
            info = zipfile.ZipInfo(e)
            info.create_system = 3
            info.external_attr = (0o40755 << 16) | 0x10
            z.writestr(info, '')
        else:
            name, _, content = e.partition('=')
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = 0o100600 << 16
            z.writestr(info, content)
)";
    std::vector<std::string> argv = {"/usr/bin/python3", "-c", script};
    for (const auto& [zip, entries] : zips) {
        argv.push_back(zip.string());
        argv.push_back(std::to_string(entries.size()));
        argv.insert(argv.end(), entries.begin(), entries.end());
    }
    const auto result = testsupport::Run(argv);
    ASSERT_EQ(result.status, 0) << result.output;
}

inline void MakeZip(const std::filesystem::path& zip, const std::vector<std::string>& entries) {
    MakeZips({{zip, entries}});
}

}  // namespace testsupport

#pragma once
// Small ZIP archives for the update tests, written by Python's zipfile module.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

/// Writes the archive; entries are "name=content", or "name/" for a folder.
inline void MakeZip(const std::filesystem::path& zip, const std::vector<std::string>& entries) {
    std::vector<std::string> argv = {"/usr/bin/python3", "-c", R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for e in sys.argv[2:]:
        name, _, content = e.partition('=')
        z.writestr(name, content)
)",
                                     zip.string()};
    argv.insert(argv.end(), entries.begin(), entries.end());
    const auto result = testsupport::Run(argv);
    ASSERT_EQ(result.status, 0) << result.output;
}

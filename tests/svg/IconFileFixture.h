#pragma once
// A test fixture that writes small icon files (vector icon files and plain files) into a
// temporary folder and hands back their paths.

#include "TestSupport.h"
#include "packtool/PackWriter.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <filesystem>
#include <string>

class IconFileFixture : public ::testing::Test {
protected:
    /// Writes `svg` as the vector icon file `name` and returns its path.
    wxString Vmvi(const std::string& name, const std::string& svg) {
        const std::filesystem::path path = dir_ / name;
        EXPECT_TRUE(packtool::WriteVmviFile(path, svg));
        return wxString::FromUTF8(path.string());
    }
    /// Writes `text` unchanged as the file `name` and returns its path.
    wxString Plain(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_ / name;
        EXPECT_TRUE(testsupport::WriteFile(path, text));
        return wxString::FromUTF8(path.string());
    }

    testsupport::TempDir dir_;
};

// What is read of stored settings at every start. The settings file: the bytes as the user's
// file through the window's store (the file mended as the store reads it), every group and value
// walked, a value written and the file flushed, then the file read again by both stores; the
// toolkit must neither fail a check nor complain at any step, what it wrote must read back as
// the same values (and stay within the bound a start reads), and the mended file must need no
// further mending. Then the number and list readers of stored values (integer lists, bar lists,
// delimited fields, C numbers, short colours, stored dates) on the text; integer lists must
// survive being written and read again.
//
// Caps: the file is fed whole up to one byte past the bound a start reads (a larger file is set
// aside unread, as that one byte shows); the value readers take the first 16 KiB, as they read
// stored values of a few hundred bytes, a character at a time.
//
// Length: an input whose first line is "#fill N" (a comment to the store) is fed followed by
// copies of its last byte up to N bytes, at most one past the bound: a seed of a few bytes reaches
// the bound as a file of long values does (Latin-1 that doubles in UTF-8, a value as long as the
// file), which a campaign's inputs, 64 KiB at most, never would.
// fuzz-libs: quillora_utilities

#include "FuzzSupport.h"
#include "platform/ConfigStore.h"
#include "platform/Folders.h"
#include "utilities/TextUtils.h"

#include <wx/arrstr.h>
#include <wx/fileconf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Fail(const char* what, const wxString& detail) {
    std::fprintf(stderr, "fuzz_settings: %s: %s\n", what, static_cast<const char*>(detail.utf8_str()));
    std::abort();
}

// Every complaint of the toolkit ends the run: the store must read what it is given quietly.
class AbortingLog : public wxLog {
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override {
        if (level <= wxLOG_Warning) Fail("the toolkit complained", message);
    }
};

void AbortOnCheck(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
    Fail("toolkit check failed", wxString::Format("%s:%d %s %s %s", file, line, function, condition, message));
}

using Values = std::map<wxString, wxString>;

// Every value of the store by its path, groups to the depth a settings line may name.
void Walk(wxFileConfig& store, const wxString& path, int depth, Values& values) {
    store.SetPath(path.empty() ? wxString("/") : path);
    wxString name;
    long index = 0;
    for (bool more = store.GetFirstEntry(name, index); more; more = store.GetNextEntry(name, index))
        values[path + "/" + name] = store.Read(name, wxString());
    std::vector<wxString> groups;
    for (bool more = store.GetFirstGroup(name, index); more; more = store.GetNextGroup(name, index))
        groups.push_back(name);
    if (depth > platform::kMaxConfigGroupDepth) Fail("groups deeper than a line may name", path);
    for (const wxString& group : groups) {
        Walk(store, path + "/" + group, depth + 1, values);
        store.SetPath(path.empty() ? wxString("/") : path);
    }
}

Values WalkAll(wxFileConfig& store) {
    Values values;
    Walk(store, wxString(), 0, values);
    store.SetPath("/");
    return values;
}

void FeedSettingsFile(const uint8_t* data, size_t size) {
    static const std::string file = [] {
        setenv("XDG_CONFIG_HOME", (fuzzsupport::Root() / "config").c_str(), 1);
        return platform::UserConfigFile().utf8_string();
    }();
    fs::remove(file + ".unreadable");
    fs::create_directories(fs::path(file).parent_path());
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) Fail("cannot write", file);
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    AbortingLog log;
    wxLog::EnableLogging(true);
    wxLog* previous = wxLog::SetActiveTarget(&log);
    const wxAssertHandler_t previousCheck = wxSetAssertHandler(AbortOnCheck);

    wxString problem;
    std::unique_ptr<wxFileConfig> store(platform::CreateConfigStore(&problem));
    Values first = WalkAll(*store);
    const wxString written = wxString::Format("written %zu", size);
    const bool fits = store->Write("FuzzWritten/Value", written) && store->Flush();
    store.reset();
    if (fs::exists(file) && fs::file_size(file) > platform::kMaxConfigFile)
        Fail("written past the bound a start reads", wxString::Format("%zu", size_t(fs::file_size(file))));
    if (fits) first["/FuzzWritten/Value"] = written;

    store.reset(platform::CreateConfigStore(&problem));
    if (!problem.empty()) Fail("what the store wrote needs mending", problem);
    if (WalkAll(*store) != first) Fail("the values read back differ", wxString());
    store.reset(platform::CreateReadOnlyConfigStore(&problem));
    if (!problem.empty()) Fail("the command line's store found a fault", problem);
    if (WalkAll(*store) != first) Fail("the command line's store reads other values", wxString());
    store.reset();

    wxSetAssertHandler(previousCheck);
    wxLog::SetActiveTarget(previous);
    wxLog::EnableLogging(false);
}

void FeedValueReaders(const uint8_t* data, size_t size) {
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    std::vector<int32_t> numbers;
    ParseIntList(text, numbers);
    std::vector<uint32_t> unsignedNumbers;
    for (int32_t n : numbers)
        if (n >= 0) unsignedNumbers.push_back(uint32_t(n));
    wxString joined;
    JoinIntList(unsignedNumbers, joined);
    std::vector<int32_t> again;
    ParseIntList(joined, again);
    if (again.size() != unsignedNumbers.size()) std::abort();
    for (size_t i = 0; i < again.size(); ++i)
        if (uint32_t(again[i]) != unsignedNumbers[i]) std::abort();
    wxArrayString fields;
    SplitBarList(text, fields);
    wxString bar;
    JoinBarList(fields, bar);
    for (int i = -1; i < 4; ++i) GetDelimitedField(text, i, '|');
    wxString left, right;
    SplitAtLastBar(text, left, right);
    SplitAtFirst(text, ';', left, right);
    long integer = 0;
    ParseCInteger(text, integer);
    double real = 0.0;
    ParseCDouble(text, real);
    ExpandShortHexColour(text);
    FormatLongDate(text);
}

// The input as the file it stands for: lengthened when it starts with "#fill N".
std::string Filled(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.compare(0, 6, "#fill ") != 0) return text;
    size_t length = 0;
    for (size_t i = 6; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        length = std::min(length * 10 + size_t(text[i] - '0'), platform::kMaxConfigFile + 1);
    if (length > text.size()) text.append(length - text.size(), text.back());
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > platform::kMaxConfigFile + 1) return 0;
    const std::string filled = Filled(data, size);
    data = reinterpret_cast<const uint8_t*>(filled.data());
    size = filled.size();
    fuzzsupport::Root();
    FeedSettingsFile(data, size);
    FeedValueReaders(data, std::min<size_t>(size, 1u << 14));
    return 0;
}

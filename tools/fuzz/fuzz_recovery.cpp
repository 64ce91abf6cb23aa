// The recovery list with its copies, as a start reads them: the bytes before the first zero byte
// as the folder's list, the bytes after it as the copy the list's entries may name (two copies:
// the whole text, and its first half, as an end killed while writing leaves one), beside an empty
// reserved copy no list names and a file of the user's. The start's path is taken: the list read,
// every copy it offers opened (one that cannot be opened is set aside), the offered copies removed.
// Nothing but the program's own copies and temporary files may go; a copy that cannot be opened,
// and every copy of a list that cannot be read, must be kept aside; a copy that opens must save
// and open again with as many items; the next start must find no list.
//
// Cap: none. The copies' reader refuses documents nested too deeply by depth, not size, and the
// seeds include one nested 20,000 deep.
// fuzz-libs: quillora_library

#include "FuzzSupport.h"
#include "library/CollectionFile.h"
#include "library/IconCollection.h"
#include "library/RecoveryCopies.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

wxString W(const fs::path& path) { return wxString::FromUTF8(path.string()); }

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_recovery: %s: %s\n", what, detail.c_str());
    std::abort();
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string list = input.substr(0, zero);
    const std::string copy = zero == std::string::npos ? std::string() : input.substr(zero + 1);

    const fs::path folder = fuzzsupport::Root() / "Recovery";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    const char* const copies[] = {"collection-AAAAAAAAAAAA.vmicp", "collection-BBBBBBBBBBBB.vmicp"};
    Write(folder / copies[0], copy);
    Write(folder / copies[1], copy.substr(0, copy.size() / 2));
    Write(folder / "collection-CCCCCCCCCCCC.vmicp", "");
    Write(folder / "notes.txt", "the user's");
    Write(folder / "recovery.xml", list);

    wxString setAside;
    const std::vector<RecoveryEntry> entries = ReadRecoveryList(W(folder), &setAside);
    if (!setAside.empty()) {
        // A list that cannot be read: it and every copy are kept aside, none offered.
        if (!entries.empty()) Fail("a damaged list offered copies", list);
        for (const char* name : copies)
            if (!fs::exists(folder / (std::string(name) + ".unreadable"))) Fail("a copy of a damaged list went", name);
    }
    if (fs::exists(folder / "collection-CCCCCCCCCCCC.vmicp") && setAside.empty() &&
        list.find("CCCCCCCCCCCC") == std::string::npos)
        Fail("a copy no list names stayed", list);
    std::vector<RecoveryEntry> done;
    for (const RecoveryEntry& entry : entries) {
        if (!entry.copyPath.StartsWith(W(folder) + "/")) Fail("an entry outside the folder", entry.copyPath.utf8_string());
        IconCollection collection;
        wxString why;
        if (!LoadCollectionFile(collection, entry.copyPath, &why)) {
            const wxString aside = SetAsideRecoveryCopy(entry);
            if (aside.empty() || !fs::exists(aside.utf8_string())) Fail("a copy that cannot be opened went", why.utf8_string());
            done.push_back(entry);
            continue;
        }
        const fs::path saved = fuzzsupport::Root() / "saved.vmicp";
        IconCollection again;
        if (!SaveCollectionFile(collection, W(saved)) || !LoadCollectionFile(again, W(saved)) ||
            again.GetCount() != collection.GetCount())
            Fail("a recovered collection does not read back", entry.copyPath.utf8_string());
        done.push_back(entry);
    }
    RemoveRecoveryCopies(W(folder), done);
    if (!fs::exists(folder / "notes.txt")) Fail("a file of the user's went", list);
    if (!ReadRecoveryList(W(folder)).empty() || fs::exists(folder / "recovery.xml"))
        Fail("the next start finds a list", list);
    return 0;
}

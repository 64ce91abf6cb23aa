// vmpack: makes and inspects the compressed icon files of Quillora.
//
//   vmpack vmvi IN.svg OUT.vmvi          compress one SVG icon
//   vmpack iconset IN.xml OUT_iconset    compress one icon-set information file
//   vmpack pack OUT_data ITEM...         pack files (FILE=ENTRYNAME, FILE, or a folder) into an icon pack
//   vmpack cat FILE                      print the SVG/XML text of a .vmvi or _iconset file
//   vmpack list FILE                     list the entries of an icon pack
//   vmpack family SRC DEST               convert a family's source tree into its installed form

#include "packtool/FamilyConverter.h"
#include "packtool/PackReader.h"
#include "packtool/PackWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace packtool;

int Usage()
{
    std::cerr << "usage: vmpack vmvi IN.svg OUT.vmvi\n"
                 "       vmpack iconset IN.xml OUT_iconset\n"
                 "       vmpack pack OUT_data FILE=ENTRYNAME|FILE|FOLDER...\n"
                 "       vmpack cat FILE\n"
                 "       vmpack list FILE\n"
                 "       vmpack family SRC_FOLDER DEST_FOLDER\n";
    return 2;
}

int Error(const std::string& text)
{
    std::cerr << "vmpack: " << text << "\n";
    return 1;
}

int CompressOne(const std::string& in, const std::string& out, bool info)
{
    std::string text, error;
    if (!ReadBytes(in, text, &error)) return Error(error);
    bool ok = info ? WriteIconSetFile(out, text, &error) : WriteVmviFile(out, text, &error);
    return ok ? 0 : Error(in + ": " + error);
}

// Adds the entries named by one command-line item: FILE=NAME, a file (named by its file name) or a
// folder (every file below it, named by its path relative to the folder).
bool AddItem(const std::string& item, std::vector<PackEntry>& entries, std::string& error)
{
    std::error_code ec;
    if (fs::is_directory(item, ec)) {
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(item, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
        if (ec) {
            error = "cannot list '" + item + "': " + ec.message();
            return false;
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            PackEntry entry;
            entry.name = file.lexically_relative(item).generic_string();
            if (!ReadBytes(file, entry.data, &error)) return false;
            entries.push_back(std::move(entry));
        }
        return true;
    }
    PackEntry entry;
    fs::path file = item;
    const size_t eq = item.rfind('=');
    if (eq != std::string::npos) {
        file = item.substr(0, eq);
        entry.name = item.substr(eq + 1);
    } else {
        entry.name = file.filename().string();
    }
    if (!ReadBytes(file, entry.data, &error)) return false;
    entries.push_back(std::move(entry));
    return true;
}

int Pack(const std::string& out, const std::vector<std::string>& items)
{
    std::vector<PackEntry> entries;
    std::string error;
    for (const std::string& item : items)
        if (!AddItem(item, entries, error)) return Error(error);
    if (entries.empty()) return Error("nothing to pack");
    return WritePackFile(out, entries, &error) ? 0 : Error(error);
}

int Cat(const std::string& in)
{
    std::string bytes, text, error;
    if (!ReadBytes(in, bytes, &error)) return Error(error);
    const bool info = bytes.compare(0, 4, kIconSetMagic) == 0;
    if (!(info ? ReadIconSetFile(bytes, text, &error) : ReadVmvi(bytes, text, &error)))
        return Error(in + ": " + error);
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return std::cout.flush() ? 0 : Error("cannot write the output");
}

int List(const std::string& in)
{
    std::string bytes, error;
    std::vector<PackEntry> entries;
    if (!ReadBytes(in, bytes, &error)) return Error(error);
    if (!ReadPack(bytes, entries, &error)) return Error(in + ": " + error);
    for (const PackEntry& entry : entries) std::cout << entry.data.size() << '\t' << entry.name << '\n';
    return 0;
}

int Family(const std::string& source, const std::string& destination)
{
    FamilyResult result;
    std::string error;
    if (!ConvertFamily(source, destination, result, &error)) return Error(error);
    std::cout << "vmpack: " << result.icons << " icons, " << result.iconSets << " icon-set files written to "
              << destination << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& cmd = args[0];
    if (cmd == "vmvi" && args.size() == 3) return CompressOne(args[1], args[2], false);
    if (cmd == "iconset" && args.size() == 3) return CompressOne(args[1], args[2], true);
    if (cmd == "pack" && args.size() >= 3) return Pack(args[1], {args.begin() + 2, args.end()});
    if (cmd == "cat" && args.size() == 2) return Cat(args[1]);
    if (cmd == "list" && args.size() == 2) return List(args[1]);
    if (cmd == "family" && args.size() == 3) return Family(args[1], args[2]);
    return Usage();
}

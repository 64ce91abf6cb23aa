#include "utilities/IconSetInfo.h"

#include "platform/Paths.h"
#include "platform/Text.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/RefusedIconSetInfo.h"
#include "utilities/TextUtils.h"
#include "utilities/XmlText.h"
#include "utilities/ZlibBlock.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <map>
#include <mutex>

IconSetInfo gCurrentIconSetInfo;
std::vector<std::unique_ptr<IconSetInfo>> gIconSetList;

namespace {

// What LoadInfo remembers of a set folder: the stamps of its information file and icon folder,
// and the record as read from them (before the line stroke, which follows the configuration).
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileStamp StampOf(const wxString& path) {
    FileStamp stamp;
    struct stat st;
    if (stat(path.fn_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    return stamp;
}

struct CachedSet {
    FileStamp folder;
    FileStamp info;
    wxString iconFolder;
    FileStamp iconFolderStamp;
    IconSetInfo record;
};

constexpr size_t kMaxCachedSets = 256;
// Largest icon-set information text read (inflated): a few short fields and the list of the
// set's icon names, a kilobyte for most sets and about a megabyte for 100,000 names. A larger one
// is refused from its stated length, before it is inflated; a refused one is read again for
// every icon of the set that asks, so it must cost little.
constexpr size_t kMaxIconSetInfo = size_t(2) << 20;
std::mutex gCacheMutex;
std::map<wxString, CachedSet> gCache;
// Folders found without an information file, with their stamps: the case-blind search for it
// reads the whole folder, which a run over a large plain folder of icons would repeat per icon.
std::map<wxString, FileStamp> gFoldersWithoutInfo;
// The configuration store is no thread-safe object (even a read moves its current group), and the
// sets are loaded on every worker of a run.
std::mutex gConfigMutex;

/// True when the folder has not changed for two seconds, so that a file added to it later
/// changes its stamp (modification times can be as coarse as a clock tick).
bool SettledStamp(const FileStamp& folder) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return folder.exists && now.tv_sec - folder.modified.tv_sec >= 2;
}

long ReadInteger(const wxString& text) {
    long value = 0;  // a text without leading digits reads as 0, as strtol gives
    ParseCInteger(text, value);
    return value;
}

// Icon names separated by ";", where "\;" belongs to the name; empty names are kept.
wxArrayString SplitIconDirectory(const wxString& text) {
    wxArrayString names;
    if (text.empty()) return names;
    wxString current;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '\\' && i + 1 < text.length() && text[i + 1] == ';') {
            current += ';';
            ++i;
        } else if (text[i] == ';') {
            names.push_back(current);
            current.clear();
        } else {
            current += text[i];
        }
    }
    names.push_back(current);
    return names;
}

wxColour ReadColour(const wxString& token) {
    wxColour colour;
    if (!colour.Set(token) || !colour.IsOk()) colour.Set(0, 0, 0);
    return colour;
}

void ApplyElement(IconSetInfo& info, const wxString& name, const wxString& text) {
    if (name == "Name") info.Name = text;
    else if (name == "Family") info.Family = info.FamilyDisplayName = text;
    else if (name == "FamilyDisplayName") info.FamilyDisplayName = text;
    else if (name == "Version") info.Version = int32_t(ReadInteger(text));
    else if (name == "Subversion") info.Subversion = int32_t(ReadInteger(text));
    else if (name == "NIcons") {
        if (!info.IconFiles.empty()) info.NIcons = int32_t(ReadInteger(text));
    } else if (name == "IconDirectory") {
        info.IconFiles = SplitIconDirectory(text);
        if (!info.IconFiles.empty()) info.NIcons = 0;
    } else if (name == "Colorization") info.Colorization = int32_t(ReadInteger(text));
    else if (name == "GradientLayer") info.GradientLayer = int32_t(ReadInteger(text));
    else if (name == "AutoOvResize") info.AutoOvResize = int32_t(ReadInteger(text));
    else if (name == "DarkModeColorTransformation") {
        wxArrayString tokens;
        SplitBarList(text, tokens);
        info.DarkModeFromColors.clear();
        info.DarkModeToColors.clear();
        for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
            info.DarkModeFromColors.push_back(ReadColour(tokens[i]));
            info.DarkModeToColors.push_back(ReadColour(tokens[i + 1]));
        }
    } else if (name == "Date") info.Date = text;
    else if (name == "Author") info.Author = text;
    else if (name == "Copyright") info.Copyright = text;
    else if (name == "Copyright2") info.Copyright2 = text;
    else if (name == "Url") SplitAtLastBar(text, info.UrlLabel, info.UrlLink);
    else if (name == "Size") info.Size = int32_t(ReadInteger(text));
    else if (name == "SizeSmall") info.SizeSmall = int32_t(ReadInteger(text));
    else if (name == "OverlayOffset") info.OverlayOffset = int32_t(ReadInteger(text));
    else if (name == "HasFilledVersion") info.HasFilledVersion = ReadInteger(text) != 0;
    else if (name == "HasBackgroundOption") info.HasBackgroundOption = ReadInteger(text) != 0;
    else if (name == "HasNoOverlays") info.HasNoOverlays = ReadInteger(text) != 0;
    else if (name == "AdjustableLineStroke") info.AdjustableLineStroke = ReadInteger(text) != 0;
    else if (name == "DefaultLineStroke") {
        double value = 0.0;  // as a C-locale strtod gives for a text that is no number
        ParseCDouble(text, value);
        info.DefaultLineStroke = value;
    }
}

// The XML text as UTF-8 for the parser: the bytes were decoded already, so an encoding named in
// the declaration no longer applies.
std::string XmlAsUtf8(const wxString& text) {
    wxString body = text;
    if (!body.empty() && body[0] == wxUniChar(0xFEFF)) body.erase(0, 1);
    if (body.StartsWith("<?xml")) {
        const size_t end = body.find("?>");
        if (end != wxString::npos) body.erase(0, end + 2);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body.utf8_string();
}

bool ReadInfoFile(const wxString& infoPath, IconSetInfo& info, wxString& why) {
    std::string bytes;
    if (!ReadMagicBlockFile(infoPath, kIconSetInfoMagic, bytes, kMaxIconSetInfo, nullptr, &why)) {
        if (why.empty()) why = "the file cannot be read";
        return false;
    }
    const std::string xml = XmlAsUtf8(platform::DecodeText(bytes.data(), bytes.size()));
    wxXmlDocument doc;
    if (!ParseXmlText(xml.data(), xml.size(), doc, nullptr, &why)) {
        why = "it does not hold a readable XML document: " + why;
        return false;
    }
    const wxXmlNode* root = doc.GetRoot();
    if (!root || root->GetName() != "IconSet") {
        why = "it has no IconSet element";
        return false;
    }
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE) ApplyElement(info, child->GetName(), child->GetNodeContent());
    return true;
}

// Refused information files not yet taken, and every file (as it stood) refused so far: each is
// said once a run, however many icons of its set ask for it.
std::mutex gRefusedMutex;
std::vector<RefusedIconSetInfo> gRefusedUntaken;
std::map<wxString, FileStamp> gRefusedSaid;

void NoteRefusedInfo(const wxString& setFolder, const wxString& infoPath, const FileStamp& stamp,
                     const wxString& why) {
    std::lock_guard<std::mutex> lock(gRefusedMutex);
    const auto said = gRefusedSaid.find(infoPath);
    if (said != gRefusedSaid.end() && said->second == stamp) return;
    if (gRefusedSaid.size() >= kMaxCachedSets) gRefusedSaid.clear();
    gRefusedSaid[infoPath] = stamp;
    wxString familyFolder, set, root, family;
    SplitFolderAndName(setFolder, familyFolder, set);
    SplitFolderAndName(familyFolder, root, family);
    if (!family.empty()) set = family + "/" + set;
    if (gRefusedUntaken.size() < kMaxCachedSets) gRefusedUntaken.push_back({set, infoPath, why});
}

bool IsIconFileName(const wxString& name) {
    const wxString lower = name.Lower();
    return lower.EndsWith(".vmvi") && lower.find(".o.") == wxString::npos;
}

// The folder of the set's icon files: "large" for sets with small icons, else the set folder.
wxString IconFolderOf(const wxString& setFolder, const IconSetInfo& info) {
    return info.SizeSmall != 0 ? platform::FindChildNoCase(setFolder, "large") : setFolder;
}

void FillIconList(const wxString& iconFolder, IconSetInfo& info) {
    if (info.IconFiles.empty()) {
        DIR* dir = opendir(iconFolder.fn_str());
        if (!dir) return;
        while (dirent* e = readdir(dir)) {
            const wxString name(e->d_name, *wxConvFileName);
            if (IsIconFileName(name) && FileExists(platform::JoinPath(iconFolder, name))) info.IconFiles.push_back(name);
        }
        closedir(dir);
        info.IconFiles.Sort();  // by character code
        info.IconCount = int32_t(info.IconFiles.size());
        if (info.NIcons != 0 && info.NIcons < info.IconCount) info.IconCount = info.NIcons;
        return;
    }
    wxArrayString found;
    const platform::FolderNames names(iconFolder);
    for (const wxString& name : info.IconFiles) {
        const wxString file = name + ".vmvi";
        if (platform::IsSinglePathComponent(file) && FileExists(names.Find(file)))
            found.push_back(file);
    }
    info.IconFiles = found;
    info.IconCount = int32_t(found.size());
}

// The configuration key of a family's line stroke; empty for a family name that is no plain
// folder name (it would name another group of the store).
wxString LineStrokeKey(const wxString& family) {
    if (!platform::IsSinglePathComponent(family)) return wxString();
    return "IconSets/" + family + "/LineStroke";
}

// Drops every interior path component named "large" or "small", whatever its case.
wxString WithoutSizeFolders(const wxString& path) {
    wxString result = path;
    for (const char* folder : {"/large/", "/small/"}) {
        for (;;) {
            const size_t at = result.Lower().find(folder);
            if (at == wxString::npos) break;
            result.erase(at, 6);
        }
    }
    return result;
}

// The remembered records are copied on every worker of a run: the copies taken out and the record
// kept share no colour data (UnshareColours), and the copying and unsharing happen under the lock.
void UnshareRecordColours(IconSetInfo& info) {
    UnshareColours(info.DarkModeFromColors);
    UnshareColours(info.DarkModeToColors);
}
}  // namespace

wxColour UnsharedColour(const wxColour& colour) {
    return colour.IsOk() ? wxColour(colour.Red(), colour.Green(), colour.Blue(), colour.Alpha()) : wxColour();
}

void UnshareColours(ColorList& colours) {
    for (wxColour& colour : colours) colour = UnsharedColour(colour);
}

void IconSetInfo::Reset() { *this = IconSetInfo(); }

bool IconSetInfo::LoadInfo(const wxString& setFolder) {
    Reset();
    if (setFolder.empty() || !DirExists(setFolder)) return false;
    const FileStamp folderNow = StampOf(setFolder);
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        const auto it = gFoldersWithoutInfo.find(setFolder);
        if (it != gFoldersWithoutInfo.end() && it->second == folderNow) return false;
    }
    const wxString infoPath = platform::FindChildNoCase(setFolder, "_iconset");
    const FileStamp infoStamp = StampOf(infoPath);
    if (!infoStamp.exists) {
        if (SettledStamp(folderNow)) {
            std::lock_guard<std::mutex> lock(gCacheMutex);
            if (gFoldersWithoutInfo.size() >= kMaxCachedSets) gFoldersWithoutInfo.clear();
            gFoldersWithoutInfo[setFolder] = folderNow;
        }
        return false;
    }
    bool cached = false;
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        auto it = gCache.find(setFolder);
        if (it != gCache.end() && it->second.info == infoStamp && it->second.folder == StampOf(setFolder) &&
            it->second.iconFolderStamp == StampOf(it->second.iconFolder)) {
            *this = it->second.record;
            UnshareRecordColours(*this);
            cached = true;
        }
    }
    if (!cached) {
        wxString why;
        if (!ReadInfoFile(infoPath, *this, why)) {
            Reset();
            NoteRefusedInfo(setFolder, infoPath, infoStamp, why);
            return false;
        }
        const FileStamp folderStamp = StampOf(setFolder);
        const wxString iconFolder = IconFolderOf(setFolder, *this);
        const FileStamp iconFolderStamp = StampOf(iconFolder);
        FillIconList(iconFolder, *this);
        std::lock_guard<std::mutex> lock(gCacheMutex);
        if (gCache.size() >= kMaxCachedSets) gCache.clear();
        CachedSet& kept = gCache[setFolder] = CachedSet{folderStamp, infoStamp, iconFolder, iconFolderStamp, *this};
        UnshareRecordColours(kept.record);
    }
    if (gConfig) {
        if (AdjustableLineStroke) {
            LineStroke = DefaultLineStroke;
            const wxString key = LineStrokeKey(Family);
            std::lock_guard<std::mutex> lock(gConfigMutex);
            if (!key.empty() && !gConfig->Read(key, &LineStroke)) {
                gConfig->Write(key, LineStroke);
                gConfig->Flush();
            }
        } else {
            LineStroke = 0.0;
        }
    }
    return true;
}

bool IconSetInfo::LoadStockInfo(const wxString& family, const wxString& set) {
    if (!platform::IsSinglePathComponent(family) || !platform::IsSinglePathComponent(set)) {
        Reset();
        return false;
    }
    return LoadInfo(platform::JoinPath(platform::JoinPath(gStockIconsRoot, family), set));
}

bool IconSetInfo::LoadInfoForIconFile(const wxString& iconFilePath) {
    wxString setFolder = GetFolderPath(WithoutSizeFolders(iconFilePath));
    const wxString& custom = gCustomIconsRoot;
    if (!custom.empty() && setFolder.StartsWith(custom) &&
        (setFolder.length() == custom.length() || setFolder[custom.length()] == platform::kPathSeparator))
        setFolder = ReplacePathRoot(setFolder, custom, gStockIconsRoot);
    if (!LoadInfo(setFolder)) return false;
    IconSetInfo overlays;
    if (overlays.LoadInfo(platform::FindChildNoCase(GetFolderPath(setFolder), "Overlays"))) {
        DarkModeFromColors = overlays.DarkModeFromColors;
        DarkModeToColors = overlays.DarkModeToColors;
        AdjustableLineStroke = overlays.AdjustableLineStroke;
        DefaultLineStroke = overlays.DefaultLineStroke;
        LineStroke = overlays.LineStroke;
        HasNoOverlays = overlays.HasNoOverlays;
        OverlayOffset = overlays.OverlayOffset;
        Colorization = overlays.Colorization;
        GradientLayer = overlays.GradientLayer;
        AutoOvResize = overlays.AutoOvResize;
    }
    return true;
}

bool IconSetInfo::SaveLineStroke() const {
    const wxString key = LineStrokeKey(Family);
    if (key.empty() || !gConfig) return false;
    std::lock_guard<std::mutex> lock(gConfigMutex);
    return gConfig->Write(key, LineStroke) && gConfig->Flush();
}

int32_t GetIconSetColorization(const wxString& iconFilePath) {
    IconSetInfo info;
    return info.LoadInfoForIconFile(iconFilePath) ? info.Colorization : 0;
}

double GetIconLineStroke(const wxString& iconFilePath, double stored) {
    if (stored == 0.0 || iconFilePath.empty()) return 0.0;
    IconSetInfo info;
    return info.LoadInfoForIconFile(iconFilePath) && info.AdjustableLineStroke ? stored : 0.0;
}

IconSetInfo* FindIconSet(const wxString& family, const wxString& name) {
    for (const auto& info : gIconSetList)
        if (info && info->Family == family && info->Name == name) return info.get();
    return nullptr;
}

bool IsIconSetOlderThan(const wxString& family, const wxString& set, int32_t version, int32_t subversion) {
    IconSetInfo info;
    if (!info.LoadStockInfo(family, set)) return true;
    return int64_t(info.Version) * 100 + info.Subversion < int64_t(version) * 100 + subversion;
}

std::vector<RefusedIconSetInfo> TakeRefusedIconSetInfo() {
    std::lock_guard<std::mutex> lock(gRefusedMutex);
    std::vector<RefusedIconSetInfo> taken;
    taken.swap(gRefusedUntaken);
    return taken;
}

wxString RefusedIconSetInfoLine(const RefusedIconSetInfo& refused) {
    return wxString::Format("The information of the icon set \"%s\" is left out (%s): %s.", refused.set, refused.path,
                            refused.why);
}

void ClearIconSetInfoCache() {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    gCache.clear();
    gFoldersWithoutInfo.clear();
}

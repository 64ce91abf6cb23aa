/*
 * Maps cabinet names to byte ranges the linker placed in this program, and turns them into the
 * copy parts of an installation. Without QUILLORA_SETUP_PAYLOAD, FindPayloadCabinet always answers
 * false, so PayloadCopyParts returns an empty list.
 */
#include "payload/Payload.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/XdgFiles.h"

#ifdef QUILLORA_SETUP_PAYLOAD
// The linker made these from the cabinet files themselves (see payload.cmake).
extern "C" {
extern const unsigned char _binary_main_cab_start[];
extern const unsigned char _binary_main_cab_end[];
extern const unsigned char _binary_data_cab_start[];
extern const unsigned char _binary_data_cab_end[];
#ifdef QUILLORA_SETUP_ICONS
extern const unsigned char _binary_icons_cab_start[];
extern const unsigned char _binary_icons_cab_end[];
#endif
}
#endif

bool FindPayloadCabinet(const std::string& name, CabinetSource& cabinet)
{
#ifdef QUILLORA_SETUP_PAYLOAD
    if (name == "MAIN") {
        // Each cabinet is read in place from memory; its size is the end symbol's address minus
        // the start symbol's address.
        cabinet = CabinetSource::FromMemory(
            _binary_main_cab_start,
            static_cast<size_t>(_binary_main_cab_end - _binary_main_cab_start));
        return true;
    }
    if (name == "DATA") {
        cabinet = CabinetSource::FromMemory(
            _binary_data_cab_start,
            static_cast<size_t>(_binary_data_cab_end - _binary_data_cab_start));
        return true;
    }
#ifdef QUILLORA_SETUP_ICONS
    if (name == "ICONS") {
        cabinet = CabinetSource::FromMemory(
            _binary_icons_cab_start,
            static_cast<size_t>(_binary_icons_cab_end - _binary_icons_cab_start));
        return true;
    }
#endif
#else
    (void)name;
    (void)cabinet;
#endif
    return false;
}

std::vector<CopyPart> PayloadCopyParts()
{
    CabinetSource main, data;
    // MAIN and DATA are both required; if either is missing, nothing is installed.
    if (!FindPayloadCabinet("MAIN", main) || !FindPayloadCabinet("DATA", data))
        return {};
    // gAppDataDir is set here as a side effect, even when the checks below then return an empty
    // list.
    gAppDataDir = GetAppDataFolder();
    if (gAppDataDir.empty() || gTargetDir.empty())
        return {};
    // The user's own data folder may hold folders they moved elsewhere and linked back.
    std::vector<CopyPart> parts = {{main, gTargetDir, false}, {data, gAppDataDir, true}};
    CabinetSource icons;
    // The icons cabinet is optional; it is added last, only when both the theme folder and the
    // ICONS cabinet exist, with a trailing slash on the folder.
    if (const std::string theme = IconThemeFolder(); !theme.empty() && FindPayloadCabinet("ICONS", icons))
        parts.push_back({icons, theme + "/", false});
    return parts;
}

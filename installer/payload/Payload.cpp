#include "payload/Payload.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"

#ifdef QUILLORA_SETUP_PAYLOAD
// The linker made these from the cabinet files themselves (see payload.cmake).
extern "C" {
extern const unsigned char _binary_main_cab_start[];
extern const unsigned char _binary_main_cab_end[];
extern const unsigned char _binary_data_cab_start[];
extern const unsigned char _binary_data_cab_end[];
}
#endif

bool FindPayloadCabinet(const std::string& name, CabinetSource& cabinet)
{
#ifdef QUILLORA_SETUP_PAYLOAD
    if (name == "MAIN") {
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
#else
    (void)name;
    (void)cabinet;
#endif
    return false;
}

std::vector<CopyPart> PayloadCopyParts()
{
    CabinetSource main, data;
    if (!FindPayloadCabinet("MAIN", main) || !FindPayloadCabinet("DATA", data))
        return {};
    gAppDataDir = GetAppDataFolder();
    if (gAppDataDir.empty() || gTargetDir.empty())
        return {};
    return {{main, gTargetDir}, {data, gAppDataDir}};
}

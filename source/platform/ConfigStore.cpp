#include "platform/ConfigStore.h"

#include "platform/Folders.h"

#include <wx/filename.h>
#include <wx/fileconf.h>

namespace platform {

wxFileConfig* CreateConfigStore() {
    const wxString local = UserConfigFile();
    wxFileName::Mkdir(wxFileName(local).GetPath(), 0700, wxPATH_MKDIR_FULL);
    auto* config = new wxFileConfig("Quillora", "Velmora", local, GlobalConfigFile(),
                                    wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    config->SetUmask(0077);  // the user's file is created with mode 0600
    return config;
}

}  // namespace platform

#include "platform/ConfigStore.h"

#include "platform/Folders.h"

#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>
#include <wx/mstream.h>

namespace platform {

wxFileConfig* CreateConfigStore() {
    const wxString local = UserConfigFile();
    wxFileName::Mkdir(wxFileName(local).GetPath(), 0700, wxPATH_MKDIR_FULL);
    auto* config = new wxFileConfig("Quillora", "Velmora", local, GlobalConfigFile(),
                                    wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    config->SetUmask(0077);  // the user's file is created with mode 0600
    return config;
}

wxFileConfig* CreateReadOnlyConfigStore() {
    // The machine-wide file first, so that the user's values, read later, take precedence.
    wxString text;
    for (const wxString& path : {GlobalConfigFile(), UserConfigFile()}) {
        wxString content;
        wxFFile file;
        if (wxFileName::FileExists(path) && file.Open(path, "rb") && file.ReadAll(&content, wxConvUTF8))
            text += content + "\n";
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxMemoryInputStream stream(utf8.data(), utf8.length());
    return new wxFileConfig(stream, wxConvUTF8);
}

}  // namespace platform

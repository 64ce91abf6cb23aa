#include "generation/WorkFiles.h"

#include "utilities/FileUtils.h"

#include <wx/filename.h>

bool MakeOutputFolder(const wxString& folder) {
    if (EnsureDirectory(folder)) return true;
    gGenerationErrorCode = 1;
    ReportFailure(wxString::Format("Folder cannot be created: %s", folder));
    return false;
}

bool NonEmptyFile(const wxString& path) {
    return FileExists(path) && wxFileName::GetSize(path) > 0;
}

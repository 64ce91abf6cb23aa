/*
 * Folder creation that sets the run's error code, a check for a non-empty file, and pruning of
 * work-file failures from a WorkFileReport's own report.
 */
#include "generation/WorkFiles.h"

#include "utilities/FileUtils.h"

#include <wx/filename.h>

#include <algorithm>

bool MakeOutputFolder(const wxString& folder) {
    if (EnsureDirectory(folder)) return true;
    gGenerationErrorCode = 1;
    ReportFailure(wxString::Format("Folder cannot be created: %s", folder));
    return false;
}

bool NonEmptyFile(const wxString& path) {
    return FileExists(path) && wxFileName::GetSize(path) > 0;
}

// Drops every failure whose text contains the work file's path anywhere, such as "File not
// written: " followed by that path.
void WorkFileReport::ForgetFailuresNaming(const wxString& workFile) {
    auto& failures = m_inner.failures;
    failures.erase(std::remove_if(failures.begin(), failures.end(),
                                  [&](const wxString& failure) { return failure.Contains(workFile); }),
                   failures.end());
}

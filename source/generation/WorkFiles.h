#pragma once
// Helpers of the steps that hand work files to outside programs: output folders made with the
// run's error code, work files kept out of the run's report, and checks of what a program wrote.

#include "generation/GenerationReport.h"

#include <wx/string.h>

/// Makes the folder with every missing parent; on failure sets gGenerationErrorCode to 1,
/// reports the folder and returns false.
bool MakeOutputFolder(const wxString& folder);

/// True when a regular file of at least one byte is at the path.
bool NonEmptyFile(const wxString& path);

/// While it lives, writers report into a report of its own, so that work files they write are
/// not counted as the run's output; their failures are handed on to the run's report when it
/// goes away.
class WorkFileReport {
public:
    WorkFileReport() : m_outer(gGenerationReport) { gGenerationReport = &m_inner; }
    ~WorkFileReport() {
        gGenerationReport = m_outer;
        for (const wxString& failure : m_inner.failures) ReportFailure(failure);
    }
    WorkFileReport(const WorkFileReport&) = delete;
    WorkFileReport& operator=(const WorkFileReport&) = delete;
    /// Drops the failures that name the work file: the caller names the output it was made for,
    /// the file the user misses.
    void ForgetFailuresNaming(const wxString& workFile);

private:
    GenerationReport* m_outer;
    GenerationReport m_inner;
};

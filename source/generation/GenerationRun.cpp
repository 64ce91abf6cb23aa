#include "generation/GenerationRun.h"

#include "generation/GenerationOptions.h"
#include "generation/WorkList.h"
#include "platform/Process.h"
#include "platform/TempFolder.h"

#include <wx/intl.h>

GenerationOutcome RunGenerationList(GenerationItemList& list, GenerationObserver& observer, bool openDemoPage,
                                    GenerationReport& report, unsigned workers) {
    // Items that had to take another name than the one asked for (two icons of one name, say
    // one's own beside a stock icon) would otherwise be written under it without a word.
    for (const auto& item : list)
        if (item && !item->renamedFrom.empty())
            report.notes.push_back(wxString::Format(_("\"%s\" written as \"%s\": another icon of the run has that name"),
                                                    item->renamedFrom, item->name));
    GenerationOutcome outcome;
    {
        // Output files are written in the run's hidden work folders in the output folders, which go
        // when the run ends in any way but a kill; the next run removes a killed one's.
        platform::RunWorkFolders workFolders;
        const FormatStepSet steps = MakeGenerationSteps(openDemoPage);
        outcome = RunFormatSteps(list, gExportFolder, observer, CountFormatSteps(steps) > 1, steps, &report,
                                 kDefaultRenderCacheBudget, workers);
    }
    ClearGenerationItemList(list);
    // A large run frees hundreds of megabytes in small blocks that the allocator would keep.
    platform::ReleaseFreeMemory();
    return outcome;
}

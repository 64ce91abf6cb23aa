#include "generation/GenerationRun.h"

#include "generation/GenerationOptions.h"
#include "generation/WorkList.h"
#include "platform/Process.h"

GenerationOutcome RunGenerationList(GenerationItemList& list, GenerationObserver& observer, bool openDemoPage,
                                    GenerationReport& report, unsigned workers) {
    GenerationOutcome outcome;
    {
        const FormatStepSet steps = MakeGenerationSteps(openDemoPage);
        outcome = RunFormatSteps(list, gExportFolder, observer, CountFormatSteps(steps) > 1, steps, &report,
                                 kDefaultRenderCacheBudget, workers);
    }
    ClearGenerationItemList(list);
    // A large run frees hundreds of megabytes in small blocks that the allocator would keep.
    platform::ReleaseFreeMemory();
    return outcome;
}

#pragma once
// The part of a generation run that the dialog's runs and the command line's run share: the
// steps the options select, run over a built work list on every processor, the list deleted and
// the memory the run used given back, with one outcome and one report for either to show.

#include "generation/FormatSteps.h"
#include "generation/GenerationItem.h"
#include "generation/GenerationReport.h"

/// Runs the selected steps over the list into gExportFolder (every format in its sub-folder when
/// there are several), with GenerationWorkerCount() workers, then deletes the list's items and
/// returns the memory they used to the system. With openDemoPage the font step opens its demo
/// page (dialog runs). The report is filled; the observer sees the progress.
GenerationOutcome RunGenerationList(GenerationItemList& list, GenerationObserver& observer, bool openDemoPage,
                                    GenerationReport& report, unsigned workers = GenerationWorkerCount());

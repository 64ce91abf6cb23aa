#pragma once
// The entry point of benchmarks that make and paint windows: a GUI application object without
// its main loop, under the current (virtual) display.

#include <benchmark/benchmark.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/image.h>

inline int RunDisplayBenchmarks(int argc, char** argv, const char* name) {
    benchmark::Initialize(&argc, argv);  // takes its own options out of argv
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "%s needs a display: run it through xvfb-run\n", name);
        return 2;
    }
    if (!wxTheApp->CallOnInit()) return 2;
    wxInitAllImageHandlers();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

#pragma once
// The entry point of benchmarks that make and paint windows: a GUI application object without
// its main loop, under the current (virtual) display. A logged error or warning (or a failed
// toolkit assertion) is written to standard error, never shown in a message box, and fails the
// run, named again at its end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <wx/app.h>
#include <wx/image.h>

#include "../tests/support/UnattendedLog.h"

inline int RunDisplayBenchmarks(int argc, char** argv, const char* name) {
    benchmark::Initialize(&argc, argv);  // takes its own options out of argv
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "%s needs a display: run it through xvfb-run\n", name);
        return 2;
    }
    if (!wxTheApp->CallOnInit()) return 2;
    wxInitAllImageHandlers();
    static std::string firstFault;
    testsupport::UnattendedLog::Install([](const wxString& message) {
        if (firstFault.empty()) firstFault = message.utf8_string();
    });
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
        const std::string text = "assertion failed at " + file.utf8_string() + ":" + std::to_string(line) + ": " +
                                 cond.utf8_string() + " " + msg.utf8_string();
        std::fprintf(stderr, "%s\n", text.c_str());
        if (firstFault.empty()) firstFault = text;
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    if (!firstFault.empty()) {
        std::fprintf(stderr, "%s: failed: %s\n", name, firstFault.c_str());
        return 1;
    }
    return 0;
}

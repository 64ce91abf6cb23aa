// Speed of rewriting path data and of rebuilding a whole icon document into the icon form.
#include "svg/SvgIconForm.h"
#include "svg/SvgScale.h"

#include <benchmark/benchmark.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace {

// Path data that mixes absolute and relative commands, arcs, and numbers written with a leading
// dot or with no separator before a minus sign, so the scaler meets each of these forms.
const char* const kPath =
    "M8 0a8 8 0 1 1 0 16A8 8 0 0 1 8 0m3.5 7.5a.5.5 0 0 1 0 1H5.707l2.147 2.146a.5.5 0 0 1-.708.708l-3-3"
    "a.5.5 0 0 1 0-.708l3-3a.5.5 0 1 1 .708.708L5.707 7.5zM12.2 3.4c1.1 0 2 .9 2 2v5.2c0 1.1-.9 2-2 2H3.8"
    "c-1.1 0-2-.9-2-2V5.4c0-1.1.9-2 2-2z";

void BM_ScaleSvgPathData(benchmark::State& state) {
    const wxString path(kPath);
    for (auto _ : state) benchmark::DoNotOptimize(ScaleSvgPathData(path, 10));
    // Throughput counts the path's characters once per call.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(path.length()));
}
BENCHMARK(BM_ScaleSvgPathData);

void BM_ConvertToIconSvg(benchmark::State& state) {
    wxString text = "<svg viewBox='0 0 16 16' fill='currentColor'>";
    for (int i = 0; i < 20; ++i) text += wxString("<path fill-rule='evenodd' d='") + kPath + "'/>";
    text += "<g transform='translate(1,2)'><circle cx='8' cy='8' r='3'/></g></svg>";
    for (auto _ : state) {
        // ConvertToIconSvg works on the document it is given, so each iteration parses a fresh one
        // from the text, and the timing includes that XML parsing.
        wxStringInputStream input(text);
        wxXmlDocument doc(input);
        ConvertToIconSvg(doc, 10);
        benchmark::DoNotOptimize(doc.GetRoot());
    }
}
BENCHMARK(BM_ConvertToIconSvg);

}  // namespace

// Cost of the toolkit's string-to-number conversions every document reader leans on.
#include <benchmark/benchmark.h>
#include <wx/string.h>

static void BM_ParseNumber(benchmark::State& state) {
    wxString text("123.456");
    for (auto _ : state) {
        double value = 0;
        text.ToCDouble(&value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseNumber);

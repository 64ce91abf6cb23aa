// Fuzz target for fill resolution, boolean operations and graph-to-path conversion: random
// rings and polylines (small integers, grid values and raw doubles) go through every fill rule
// and every operation; results must be balanced where the operations promise it.
// fuzz-libs: quillora_geometry

#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"

#include "FuzzInput.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

using FuzzedDataProvider = fuzzsupport::FuzzInput;

// Picks one coordinate family by mode: 0 gives integers -8..8, so shared points and overlapping
// edges are common; 1 gives a grid in 1/512 steps within ±8 (1024 gives 2.0); 2 gives thousandths
// within ±1000; 3 gives any double; any other mode gives one of the special values.
double Coordinate(FuzzedDataProvider& fdp, int mode)
{
    switch (mode) {
    case 0:
        return fdp.ConsumeIntegralInRange<int>(-8, 8);
    case 1:
        return fdp.ConsumeIntegralInRange<int>(-4096, 4096) / 512.0;
    case 2:
        return fdp.ConsumeIntegralInRange<int>(-1000000, 1000000) / 1000.0;
    case 3:
        return fdp.ConsumeFloatingPoint<double>();
    default: {
        // What broken input brings: NaN, infinities, huge and tiny numbers among ordinary ones.
        static const double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(), 1e300, -1e300,
                                          std::numeric_limits<double>::denorm_min(), 0.0, 1.0};
        // The range 0..7 covers all eight entries of kSpecial.
        return kSpecial[fdp.ConsumeIntegralInRange<int>(0, 7)];
    }
    }
}

// Adds one to four parts, fewer if the input runs out, all using one coordinate mode. Each part's
// points are appended after the graph's existing points, so base offsets that part's edge indices.
void BuildGraph(FuzzedDataProvider& fdp, PolygonGraph& g, int pathId)
{
    bool origins = fdp.ConsumeBool();
    if (origins)
        g.SetOrigins(true);
    int mode = fdp.ConsumeIntegralInRange<int>(0, 4);
    int parts = fdp.ConsumeIntegralInRange<int>(1, 4);
    for (int r = 0; r < parts && fdp.remaining_bytes() > 0; r++) {
        // Values 1..7 make a ring and 0 makes an open polyline, so about seven parts in eight are
        // closed.
        bool closed = fdp.ConsumeIntegralInRange<int>(0, 7) != 0;
        int n = fdp.ConsumeIntegralInRange<int>(0, 24);
        int base = g.PointCount();
        for (int i = 0; i < n; i++) {
            double x = Coordinate(fdp, mode);
            double y = Coordinate(fdp, mode);
            g.AddPoint(x, y);
        }
        int count = g.PointCount() - base;
        // A ring of count points gets count edges, the last wrapping to base through the modulo; a
        // polyline gets count-1. With count 3, closed gives 0-1, 1-2, 2-0 and open gives 0-1, 1-2.
        // With count 0 the loop body never runs, so the modulo by zero is never reached.
        for (int i = 0; i + (closed ? 0 : 1) < count; i++) {
            int e = g.AddEdge(base + i, base + (i + 1) % count);
            // An edge that AddEdge refuses comes back negative and gets no origin record.
            if (e >= 0 && origins) {
                g.Origin(e).pathId = pathId;
                g.Origin(e).pieceId = i;
                g.Origin(e).tStart = 0;
                g.Origin(e).tEnd = 1;
            }
        }
    }
}

// Printing the line before aborting makes a crash report show which check failed; the Check macro
// supplies __LINE__.
void CheckAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}

#define Check(condition) CheckAt(condition, __LINE__)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    // Rules, op and invert are read first, then both graphs; changing this order changes what
    // every saved input builds.
    int ruleA = fdp.ConsumeIntegralInRange<int>(0, 3);
    int ruleB = fdp.ConsumeIntegralInRange<int>(0, 3);
    int op = fdp.ConsumeIntegralInRange<int>(0, 6);
    bool invert = fdp.ConsumeBool();
    PolygonGraph ga, gb;
    BuildGraph(fdp, ga, 0);
    BuildGraph(fdp, gb, 1);

    // Cut and slice also take unresolved operands.
    if (op >= 4) {
        PolygonGraph raw;
        // Ops 4..6 run here on the built graphs directly, before any fill resolution.
        int code = raw.Boolean(&ga, &gb, op, fdp.ConsumeIntegralInRange<int>(-1, 1));
        // Any code other than these three aborts, and a successful result must be balanced.
        Check(code == GeometryOk || code == GeometryBadInput || code == GeometryUnbalanced);
        if (code == GeometryOk)
            Check(raw.IsBalanced());
    }

    if (std::getenv("FUZZ_DUMP")) {
        // Replays print the operands as C++ ring literals.
        for (PolygonGraph* g : {&ga, &gb}) {
            std::fprintf(stderr, "graph:\n");
            for (int e = 0; e < g->EdgeCount(); e++) {
                const GraphPoint& a = g->Point(g->Edge(e).start);
                const GraphPoint& b = g->Point(g->Edge(e).end);
                // %.17g prints enough digits for each double to read back exactly.
                std::fprintf(stderr, "  {%.17g, %.17g, %.17g, %.17g},\n", a.x, a.y, b.x, b.y);
            }
        }
        std::fprintf(stderr, "rules %d %d op %d invert %d\n", ruleA, ruleB, op, invert);
    }

    PolygonGraph ra, rb;
    int codeA = ra.ResolveFill(&ga, ruleA, invert);
    int codeB = rb.ResolveFill(&gb, ruleB, invert);
    Check(codeA == GeometryOk || codeA == GeometryBadInput);
    Check(codeB == GeometryOk || codeB == GeometryBadInput);
    // Results of FillKeepAll are exempt from the balance check; every other rule must leave a
    // balanced graph when it succeeds.
    if (codeA == GeometryOk && ruleA != FillKeepAll)
        Check(ra.IsBalanced());
    if (codeB == GeometryOk && ruleB != FillKeepAll)
        Check(rb.IsBalanced());

    PolygonGraph res;
    // Either operand may have failed with GeometryBadInput and is still combined here.
    int code = res.Boolean(&ra, &rb, op, 0);
    Check(code == GeometryOk || code == GeometryBadInput || code == GeometryUnbalanced);
    if (code == GeometryOk)
        Check(res.IsBalanced());

    // Back to a path and through the graph once more.
    VectorPath path;
    res.ToPath(&path);
    // Flattening turns the result into a polyline before it is fed back in with path id -1; only
    // the resolve code is checked, not balance.
    path.Flatten(0.5);
    PolygonGraph again, resolved;
    path.AddToGraph(&again, -1, false, true, false);
    int codeAgain = resolved.ResolveFill(&again, FillNonZero, false);
    Check(codeAgain == GeometryOk || codeAgain == GeometryBadInput);
    return 0;
}

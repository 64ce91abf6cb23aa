// Simplification of a path's polyline into moves, lines and cubic Bezier pieces.

#include "geometry/VectorPath.h"

#include <2geom/affine.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The most points one fitted piece spans. Every widening of a piece fits all its points again, so
// without a bound a long run that keeps fitting (a nearly straight stretch of many points) costs
// more than its length; with it, the work of a run grows with its length. A longer stretch
// becomes several pieces, each within the threshold.
constexpr int kMaxPiecePoints = 1024;

// The fitted cubic of a range: from its first point q0 with control points q0 + start/3 and
// p - end/3 to p. Zero tangents mean a straight piece.
struct FitResult {
    Geom::Point p{0, 0}, start{0, 0}, end{0, 0};
};

// A range of points with its parameters and chord lengths (l[0] = 0), length L.
struct FitRangeData {
    const Geom::Point* q;
    double* t;
    const double* l;
    int n;
    double length;
};

// Two doubles handled lane by lane with the same operations as one: the compiler makes packed
// instructions of them, whose results are those of the scalar code. The fitting loops below work
// out the terms of two points at once this way and add them up in point order, as one at a time.
typedef double DoublePair __attribute__((vector_size(16)));

// The point at t of the cubic q0, c1, c2, qn; T is a double or a DoublePair.
template <typename T>
[[gnu::always_inline]] inline void BezierPoint(T t, Geom::Point q0, Geom::Point c1, Geom::Point c2, Geom::Point qn,
                                               T& x, T& y)
{
    const T s = 1.0 - t;
    const T b0 = s * s * s, b1 = 3.0 * t * s * s, b2 = 3.0 * t * t * s, b3 = t * t * t;
    x = b0 * q0.x() + b1 * c1.x() + b2 * c2.x() + b3 * qn.x();
    y = b0 * q0.y() + b1 * c1.y() + b2 * c2.y() + b3 * qn.y();
}

[[gnu::always_inline]] inline Geom::Point Bezier(const FitRangeData& r, Geom::Point c1, Geom::Point c2, double t)
{
    double x, y;
    BezierPoint(t, r.q[0], c1, c2, r.q[r.n - 1], x, y);
    return Geom::Point(x, y);
}

// The terms point i adds to the sums of the least-squares system: the weights a, b of c1 and c2
// and what is left of the point beyond the end points' share.
template <typename T>
[[gnu::always_inline]] inline void SystemTerms(T t, T qx, T qy, Geom::Point q0, Geom::Point qn, T& a, T& b, T& restX,
                                               T& restY)
{
    const T s = 1.0 - t;
    a = 3.0 * t * s * s;
    b = 3.0 * t * t * s;
    const T sss = s * s * s, ttt = t * t * t;
    restX = qx - sss * q0.x() - ttt * qn.x();
    restY = qy - sss * q0.y() - ttt * qn.y();
}

bool SolveControlPoints(const FitRangeData& r, FitResult& fit)
{
    double a11 = 0, a12 = 0, a22 = 0;
    double r1x = 0, r1y = 0, r2x = 0, r2y = 0;
    const Geom::Point q0 = r.q[0], qn = r.q[r.n - 1];
    int i = 1;
    for (; i + 1 < r.n - 1; i += 2) {
        const DoublePair t = {r.t[i], r.t[i + 1]};
        const DoublePair qx = {r.q[i].x(), r.q[i + 1].x()}, qy = {r.q[i].y(), r.q[i + 1].y()};
        DoublePair a, b, restX, restY;
        SystemTerms(t, qx, qy, q0, qn, a, b, restX, restY);
        const DoublePair aa = a * a, ab = a * b, bb = b * b;
        const DoublePair arx = a * restX, ary = a * restY, brx = b * restX, bry = b * restY;
        for (int lane = 0; lane < 2; ++lane) {
            a11 += aa[lane];
            a12 += ab[lane];
            a22 += bb[lane];
            r1x += arx[lane];
            r1y += ary[lane];
            r2x += brx[lane];
            r2y += bry[lane];
        }
    }
    for (; i < r.n - 1; ++i) {
        double a, b, restX, restY;
        SystemTerms(r.t[i], r.q[i].x(), r.q[i].y(), q0, qn, a, b, restX, restY);
        a11 += a * a;
        a12 += a * b;
        a22 += b * b;
        r1x += a * restX;
        r1y += a * restY;
        r2x += b * restX;
        r2y += b * restY;
    }
    if (std::fabs(a11 * a22 - a12 * a12) < 0.000001) {
        fit.start = fit.end = Geom::Point(0, 0);
        return false;
    }
    const Geom::Affine inverse = Geom::Affine(a11, a12, a12, a22, 0, 0).inverse();
    const Geom::Point xs = Geom::Point(r1x, r2x) * inverse;
    const Geom::Point ys = Geom::Point(r1y, r2y) * inverse;
    const Geom::Point c1(xs.x(), ys.x()), c2(xs.y(), ys.y());
    fit.start = 3.0 * (c1 - q0);
    fit.end = 3.0 * (qn - c2);
    return true;
}

// The error measure of the fit; once the running sum shows it is not below limit (the terms are
// never negative, so it can only grow) the partial value is returned, as good as the whole for a
// comparison with limit.
double FitError(const FitRangeData& r, Geom::Point c1, Geom::Point c2, double limit)
{
    const Geom::Point q0 = r.q[0], qn = r.q[r.n - 1];
    if (r.n > 20) {
        double sum = 0;
        int i = 1;
        for (; i + 1 < r.n - 1; i += 2) {
            DoublePair x, y;
            BezierPoint(DoublePair{r.t[i], r.t[i + 1]}, q0, c1, c2, qn, x, y);
            const DoublePair dx = x - DoublePair{r.q[i].x(), r.q[i + 1].x()};
            const DoublePair dy = y - DoublePair{r.q[i].y(), r.q[i + 1].y()};
            const DoublePair delta = dx * dx + dy * dy;
            sum += delta[0];
            if (!(sum < limit)) return sum;
            sum += delta[1];
            if (!(sum < limit)) return sum;
        }
        for (; i < r.n - 1; ++i) {
            sum += Geom::L2sq(Bezier(r, c1, c2, r.t[i]) - r.q[i]);
            if (!(sum < limit)) return sum;
        }
        return sum;
    }
    double sum = 0, previous = 0;
    for (int i = 1; i < r.n - 1; ++i) {
        const double delta = Geom::L2sq(Bezier(r, c1, c2, r.t[i]) - r.q[i]);
        const double middle =
            Geom::L2sq(Bezier(r, c1, c2, (r.t[i - 1] + r.t[i]) / 2.0) - (r.q[i - 1] + r.q[i]) / 2.0);
        sum += 0.3333 * (middle + delta + previous) * r.l[i];
        previous = delta;
        if (!(sum / r.length < limit))
            return sum / r.length;
    }
    return sum / r.length;
}

// One Newton step of t towards the point of the cubic q0, c1, c2, qn nearest to q: the new t is
// t - numerator / denominator when |denominator| > 0.0000001, else t stays. T is a double or a
// DoublePair (two points at once); the operations and their order are the same for both.
template <typename T>
void NewtonStep(T qx, T qy, Geom::Point q0, Geom::Point c1, Geom::Point c2, Geom::Point qn, T t, T& numerator,
                T& denominator)
{
    T bx, by;
    BezierPoint(t, q0, c1, c2, qn, bx, by);
    const T s = 1.0 - t;
    const T ss = s * s, ts = t * s, tt = t * t;
    const T d1x = 3.0 * ((c1.x() - q0.x()) * ss + (2.0 * (c2.x() - c1.x())) * ts + (qn.x() - c2.x()) * tt);
    const T d1y = 3.0 * ((c1.y() - q0.y()) * ss + (2.0 * (c2.y() - c1.y())) * ts + (qn.y() - c2.y()) * tt);
    const T d2x = 6.0 * ((q0.x() - 2.0 * c1.x() + c2.x()) * s + (c1.x() - 2.0 * c2.x() + qn.x()) * t);
    const T d2y = 6.0 * ((q0.y() - 2.0 * c1.y() + c2.y()) * s + (c1.y() - 2.0 * c2.y() + qn.y()) * t);
    const T ex = bx - qx, ey = by - qy;
    denominator = 2.0 * ((d1x * d1x + d1y * d1y) + (ex * d2x + ey * d2y));
    numerator = 2.0 * (ex * d1x + ey * d1y);
}

// The Newton step on the parameters of points 1 .. n-2, each from its old value, two at a time.
void RefineParameters(const FitRangeData& r, Geom::Point c1, Geom::Point c2)
{
    const Geom::Point q0 = r.q[0], qn = r.q[r.n - 1];
    int i = 1;
    for (; i + 1 < r.n - 1; i += 2) {
        const DoublePair qx = {r.q[i].x(), r.q[i + 1].x()}, qy = {r.q[i].y(), r.q[i + 1].y()};
        const DoublePair t = {r.t[i], r.t[i + 1]};
        DoublePair numerator, denominator;
        NewtonStep(qx, qy, q0, c1, c2, qn, t, numerator, denominator);
        const DoublePair stepped = t - numerator / denominator;
        r.t[i] = std::fabs(denominator[0]) > 0.0000001 ? stepped[0] : t[0];
        r.t[i + 1] = std::fabs(denominator[1]) > 0.0000001 ? stepped[1] : t[1];
    }
    for (; i < r.n - 1; ++i) {
        double numerator, denominator;
        NewtonStep(r.q[i].x(), r.q[i].y(), q0, c1, c2, qn, r.t[i], numerator, denominator);
        if (std::fabs(denominator) > 0.0000001) r.t[i] = r.t[i] - numerator / denominator;
    }
}

// The first fit of a range, its error test and the Newton step on its parameters: false when the
// range is refused. error receives the first fit's error.
bool FitAndRefineParameters(const FitRangeData& r, double threshold, FitResult& fit, double& error)
{
    if (!SolveControlPoints(r, fit)) return false;
    const Geom::Point q0 = r.q[0], qn = r.q[r.n - 1];
    const Geom::Point c1 = q0 + fit.start / 3.0, c2 = qn - fit.end / 3.0;
    error = FitError(r, c1, c2, threshold * threshold);
    if (!(error < threshold * threshold)) return false;
    // Every step starts from the point's old parameter, so the steps go first and the parameters
    // are then kept from decreasing.
    RefineParameters(r, c1, c2);
    for (int i = 1; i < r.n - 1; ++i)
        if (r.t[i] < r.t[i - 1]) r.t[i] = r.t[i - 1];
    return true;
}

// The second fit of an accepted range over its refined parameters, kept unless its parameters fit
// the first curve worse; fit holds the first fit (of error) on entry.
void RefitAccepted(const FitRangeData& r, FitResult& fit, double error)
{
    const FitResult first = fit;
    if (!SolveControlPoints(r, fit)) {
        fit = first;
        return;
    }
    const Geom::Point c1 = r.q[0] + first.start / 3.0, c2 = r.q[r.n - 1] - first.end / 3.0;
    if (!(FitError(r, c1, c2, error + 0.00001) < error + 0.00001)) fit = first;
}

bool FitAndRefine(const FitRangeData& r, double threshold, FitResult& fit)
{
    double error = 0;
    if (!FitAndRefineParameters(r, threshold, fit, error)) return false;
    RefitAccepted(r, fit, error);
    return true;
}

// Emits the commands of one run of polyline points; the workspace keeps the points, chord
// lengths and parameters of the piece being grown between attempts.
class SimplifyRun {
public:
    SimplifyRun(VectorPath& path, double threshold) : m_path(path), m_threshold(threshold) {}

    void Run(int first, int count);

private:
    Geom::Point Q(int i) const
    {
        const PathPoint& point = m_path.points[static_cast<std::size_t>(m_first + i)];
        return Geom::Point(point.x, point.y);
    }
    bool TryFitRange(int start, int n, FitResult& fit);
    void FitRange(int n, FitResult& fit);
    void FinishAcceptedFit(FitResult& fit);

    VectorPath& m_path;
    double m_threshold;
    int m_first = 0;

    // Workspace of the current piece.
    std::vector<Geom::Point> m_q;
    std::vector<double> m_l, m_t;
    std::vector<double> m_sum;  // m_sum[k]: l_1 + ... + l_k
    double m_length = 0;
    int m_loaded = 0;
    int m_previous = 0;
    // Set when the last attempt was accepted by the least-squares fit, whose second fit is made
    // only if no later attempt replaces it (FinishAcceptedFit); m_error is its first fit's error.
    bool m_refitPending = false;
    double m_error = 0;

    // Parameters of FitRange, kept between pieces.
    std::vector<double> m_ft;
};

bool SimplifyRun::TryFitRange(int start, int n, FitResult& fit)
{
    if (static_cast<std::size_t>(n) >= m_q.size()) {
        const std::size_t capacity = 2 * static_cast<std::size_t>(n) + 1;
        m_q.resize(capacity);
        m_l.resize(capacity);
        m_t.resize(capacity);
        m_sum.resize(capacity);
    }
    for (; m_loaded < n; ++m_loaded) {
        m_q[m_loaded] = Q(start + m_loaded);
        m_l[m_loaded] = m_loaded == 0 ? 0.0 : std::hypot(m_q[m_loaded].x() - m_q[m_loaded - 1].x(),
                                                         m_q[m_loaded].y() - m_q[m_loaded - 1].y());
        m_sum[m_loaded] = m_loaded == 0 ? 0.0 : m_sum[m_loaded - 1] + m_l[m_loaded];
    }
    // The running sums are added in the same order whatever the range, so they are kept.
    const double length = m_sum[n - 1];
    const int kept = n < m_previous ? 0 : m_previous;
    int k = 0;
    for (; k + 1 < kept; k += 2) {
        const DoublePair rescaled = DoublePair{m_t[k], m_t[k + 1]} * m_length / length;
        m_t[k] = rescaled[0];
        m_t[k + 1] = rescaled[1];
    }
    for (; k < kept; ++k) m_t[k] = m_t[k] * m_length / length;
    for (; k + 1 < n; k += 2) {
        const DoublePair fresh = DoublePair{m_sum[k], m_sum[k + 1]} / length;
        m_t[k] = fresh[0];
        m_t[k + 1] = fresh[1];
    }
    for (; k < n; ++k) m_t[k] = m_sum[k] / length;
    m_previous = n;
    m_length = length;
    m_refitPending = false;

    fit = FitResult{m_q[n - 1], Geom::Point(0, 0), Geom::Point(0, 0)};
    if (n <= 2) return true;
    if (length < 0.0001) return true;
    if (n == 3) {
        fit.start = m_q[1] - m_q[0];
        fit.end = m_q[2] - m_q[1];
        return true;
    }
    const FitRangeData range{m_q.data(), m_t.data(), m_l.data(), n, length};
    m_refitPending = FitAndRefineParameters(range, m_threshold, fit, m_error);
    return m_refitPending;
}

// An accepted attempt's second fit only matters for the fit the piece ends with: a later accepted
// attempt replaces the fit, and after a refusal the piece is fitted afresh. So it is made here,
// for the last attempt, whose refined parameters no later attempt has touched.
void SimplifyRun::FinishAcceptedFit(FitResult& fit)
{
    if (!m_refitPending) return;
    m_refitPending = false;
    const FitRangeData range{m_q.data(), m_t.data(), m_l.data(), m_previous, m_length};
    RefitAccepted(range, fit, m_error);
}

// The piece's first n points are loaded: a refused attempt on more points came before. Their
// chord lengths and running sums are those a fit from scratch would add up, in the same order.
void SimplifyRun::FitRange(int n, FitResult& fit)
{
    if (n == 2) return;
    const Geom::Point* q = m_q.data();
    fit = FitResult{q[n - 1], Geom::Point(0, 0), Geom::Point(0, 0)};
    if (n == 3) {
        fit.start = q[1] - q[0];
        fit.end = q[2] - q[1];
        return;
    }
    const double length = m_sum[n - 1];
    if (length < 0.00001) return;
    m_ft.resize(std::max(m_ft.size(), static_cast<std::size_t>(n)));
    double* t = m_ft.data();
    for (int k = 0; k < n; ++k) t[k] = m_sum[k] / length;
    const FitRangeData range{q, t, m_l.data(), n, length};
    FitAndRefine(range, m_threshold, fit);
}

void SimplifyRun::Run(int first, int count)
{
    if (count < 2) return;
    m_first = first;
    m_path.MoveTo(Q(0));
    int cur = 0;
    while (cur < count - 1) {
        int m = 2;
        FitResult fit;
        m_loaded = 0;
        m_previous = 0;
        m_refitPending = false;
        // After a refusal the piece keeps the fit of its accepted range made afresh; a later
        // acceptance replaces that fit, so it is only made once the search has ended on a refusal.
        // The piece widens by steps that double while its fits are accepted, then the last step is
        // halved down to one point: the attempts of a piece number about twice the logarithm of
        // its length, so a short piece costs little and a long one a few fits of its points.
        const int room = std::min(count - cur, kMaxPiecePoints);
        bool refused = false;
        int step = 1;
        while (m < room) {
            const int n = std::min(m + step, room);
            if (!TryFitRange(cur, n, fit)) {
                refused = true;
                break;
            }
            m = n;
            step *= 2;
        }
        if (refused) {
            int high = std::min(m + step, room);  // refused
            while (high - m > 1) {
                const int middle = m + (high - m) / 2;
                if (TryFitRange(cur, middle, fit)) {
                    m = middle;
                    refused = false;
                } else {
                    high = middle;
                    refused = true;
                }
            }
        }
        if (refused)
            FitRange(m, fit);
        else
            FinishAcceptedFit(fit);
        const int end = cur + m - 1;
        if (m > 2)
            m_path.CubicTo(Q(end), fit.start, fit.end);
        else
            m_path.LineTo(Q(end));
        cur = end;
    }
    const Geom::Point last = Q(count - 1), first0 = Q(0);
    if (std::fabs(last.x() - first0.x()) < 0.00001 && std::fabs(last.y() - first0.y()) < 0.00001) m_path.Close();
}

}  // namespace

void VectorPath::Simplify(double threshold)
{
    if (points.size() < 2) return;
    Reset();
    SimplifyRun run(*this, threshold);
    const int total = static_cast<int>(points.size());
    int first = 0;
    for (int i = 1; i <= total; ++i) {
        if (i == total || points[static_cast<std::size_t>(i)].moveFlag == 1) {
            run.Run(first, i - first);
            first = i;
        }
    }
}

/*
 * Evaluates B-spline curves with weighted control points: position, derivatives, arc length and
 * the parameter at a given arc length. Control points and knots are added first; precompute then
 * builds the derivative control points, span lengths and total length that firstD, lengthIn and
 * arcLenParam2 read. The evaluate path sums the recursive basis over all control points, while
 * evaluate2 and the derivatives find one span and use just the degree + 1 functions that count
 * there. Basis values, binomials and quadrature rules live in statics shared by all curves, so a
 * returned basis table lasts only until the next call.
 */
#include "Source/Engine/NURBSCurve.h"

#include <algorithm>
#include <cmath>

#include "Source/Mathlib/fastmath.h"

NURBSCurve::Stats NURBSCurve::m_stats;

namespace {

constexpr float kPi = 3.14159265358979f;

// Integrand of the arc length: the speed at u with the span held fixed. The quadrature samples
// both ends of the interval, and a fresh span search at the right end would step into the next
// span.
struct OpLengthFcn {
    const NURBSCurve* curve;
    int span;
    float operator()(float u) const { return curve->firstDn(u, span).length(); }
};

// The shared Clenshaw-Curtis table: per rule, its interval count, nodes and weights.
struct CCRule {
    int intervals = 0;
    std::vector<float> nodes;
    std::vector<float> weights;
};
std::vector<CCRule> g_rules;
// The sample count g_rules was built for; -1 before the first build.
int g_rulesFor = -1;

// Binomial coefficients up to the degree asked for, shared.
float binomial(int n, int k)
{
    // Pascal's triangle. A resize clears the table, so growth refills every row; entries past the
    // diagonal are not filled, hence the test j < i. Row 4, column 2 is 3 + 3 = 6.
    static Array2D<float> table;
    if (table.rows() <= n) {
        const int size = std::max(n + 1, 8);
        table.SetSize(size, size);
        for (int i = 0; i < size; ++i) {
            table(i, 0) = 1.0f;
            for (int j = 1; j <= i; ++j) table(i, j) = table(i - 1, j - 1) + (j < i ? table(i - 1, j) : 0.0f);
        }
    }
    return table(n, k);
}

// Drops the weight without dividing by it.
vector3 xyz(const vector4& v) { return vector3(v.x, v.y, v.z); }

}  // namespace

// Rules double from 2 intervals while their N + 1 nodes fit in n: n = 100 gives 2, 4, 8, 16, 32
// and 64. An n below 3 still gets the 2-interval rule, so the table isn't left empty after a
// build.
void Integrate::intccini(int n)
{
    if (n == g_rulesFor) return;
    g_rulesFor = n;
    g_rules.clear();
    for (int N = 2; N + 1 <= std::max(n, 3); N *= 2) {
        CCRule rule;
        rule.intervals = N;
        rule.nodes.resize(size_t(N) + 1);
        rule.weights.resize(size_t(N) + 1);
        for (int k = 0; k <= N; ++k) {
            // Nodes run from +1 at k = 0 down to -1 at k = N.
            rule.nodes[size_t(k)] = fmCos(float(k) * kPi / float(N));
            // w_k = c_k / N (1 - sum_j b_j / (4 j^2 - 1) cos(2 j k pi / N)).
            double sum = 0.0;
            for (int j = 1; j <= N / 2; ++j) {
                const double b = j == N / 2 ? 1.0 : 2.0;
                // 2N steps of pi / N are one full turn, so the remainder leaves the cosine
                // unchanged and keeps its argument below 2 pi.
                const int m = (2 * j * k) % (2 * N);
                sum += b / double(4 * j * j - 1) * double(fmCos(float(m) * kPi / float(N)));
            }
            // End nodes count once, inner ones twice. For N = 2 the sums are 1/3, -1/3, 1/3, which
            // gives the weights 1/3, 4/3, 1/3, Simpson's rule.
            const double c = (k == 0 || k == N) ? 1.0 : 2.0;
            rule.weights[size_t(k)] = float(c / double(N) * (1.0 - sum));
        }
        g_rules.push_back(std::move(rule));
    }
}

int Integrate::ruleCount() { return int(g_rules.size()); }
int Integrate::ruleIntervals(int rule) { return g_rules[size_t(rule)].intervals; }
float Integrate::ruleWeight(int rule, int k) { return g_rules[size_t(rule)].weights[size_t(k)]; }
float Integrate::ruleNode(int rule, int k) { return g_rules[size_t(rule)].nodes[size_t(k)]; }

float BasisFunction(int i, int p, float u, const std::vector<float>& knots)
{
    const int last = int(knots.size()) - 1;
    // The function spans knots i to i + p + 1; one that would reach past the vector counts as 0
    // instead of being read.
    if (i < 0 || i + p + 1 > last) return 0.0f;
    // Intervals are half open, so at the last knot every function is 0. Callers that need the end
    // point must treat it separately, as evaluate does.
    if (p == 0) return (knots[size_t(i)] <= u && u < knots[size_t(i) + 1]) ? 1.0f : 0.0f;
    float value = 0.0f;
    const float d1 = knots[size_t(i + p)] - knots[size_t(i)];
    if (d1 != 0.0f) value += (u - knots[size_t(i)]) / d1 * BasisFunction(i, p - 1, u, knots);
    const float d2 = knots[size_t(i + p + 1)] - knots[size_t(i + 1)];
    if (d2 != 0.0f) value += (knots[size_t(i + p + 1)] - u) / d2 * BasisFunction(i + 1, p - 1, u, knots);
    return value;
}

float RationalBasisFunction(int i, int p, int count, float u, const std::vector<float>& knots)
{
    float sum = 0.0f;
    for (int j = 0; j < count; ++j) sum += BasisFunction(j, p, u, knots);
    if (sum == 0.0f) return 0.0f;
    return BasisFunction(i, p, u, knots) / sum;
}

// Raises the degree in place: after round j, N[0..j] holds the functions of degree j. With p = 1,
// knots 0, 0, 1, 1, span 1 and u = 0.25, left[1] is 0.25 and right[1] is 0.75, giving N = {0.75,
// 0.25}. Knots span + 1 - p to span + p must exist.
const std::vector<float>& nurbsBasisFuns(int p, int span, float u, const std::vector<float>& knots)
{
    static std::vector<float> N, left, right;
    N.assign(size_t(p) + 1, 0.0f);
    left.assign(size_t(p) + 1, 0.0f);
    right.assign(size_t(p) + 1, 0.0f);
    N[0] = 1.0f;
    for (int j = 1; j <= p; ++j) {
        left[size_t(j)] = u - knots[size_t(span + 1 - j)];
        right[size_t(j)] = knots[size_t(span + j)] - u;
        float saved = 0.0f;
        for (int r = 0; r < j; ++r) {
            const float denom = right[size_t(r) + 1] + left[size_t(j - r)];
            const float temp = denom != 0.0f ? N[size_t(r)] / denom : 0.0f;
            N[size_t(r)] = saved + right[size_t(r) + 1] * temp;
            // The part of this term that belongs to the next function; it must be taken before N[r
            // + 1] is overwritten in the next turn.
            saved = left[size_t(j - r)] * temp;
        }
        N[size_t(j)] = saved;
    }
    return N;
}

void NURBSCurve::addKnot(float k)
{
    m_knots.push_back(k);
    // The ends are the smallest and largest knot seen, whatever the order of adding; isValid is
    // what checks the order.
    m_firstKnot = std::min(m_firstKnot, k);
    m_lastKnot = std::max(m_lastKnot, k);
}

bool NURBSCurve::isValid() const
{
    const int n = int(m_cvs.size());
    if (n < 1 || m_degree < 0 || n <= m_degree) return false;
    if (m_knots.size() != size_t(n + m_degree + 1)) return false;
    for (size_t i = 1; i < m_knots.size(); ++i) {
        // Negated so that a knot that is not a number fails too.
        if (!(m_knots[i] >= m_knots[i - 1])) return false;
    }
    // The curve proper runs from knot[degree] to knot[n]. A cubic with 4 control points has 8
    // knots and needs knot[4] > knot[3].
    return m_knots[size_t(n)] > m_knots[size_t(m_degree)];
}

// Derivative point i - 1 is p (P[i] - P[i-1]) / (knot[i+p] - knot[i]). For degree 1, knots 0, 0,
// 2, 2 and x going from 0 to 4, it is 1 / 2 * 4 = 2. These points must come before the span
// lengths, whose integrand reads them.
void NURBSCurve::precompute()
{
    m_derivCvs.clear();
    const int p = m_degree;
    for (size_t i = 1; i < m_cvs.size(); ++i) {
        if (i + size_t(std::max(p, 0)) >= m_knots.size()) break;
        const float d = m_knots[i + size_t(p)] - m_knots[i];
        // A zero-width difference adds a zero point rather than none, which keeps the indices
        // aligned for firstD.
        const float scale = d != 0.0f ? float(p) / d : 0.0f;
        m_derivCvs.push_back(scale * (m_cvs[i] - m_cvs[i - 1]));
    }
    m_spanLengths.clear();
    if (!isValid()) {
        m_totalLength = 0.0f;
        return;
    }
    std::vector<float> spans(m_knots.size(), 0.0f);
    for (int i = m_degree; i < int(m_cvs.size()); ++i) {
        if (!(m_knots[size_t(i) + 1] > m_knots[size_t(i)])) continue;
        OpLengthFcn f{this, i};
        spans[size_t(i)] = Integrate::intcc(f, m_knots[size_t(i)], m_knots[size_t(i) + 1], 0.001f, 100);
    }
    // Stored before the total is taken, so that length, called with the same tolerance and sample
    // count, just adds these up.
    m_spanLengths = std::move(spans);
    m_totalLength = length(0.001f, 100);
}

vector3 NURBSCurve::directPoint(float v) const
{
    const int count = int(m_cvs.size());
    float sum = 0.0f;
    vector3 point;
    for (int i = 0; i < count; ++i) {
        const float N = BasisFunction(i, m_degree, v, m_knots);
        sum += N;
        point += N * xyz(m_cvs[size_t(i)]);
    }
    // No basis function reaches v, as at or beyond the ends of the knots; the origin is returned
    // instead of dividing by 0.
    if (sum == 0.0f) return vector3::zero;
    return point / sum;
}

// The tangent is a difference of two points 0.01 apart in the parameter, then normalised;
// evaluate2 gives the analytic derivative instead. Outside the knots the position is held at the
// first or last control point.
bool NURBSCurve::evaluate(float u, vector3* pos, vector3* tangent) const
{
    ++m_stats.evaluations;
    if (m_cvs.empty()) return false;
    if (m_cvs.size() == 1) {
        if (pos) *pos = xyz(m_cvs[0]);
        return true;
    }
    vector3 p, t;
    if (u < m_firstKnot) {
        p = xyz(m_cvs.front());
        t = directPoint(m_firstKnot + 0.01f) - p;
    } else if (u >= m_lastKnot) {
        p = xyz(m_cvs.back());
        t = p - directPoint(m_lastKnot - 0.01f);
    } else {
        p = directPoint(u);
        // Forward difference, except within 0.01 of the end, where the forward point would have no
        // basis functions. With a last knot of 1, u = 0.995 is compared with 0.985.
        t = u + 0.01f < m_lastKnot ? directPoint(u + 0.01f) - p : p - directPoint(u - 0.01f);
    }
    // Coinciding points, or a difference that is not a number, fall to +z, so the result still has
    // unit length.
    if (t.lengthSquared() > 0.0f) {
        t.normalize();
    } else {
        t = vector3(0.0f, 0.0f, 1.0f);
    }
    if (pos) *pos = p;
    if (tangent) *tangent = t;
    return true;
}

int NURBSCurve::findSpan(float u) const
{
    const int n = int(m_cvs.size());
    const int p = m_degree;
    // The end belongs to no half-open span, so it and everything past it take the last one.
    if (u >= m_knots[size_t(n)]) return n - 1;
    // Not a number (a path whose length overflowed asks for one) compares false everywhere: it
    // takes the first span, as the search below would stop on a span before it and read control
    // points before the first.
    if (!(u > m_knots[size_t(p)])) return p;
    // Bisection for knot[mid] <= u < knot[mid + 1]. With p = 2, n = 5, knots 0, 0, 0, 1, 2, 3, 3,
    // 3 and u = 2.5, mid is 3, then 4, where 2 <= 2.5 < 3. It relies on sorted knots.
    int low = p;
    int high = n;
    int mid = (low + high) / 2;
    while (u < m_knots[size_t(mid)] || u >= m_knots[size_t(mid) + 1]) {
        if (u < m_knots[size_t(mid)]) {
            high = mid;
        } else {
            low = mid;
        }
        mid = (low + high) / 2;
    }
    return mid;
}

void NURBSCurve::basisFuns(float u, int span, std::vector<float>& N) const
{
    // A copy, so the caller's table survives later basis calls.
    N = nurbsBasisFuns(m_degree, span, u, m_knots);
}

// Fills ders(k, j) with the k-th derivative of the j-th function of the span. In ndu the diagonal
// and above hold basis values by degree, and below it lie the knot differences that produced them,
// so both can be reused.
void NURBSCurve::dersBasisFuns(int n, float u, int span, Array2D<float>& ders) const
{
    const int p = m_degree;
    Array2D<float> ndu;
    ndu.SetSize(p + 1, p + 1);
    std::vector<float> left(size_t(p) + 1), right(size_t(p) + 1);
    ndu(0, 0) = 1.0f;
    for (int j = 1; j <= p; ++j) {
        left[size_t(j)] = u - m_knots[size_t(span + 1 - j)];
        right[size_t(j)] = m_knots[size_t(span + j)] - u;
        float saved = 0.0f;
        for (int r = 0; r < j; ++r) {
            ndu(j, r) = right[size_t(r) + 1] + left[size_t(j - r)];
            const float temp = ndu(j, r) != 0.0f ? ndu(r, j - 1) / ndu(j, r) : 0.0f;
            ndu(r, j) = saved + right[size_t(r) + 1] * temp;
            saved = left[size_t(j - r)] * temp;
        }
        ndu(j, j) = saved;
    }
    ders.SetSize(n + 1, p + 1);
    for (int k = 0; k <= n; ++k) {
        for (int j = 0; j <= p; ++j) ders(k, j) = 0.0f;
    }
    for (int j = 0; j <= p; ++j) ders(0, j) = ndu(j, p);
    Array2D<float> a;
    a.SetSize(2, p + 1);
    for (int r = 0; r <= p; ++r) {
        // Coefficients of order k need only those of order k - 1, so two rows of a swap roles.
        int s1 = 0, s2 = 1;
        a(0, 0) = 1.0f;
        for (int k = 1; k <= n && k <= p; ++k) {
            float d = 0.0f;
            const int rk = r - k, pk = p - k;
            if (r >= k) {
                a(s2, 0) = ndu(pk + 1, rk) != 0.0f ? a(s1, 0) / ndu(pk + 1, rk) : 0.0f;
                d = a(s2, 0) * ndu(rk, pk);
            }
            // j1 and j2 keep the sum on entries that exist in ndu near the first and last
            // functions.
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a(s2, j) = ndu(pk + 1, rk + j) != 0.0f ? (a(s1, j) - a(s1, j - 1)) / ndu(pk + 1, rk + j) : 0.0f;
                d += a(s2, j) * ndu(rk + j, pk);
            }
            if (r <= pk) {
                a(s2, k) = ndu(pk + 1, r) != 0.0f ? -a(s1, k - 1) / ndu(pk + 1, r) : 0.0f;
                d += a(s2, k) * ndu(r, pk);
            }
            ders(k, r) = d;
            std::swap(s1, s2);
        }
    }
    // Applies the p (p - 1) ... factor left out above: for degree 3 the orders 1, 2 and 3 are
    // multiplied by 3, 6 and 6.
    float factor = float(p);
    for (int k = 1; k <= n; ++k) {
        for (int j = 0; j <= p; ++j) ders(k, j) *= factor;
        factor *= float(p - k);
    }
}

bool NURBSCurve::evaluate2(float u, vector3* pos, vector3* tangent) const
{
    ++m_stats.evaluations;
    if (m_cvs.empty() || m_knots.size() < m_cvs.size() + size_t(std::max(m_degree, 0)) + 1) return false;
    if (pos) {
        const int span = findSpan(u);
        const std::vector<float>& N = nurbsBasisFuns(m_degree, span, u, m_knots);
        vector3 p;
        for (int j = 0; j <= m_degree; ++j) p += N[size_t(j)] * xyz(m_cvs[size_t(span - m_degree + j)]);
        *pos = p;
    }
    if (tangent) derive3D(u, 1, *tangent);
    return true;
}

void NURBSCurve::deriveAtH(float u, int d, std::vector<vector4>& CKw) const
{
    CKw.assign(size_t(d) + 1, vector4());
    const int span = findSpan(u);
    // Orders above the degree keep the zeros assigned above, since each piece is a polynomial of
    // that degree.
    const int du = std::min(d, m_degree);
    Array2D<float> ders;
    dersBasisFuns(du, u, span, ders);
    for (int k = 0; k <= du; ++k) {
        vector4 sum;
        for (int j = 0; j <= m_degree; ++j) sum += ders(k, j) * m_cvs[size_t(span - m_degree + j)];
        CKw[size_t(k)] = sum;
    }
}

void NURBSCurve::deriveAt(float u, int d, std::vector<vector3>& CK) const
{
    std::vector<vector4> CKw;
    deriveAtH(u, d, CKw);
    CK.assign(size_t(d) + 1, vector3());
    const float w0 = CKw[0].w;
    if (w0 == 0.0f) return;
    for (int k = 0; k <= d; ++k) {
        vector3 v = xyz(CKw[size_t(k)]);
        // Quotient rule solved for order k, so the lower orders must already be in CK. For k = 1
        // it is (A' - w' C) / w, where A is the weighted curve's xyz.
        for (int i = 1; i <= k; ++i) v -= binomial(k, i) * CKw[size_t(i)].w * CK[size_t(k - i)];
        CK[size_t(k)] = v / w0;
    }
}

void NURBSCurve::derive3D(float u, int d, vector3& out) const
{
    ++m_stats.derivations;
    if (m_cvs.empty() || d < 0) {
        out = vector3::zero;
        return;
    }
    if (d == 1) {
        // The first derivative from the derivative curve, as the arc length integrates it.
        out = firstDn(u, findSpan(u));
        return;
    }
    std::vector<vector3> CK;
    // Order 0 also comes here and is divided by the weight, so it can differ from the position
    // evaluate returns.
    deriveAt(u, d, CK);
    out = CK[size_t(d)];
}

vector4 NURBSCurve::hpointAt(float u, int span) const
{
    const std::vector<float>& N = nurbsBasisFuns(m_degree, span, u, m_knots);
    vector4 sum;
    for (int j = 0; j <= m_degree; ++j) sum += N[size_t(j)] * m_cvs[size_t(span - m_degree + j)];
    return sum;
}

// Uses degree p - 1 with the same span and knots: at degree 3, span 3 blends derivative points 0,
// 1 and 2.
vector4 NURBSCurve::firstD(float u, int span) const
{
    const int p = m_degree;
    if (p < 1) return vector4();
    const std::vector<float>& N = nurbsBasisFuns(p - 1, span, u, m_knots);
    vector4 sum;
    for (int j = 0; j < p; ++j) {
        const int q = span - p + j;
        // Points precompute has not built count as zero, so without it the derivative is zero.
        if (q >= 0 && size_t(q) < m_derivCvs.size()) sum += N[size_t(j)] * m_derivCvs[size_t(q)];
    }
    return sum;
}

vector3 NURBSCurve::firstDn(float u, int span) const
{
    // Each call finishes its sum before returning, so sharing one basis table between them does no
    // harm.
    const vector4 c = hpointAt(u, span);
    const vector4 d = firstD(u, span);
    if (c.w == 0.0f) return vector3::zero;
    // With all weights 1, d.w is 0 and this is just the xyz of d.
    return (xyz(d) - d.w * (xyz(c) / c.w)) / c.w;
}

float NURBSCurve::length(float tol, int n) const
{
    return lengthIn(m_firstKnot, m_lastKnot, tol, n);
}

// Integrates span by span, because the speed may change abruptly at a knot. The tolerance applies
// to each span, not to the total.
float NURBSCurve::lengthIn(float a, float b, float tol, int n) const
{
    ++m_stats.integrations;
    if (!isValid() || !(b > a)) return 0.0f;
    float total = 0.0f;
    const int count = int(m_cvs.size());
    for (int i = m_degree; i < count; ++i) {
        const float lo = std::max(m_knots[size_t(i)], a);
        const float hi = std::min(m_knots[size_t(i) + 1], b);
        if (!(m_knots[size_t(i) + 1] > m_knots[size_t(i)]) || !(hi > lo)) continue;
        const bool whole = lo == m_knots[size_t(i)] && hi == m_knots[size_t(i) + 1];
        if (whole && tol == 0.001f && n == 100 && size_t(i) < m_spanLengths.size()) {
            // The same integral precompute made, with the same integrand, bounds and rule.
            total += m_spanLengths[size_t(i)];
            continue;
        }
        OpLengthFcn f{this, i};
        total += Integrate::intcc(f, lo, hi, tol, n);
    }
    return total;
}

// Newton's method on length(first knot to u) - s, whose slope is the speed at u. Needs precompute:
// until then the total length is -1 and the first knot is returned.
float NURBSCurve::arcLenParam2(float s) const
{
    // Written so that a length or distance that is not a number (a control point out of range
    // makes the integral overflow) gives the first knot rather than a parameter of no number.
    if (!(s > 0.0f) || !(m_totalLength > 0.0f)) return m_firstKnot;
    if (!(s < m_totalLength)) return m_lastKnot;
    ++m_stats.arcLenCalls;
    // First guess as if the speed were constant: knots 0 to 1, total 200 and s = 50 start at 0.25.
    float u = m_firstKnot + (m_lastKnot - m_firstKnot) * s / m_totalLength;
    for (int step = 0; step < 100; ++step) {
        const float error = lengthIn(m_firstKnot, u, 0.001f, 100) - s;
        // The tolerance is in units of length, not of the parameter.
        if (std::fabs(error) < 0.01f) break;
        vector3 d;
        derive3D(u, 1, d);
        const float speed = d.length();
        // No step can be taken at zero speed; the current u is the answer.
        if (!(speed > 0.0f)) break;
        ++m_stats.newtonSteps;
        // Clamped because a step from a slow stretch can overshoot the curve.
        u = std::clamp(u - error / speed, m_firstKnot, m_lastKnot);
    }
    return u;
}

void NURBSCurve::draw(float n)
{
    const int count = int(n);
    // The cache is keyed by the count alone: asking again for the same count does not resample,
    // even after the curve has changed.
    if (count < 2 || uint32_t(count) == m_sampleCount) return;
    m_samples.reset(new vector4[size_t(count)]);
    m_sampleCount = uint32_t(count);
    for (int i = 0; i < count; ++i) {
        vector3 p;
        // With 4 samples and a last knot of 1, u is 0, 0.25, 0.5 and 0.75.
        evaluate(float(i) * m_lastKnot / float(count), &p, nullptr);
        m_samples[size_t(i)] = vector4(p.x, p.y, p.z, 1.0f);
    }
}

// Curves of cinematic paths as an animation package exports them: non-uniform rational B-splines
// with a knot vector, control points with weights, derivatives, arc length by Clenshaw-Curtis
// quadrature and the parameter at a given arc length by Newton's method.
//
// Positions (`evaluate`, `evaluate2`) sum the basis functions over x, y, z alone: the weights do
// not move a point. The arc length integrates the rational derivative, where they count. The
// control points are kept as given, (x, y, z, w), and the rational quantities treat them as
// homogeneous coordinates. Game thread only: the basis and quadrature tables are shared.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

// A row-major table of rows x cols; SetSize reallocates only when the size changes.
template <class T>
class Array2D {
public:
    void SetSize(int rows, int cols)
    {
        if (rows == m_rows && cols == m_cols) return;
        m_rows = rows;
        m_cols = cols;
        m_data.assign(size_t(rows > 0 ? rows : 0) * size_t(cols > 0 ? cols : 0), T());
    }
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    T& operator()(int r, int c) { return m_data[size_t(r) * size_t(m_cols) + size_t(c)]; }
    const T& operator()(int r, int c) const { return m_data[size_t(r) * size_t(m_cols) + size_t(c)]; }

private:
    int m_rows = 0;
    int m_cols = 0;
    std::vector<T> m_data;
};

class Curve3D {
public:
    virtual ~Curve3D() = default;
    // Debug aid: a cached polyline of about n samples; draws nothing itself.
    virtual void draw(float n) = 0;
    // Position and unit tangent at u; either output may be null. False when there is no curve.
    virtual bool evaluate(float u, vector3* pos, vector3* tangent) const = 0;
};

class NURBSCurve : public Curve3D {
public:
    // Class-wide counters; they only count.
    struct Stats {
        uint64_t evaluations = 0;     // evaluate and evaluate2
        uint64_t integrations = 0;    // length and lengthIn
        uint64_t derivations = 0;     // derive3D
        uint64_t newtonSteps = 0;     // summed over arcLenParam2 calls
        uint64_t arcLenCalls = 0;     // arcLenParam2 calls that iterate
    };
    static Stats m_stats;
    static void resetStats() { m_stats = Stats(); }
    // Counter `index` of the class-wide counters in the order above (0 evaluations .. 4 arc-length
    // calls); 0 for any other index (NURBSCurve_stats.cpp).
    static uint64_t getStat(unsigned long index);

    NURBSCurve() = default;
    ~NURBSCurve() override = default;
    NURBSCurve(const NURBSCurve&) = delete;
    NURBSCurve& operator=(const NURBSCurve&) = delete;

    void setDegree(int p) { m_degree = p; }
    int degree() const { return m_degree; }
    void addCV(float x, float y, float z, float w) { m_cvs.emplace_back(x, y, z, w); }
    void addKnot(float k);
    // Builds the derivative curve's control points and the total length; follows the last addition.
    void precompute();

    const std::vector<vector4>& controlPoints() const { return m_cvs; }
    const std::vector<float>& knots() const { return m_knots; }
    float firstKnot() const { return m_firstKnot; }
    float lastKnot() const { return m_lastKnot; }
    float totalLength() const { return m_totalLength; }
    // The knot vector has control points + degree + 1 entries, non-decreasing, and at least one
    // span of positive width; the evaluations below assume it.
    bool isValid() const;

    bool evaluate(float u, vector3* pos, vector3* tangent) const override;
    // Span algorithm; the tangent is the first derivative, not normalised.
    bool evaluate2(float u, vector3* pos, vector3* tangent) const;

    int findSpan(float u) const;
    void basisFuns(float u, int span, std::vector<float>& N) const;
    void dersBasisFuns(int n, float u, int span, Array2D<float>& ders) const;

    // The d-th derivative of the rational curve at u.
    void derive3D(float u, int d, vector3& out) const;
    // Derivatives 0 to d of the rational curve (CK[k]) and of the homogeneous curve (CKw[k]).
    void deriveAt(float u, int d, std::vector<vector3>& CK) const;
    void deriveAtH(float u, int d, std::vector<vector4>& CKw) const;

    vector4 firstD(float u, int span) const;
    vector4 hpointAt(float u, int span) const;
    vector3 firstDn(float u, int span) const;

    float length(float tol, int n) const;
    float lengthIn(float a, float b, float tol, int n) const;
    float arcLenParam2(float s) const;

    void draw(float n) override;
    uint32_t sampleCount() const { return m_sampleCount; }
    const vector4* samples() const { return m_samples.get(); }

private:
    vector3 directPoint(float v) const;

    bool m_flag = true;
    int m_degree = 3;
    float m_firstKnot = 3.4028235e38f;
    float m_lastKnot = -3.4028235e38f;
    std::vector<vector4> m_cvs;
    std::vector<float> m_knots;
    float m_totalLength = -1.0f;
    std::vector<vector4> m_derivCvs;
    // Each whole span's length at the precompute's tolerance and table (by span index; empty spans
    // 0): the arc-length inversion sums them instead of integrating them again at every step.
    std::vector<float> m_spanLengths;
    uint32_t m_sampleCount = 0;
    std::unique_ptr<vector4[]> m_samples;
};

// Cox-de Boor basis function N_i,p(u); terms over zero-width knot intervals are dropped.
float BasisFunction(int i, int p, float u, const std::vector<float>& knots);
// N_i,p(u) over the sum of all count basis functions at u; 0 when the sum is 0.
float RationalBasisFunction(int i, int p, int count, float u, const std::vector<float>& knots);
// The p + 1 non-zero basis functions of degree p at u in the span, into a shared table that the
// next call overwrites.
const std::vector<float>& nurbsBasisFuns(int p, int span, float u, const std::vector<float>& knots);

namespace Integrate {
// Clenshaw-Curtis weights for every rule of 2, 4, 8, ... intervals up to n samples, kept in a
// shared table; asking for another n rebuilds it.
void intccini(int n);
// The integral of f over [a, b]: rules of doubling size until two agree within tol or the table
// is used up; the finest estimate.
template <class F>
float intcc(F& f, float a, float b, float tol, int n);
// Internals of intcc: the rule sizes the table holds and one rule's sum.
int ruleCount();
int ruleIntervals(int rule);
float ruleWeight(int rule, int k);
float ruleNode(int rule, int k);  // cos(k pi / N) on [-1, 1]
}  // namespace Integrate

template <class F>
float Integrate::intcc(F& f, float a, float b, float tol, int n)
{
    intccini(n);
    if (!(b > a)) return 0.0f;
    const float half = 0.5f * (b - a);
    const float mid = 0.5f * (a + b);
    float previous = 0.0f;
    float estimate = 0.0f;
    for (int r = 0; r < ruleCount(); ++r) {
        const int N = ruleIntervals(r);
        double sum = 0.0;
        for (int k = 0; k <= N; ++k) sum += double(ruleWeight(r, k)) * double(f(mid + half * ruleNode(r, k)));
        estimate = float(sum) * half;
        if (r > 0 && std::fabs(estimate - previous) <= tol) break;
        previous = estimate;
    }
    return estimate;
}

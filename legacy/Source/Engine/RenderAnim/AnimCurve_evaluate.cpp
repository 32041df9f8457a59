// The legacy curve's value between its keys. The key used last is kept: a time after it tries the
// next key first, a time before it the key before, so curves asked at increasing (or decreasing)
// times walk their keys without searching. Each segment is built once from its four control
// points, the keys and a third of their tangents: a step when the first key's out-tangent is
// (0, 0), else a Bezier segment (the weighted flag) or a Hermite one.
#include "Source/Engine/RenderAnim/AnimCurve.h"

#include <cmath>

namespace {

// A third as the segments' control points take it.
constexpr float kThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;
constexpr float kFourThirds = 1.3333334f;
// A vertical Hermite tangent takes this steep slope rather than an infinite one.
constexpr float kSteepSlope = 5729578.0f;
// Newton steps on the time cubic before bisection takes over.
constexpr int kNewtonSteps = 8;
constexpr int kBisectionSteps = 32;

// The smallest of 1, 1/2, 1/4 ... that no longer changes 1 when added, doubled: computed once.
float MachineTolerance()
{
    static const float tolerance = [] {
        volatile float e = 1.0f;
        while (true) {
            volatile float sum = 1.0f + e;
            if (!(sum > 1.0f))
                break;
            e = e * 0.5f;
        }
        return e * 2.0f;
    }();
    return tolerance;
}

float Cubic(const float c[4], float s) { return ((c[0] * s + c[1]) * s + c[2]) * s + c[3]; }

}  // namespace

void AnimCurve::startEvaluation() { m_lastKey = -1; }

float AnimCurve::evaluate(float t)
{
    if (keyCount == 0 || keys.empty())
        return 0.0f;
    if (t < keys.front().time)
        return preInfinity != kInfinityConstant ? evaluateInfinities(t, true) : keys.front().value;
    if (t > keys.back().time)
        return postInfinity != kInfinityConstant ? evaluateInfinities(t, false) : keys.back().value;
    const int count = static_cast<int>(keys.size());
    if (m_lastKey >= 0 && m_lastKey < count) {
        const float cached = keys[m_lastKey].time;
        if (t > cached && m_lastKey + 1 < count) {
            const int next = m_lastKey + 1;
            if (t == keys[next].time) {
                m_lastKey = next;
                return keys[next].value;
            }
            if (t < keys[next].time) {
                m_lastKey = next;
                return valueOfSegment(next, t);
            }
        } else if (t < cached && m_lastKey > 0) {
            const int before = m_lastKey - 1;
            if (t == keys[before].time) {
                m_lastKey = before;
                return keys[before].value;
            }
            if (t > keys[before].time)
                return valueOfSegment(m_lastKey, t);
        }
    }
    int index = 0;
    if (find(t, &index)) {
        m_lastKey = index;
        return keys[index].value;
    }
    m_lastKey = index;
    return valueOfSegment(index, t);
}

// The value at t in the segment that ends at key k.
float AnimCurve::valueOfSegment(int k, float t)
{
    const AnimKey& k0 = keys[k - 1];
    const AnimKey& k1 = keys[k];
    if (m_segmentKey != k - 1) {
        m_segmentKey = k - 1;
        m_segmentIsStep = k0.outTanX == 0.0f && k0.outTanY == 0.0f;
        if (!m_segmentIsStep) {
            float x[4] = {k0.time, k0.time + k0.outTanX * kThird, k1.time - k1.inTanX * kThird, k1.time};
            float y[4] = {k0.value, k0.value + k0.outTanY * kThird, k1.value - k1.inTanY * kThird, k1.value};
            if (weighted)
                bezierCreate(x, y);
            else
                hermiteCreate(x, y);
        }
    }
    if (m_segmentIsStep)
        return k0.value;
    if (weighted)
        return bezierEvaluate(t);
    return Cubic(m_timeCoeff, t - m_segmentStart);
}

void AnimCurve::bezierCreate(float* x, float* y)
{
    const float tolerance = MachineTolerance();
    const float span = x[3] - x[0];
    if (span == 0.0f)
        return;
    const float u1 = (x[1] - x[0]) / span;
    const float u2 = (x[2] - x[0]) / span;
    m_isLinear = u1 == kThird && u2 == kTwoThirds;
    float c = u1 > 0.0f ? u1 : 0.0f;
    float d = u2 < 1.0f ? u2 : 1.0f;
    if (c > 1.0f || d < -1.0f) {
        // Control times that would make time run backwards are pulled into the monotonic region.
        float e = 1.0f - d > 0.0f ? 1.0f - d : 0.0f;
        if ((c > 1.0f || e > 1.0f) && (e - 2.0f) * e + (c - 2.0f + e) * c + 1.0f + tolerance > 0.0f) {
            if (c + tolerance < kFourThirds) {
                const float h = std::sqrt((c - 2.0f) * (c - 2.0f) - 4.0f * (c - 1.0f) * (c - 1.0f));
                const float upper = (h - (c - 2.0f)) / 2.0f;
                const float lower = (-(c - 2.0f) - h) / 2.0f;
                if (e + tolerance > upper)
                    e = upper - tolerance;
                else if (e + tolerance < lower)
                    e = tolerance + lower;
            } else {
                c = kFourThirds - tolerance;
                e = kThird - tolerance;
            }
        }
        d = 1.0f - e;
    }
    if (c != u1) {
        x[1] = x[0] + span * c;
        if (u1 != 0.0f)
            y[1] = y[0] + (y[1] - y[0]) * c / u1;
    }
    if (d != u2) {
        x[2] = x[0] + span * d;
        if (u2 != 1.0f)
            y[2] = y[3] - (1.0f - d) * (y[3] - y[2]) / (1.0f - u2);
    }
    m_segmentStart = x[0];
    m_segmentEnd = x[3];
    m_timeCoeff[0] = 1.0f - 3.0f * d + 3.0f * c;
    m_timeCoeff[1] = 3.0f * (d - 2.0f * c);
    m_timeCoeff[2] = 3.0f * c;
    m_timeCoeff[3] = 0.0f;
    m_valueCoeff[0] = y[3] - 3.0f * y[2] + 3.0f * y[1] - y[0];
    m_valueCoeff[1] = 3.0f * (y[2] - 2.0f * y[1] + y[0]);
    m_valueCoeff[2] = 3.0f * (y[1] - y[0]);
    m_valueCoeff[3] = y[0];
}

float AnimCurve::bezierEvaluate(float t) const
{
    const float span = m_segmentEnd - m_segmentStart;
    if (span == 0.0f)
        return m_valueCoeff[3];
    const float u = (t - m_segmentStart) / span;
    float s = u;
    if (!m_isLinear) {
        // The time cubic rises from 0 to 1 over [0, 1]: Newton from s = u, then bisection if it
        // left the interval or did not settle; a fixed number of steps either way.
        bool settled = false;
        for (int i = 0; i < kNewtonSteps; ++i) {
            const float f = Cubic(m_timeCoeff, s) - u;
            const float slope = (3.0f * m_timeCoeff[0] * s + 2.0f * m_timeCoeff[1]) * s + m_timeCoeff[2];
            if (std::fabs(f) < 1e-6f) {
                settled = true;
                break;
            }
            if (slope == 0.0f)
                break;
            s -= f / slope;
            if (s < 0.0f || s > 1.0f)
                break;
        }
        if (!settled || s < 0.0f || s > 1.0f) {
            float low = 0.0f;
            float high = 1.0f;
            for (int i = 0; i < kBisectionSteps; ++i) {
                s = 0.5f * (low + high);
                if (Cubic(m_timeCoeff, s) < u)
                    low = s;
                else
                    high = s;
            }
        }
    }
    return Cubic(m_valueCoeff, s);
}

void AnimCurve::hermiteCreate(const float* x, const float* y)
{
    const float m1 = x[1] - x[0] != 0.0f ? (y[1] - y[0]) / (x[1] - x[0]) : kSteepSlope;
    const float m2 = x[3] - x[2] != 0.0f ? (y[3] - y[2]) / (x[3] - x[2]) : kSteepSlope;
    const float dx = x[3] - x[0];
    const float dy = y[3] - y[0];
    m_segmentStart = x[0];
    m_segmentEnd = x[3];
    m_timeCoeff[0] = (dx * m1 + dx * m2 - 2.0f * dy) / (dx * dx * dx);
    m_timeCoeff[1] = (3.0f * dy - 2.0f * dx * m1 - dx * m2) / (dx * dx);
    m_timeCoeff[2] = m1;
    m_timeCoeff[3] = y[0];
}

// A curve's value between its keys: the key found by search, a weighted segment solved for its
// time parameter, a Hermite segment built once and kept while the same segment is asked.
#include "Source/Engine/RenderAnim/AnimCurve.h"

#include <cmath>
#include <complex>

namespace {

// Real roots of a·s³ + b·s² + c·s + d = 0, in the order the segment search tries them last first.
int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    // A zero leading coefficient is ordinary here: control times 0, 1, 2, 3 make a and b both 0,
    // leaving 3s - t = 0 and s = t / 3. Dividing by a below depends on these cases having
    // returned.
    if (a == 0.0f) {
        if (b == 0.0f) {
            if (c == 0.0f)
                return 0;
            roots[0] = -d / c;
            return 1;
        }
        const float discriminant = c * c - 4.0f * b * d;
        if (discriminant > 0.0f) {
            const float root = std::sqrt(discriminant);
            roots[0] = (-c + root) / (2.0f * b);
            roots[1] = (-c - root) / (2.0f * b);
            return 2;
        }
        if (discriminant == 0.0f) {
            roots[0] = -c / (2.0f * b);
            return 1;
        }
        return 0;
    }
    // Divides by a and substitutes s = z - A/3, which removes the square term and leaves z³ + pz +
    // 2q = 0. That is why A/3 is subtracted from each root at the end.
    const float A = b / a;
    const float B = c / a;
    const float C = d / a;
    const float p = (3.0f * B - A * A) / 3.0f;
    const float q = (2.0f * A * A * A / 27.0f - A * B / 3.0f + C) / 2.0f;
    const float discriminant = q * q + (p / 3.0f) * (p / 3.0f) * (p / 3.0f);
    if (p == 0.0f && discriminant == 0.0f) {
        roots[0] = -A / 3.0f;
        return 1;
    }
    using cf = std::complex<float>;
    // The discriminant is negative when there are three real roots, so its square root has to be
    // taken in complex numbers.
    const cf root = std::sqrt(cf(discriminant, 0.0f));
    cf u = std::pow(cf(-q, 0.0f) + root, 1.0f / 3.0f);
    cf v;
    // A zero u cannot be divided by; otherwise v is chosen so that u times v is -p/3.
    if (std::abs(u) == 0.0f) {
        v = std::pow(cf(-q, 0.0f) - root, 1.0f / 3.0f);
    } else {
        v = cf(-p / 3.0f, 0.0f) / u;
    }
    const cf sum = u + v;
    const cf turn = cf(0.0f, 1.7320508f) * (u - v) / 2.0f;
    roots[0] = sum.real() - A / 3.0f;
    // The discriminant's sign decides how many entries of roots are filled; the caller must not
    // read past the count returned.
    const int count = discriminant > 0.0f ? 1 : (discriminant == 0.0f ? 2 : 3);
    if (count >= 2)
        roots[1] = (-sum / 2.0f + turn).real() - A / 3.0f;
    if (count == 3)
        roots[2] = (-sum / 2.0f - turn).real() - A / 3.0f;
    return count;
}

}  // namespace

// No segment has index -1, so the next unweighted evaluation between keys builds its coefficients
// again.
void AnimCurve::startEvaluation() { m_lastSegment = -1; }

float AnimCurve::evaluate(float t)
{
    if (keyCount == 0)
        return 0.0f;
    if (t < keys.front().time)
        return preInfinity != kInfinityConstant ? evaluateInfinities(t, true) : keys.front().value;
    if (t > keys.back().time)
        return postInfinity != kInfinityConstant ? evaluateInfinities(t, false) : keys.back().value;
    int index = 0;
    if (find(t, &index))
        return keys[index].value;
    // Here t lies strictly between the first and last keys and on none of them, so index is at
    // least 1 and below keyCount. Both index - 1 and index are therefore valid keys.
    return evaluateSegment(index - 1, t);
}

float AnimCurve::evaluateSegment(int index, float t)
{
    const AnimKey& k1 = keys[index];
    const AnimKey& k2 = keys[index + 1];
    if (weighted) {
        float s = 0.0f;
        // So close to a key the parameter is taken as exactly 0 or 1, which avoids relying on a
        // root that rounding may push just outside the range.
        if (std::fabs(t - k1.time) < 0.0001f) {
            s = 0.0f;
        } else if (std::fabs(t - k2.time) < 0.0001f) {
            s = 1.0f;
        } else {
            // In a weighted curve the tangent fields are control points, a time and a value, not
            // slopes. The cubic finds the s at which the Bezier's time equals t, and the same s
            // then weights the values.
            const float x0 = k1.time, x1 = k1.outTanX, x2 = k2.inTanX, x3 = k2.time;
            float roots[3];
            const int count = SolveCubic(-x0 + 3.0f * x1 - 3.0f * x2 + x3, 3.0f * x0 - 6.0f * x1 + 3.0f * x2,
                                         -3.0f * x0 + 3.0f * x1, x0 - t, roots);
            // The last root within 0 to 1 wins; if there is none, s stays 0 and the result is the
            // left key's value.
            for (int i = count - 1; i >= 0; --i) {
                if (roots[i] >= 0.0f && roots[i] <= 1.0f) {
                    s = roots[i];
                    break;
                }
            }
        }
        const float r = 1.0f - s;
        return r * r * r * k1.value + 3.0f * r * r * s * k1.outTanY + 3.0f * r * s * s * k2.inTanY +
               s * s * s * k2.value;
    }
    // Asking for the same segment again reuses the step flag, start time and coefficients.
    if (index != m_lastSegment) {
        m_lastSegment = index;
        // A left key whose out tangent is zero in both parts holds its value until the next key.
        m_segmentIsStep = k1.outTanX == 0.0f && k1.outTanY == 0.0f;
        const float x1 = k1.time;
        const float x2 = x1 + k1.outTanX / 3.0f;
        const float x4 = k2.time;
        const float x3 = x4 - k2.inTanX / 3.0f;
        const float y1 = k1.value;
        const float y2 = y1 + k1.outTanY / 3.0f;
        const float y4 = k2.value;
        const float y3 = y4 - k2.inTanY / 3.0f;
        // A vertical tangent takes this steep slope rather than an infinite one.
        const float m1 = x2 - x1 != 0.0f ? (y2 - y1) / (x2 - x1) : 5729578.0f;
        const float m2 = x4 - x3 != 0.0f ? (y4 - y3) / (x4 - x3) : 5729578.0f;
        const float dx = x4 - x1;
        const float dy = y4 - y1;
        m_segmentStart = x1;
        // Coefficients in u, the time since the left key, that meet both keys' values and slopes.
        // With dx = 2, dy = 4 and flat slopes they are -1, 3, 0 and y1: u = 1 gives y1 + 2,
        // halfway, and u = 2 gives y1 + 4, the right key.
        m_coeff[0] = (dx * m1 + dx * m2 - 2.0f * dy) / (dx * dx * dx);
        m_coeff[1] = (3.0f * dy - 2.0f * dx * m1 - dx * m2) / (dx * dx);
        m_coeff[2] = m1;
        m_coeff[3] = y1;
    }
    if (m_segmentIsStep)
        return k1.value;
    const float u = t - m_segmentStart;
    return ((m_coeff[0] * u + m_coeff[1]) * u + m_coeff[2]) * u + m_coeff[3];
}

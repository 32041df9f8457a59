#include "Source/Engine/RenderAnim/AnimCurve.h"

#include <cfloat>
#include <cmath>
#include <complex>
#include <cstring>

namespace {

// Real roots of a·s³ + b·s² + c·s + d = 0, in the order the segment search tries them last first.
int SolveCubic(float a, float b, float c, float d, float roots[3])
{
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
    const cf root = std::sqrt(cf(discriminant, 0.0f));
    cf u = std::pow(cf(-q, 0.0f) + root, 1.0f / 3.0f);
    cf v;
    if (std::abs(u) == 0.0f) {
        v = std::pow(cf(-q, 0.0f) - root, 1.0f / 3.0f);
    } else {
        v = cf(-p / 3.0f, 0.0f) / u;
    }
    const cf sum = u + v;
    const cf turn = cf(0.0f, 1.7320508f) * (u - v) / 2.0f;
    roots[0] = sum.real() - A / 3.0f;
    const int count = discriminant > 0.0f ? 1 : (discriminant == 0.0f ? 2 : 3);
    if (count >= 2)
        roots[1] = (-sum / 2.0f + turn).real() - A / 3.0f;
    if (count == 3)
        roots[2] = (-sum / 2.0f - turn).real() - A / 3.0f;
    return count;
}

}  // namespace

AnimCurve::AnimCurve() : minValue(FLT_MAX), maxValue(-FLT_MAX), minTime(FLT_MAX), maxTime(-FLT_MAX) {}

int AnimCurve::addKey(float time, float value, float inX, float inY, float outX, float outY)
{
    keys.push_back(AnimKey{time, value, inX, inY, outX, outY});
    keyCount = static_cast<int32_t>(keys.size());
    minValue = value < minValue ? value : minValue;
    maxValue = value > maxValue ? value : maxValue;
    minTime = time < minTime ? time : minTime;
    maxTime = time > maxTime ? time : maxTime;
    return keyCount;
}

void AnimCurve::adjustLastKey(float value)
{
    if (!keys.empty())
        keys.back().value = value;
}

bool AnimCurve::find(float t, int* index) const
{
    if (index == nullptr)
        return false;
    int low = 0;
    int high = keyCount - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (t < keys[middle].time)
            high = middle - 1;
        else if (t > keys[middle].time)
            low = middle + 1;
        else {
            *index = middle;
            return true;
        }
    }
    *index = low;
    return false;
}

void AnimCurve::startEvaluation() { m_lastSegment = -1; }

int32_t AnimCurve::mapNameToChannel(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return kNone;
    const char* underscore = std::strrchr(name + 1, '_');
    const char* channel = underscore != nullptr ? underscore + 1 : name + 1;
    static const char* const kNames[6] = {"translateX", "translateY", "translateZ", "rotateX", "rotateY", "rotateZ"};
    for (int i = 0; i < 6; ++i) {
        if (std::strcmp(channel, kNames[i]) == 0)
            return i + 1;
    }
    return kNone;
}

void AnimCurve::setChannelByName(const char* text) { channel = mapNameToChannel(text); }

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
    return evaluateSegment(index - 1, t);
}

float AnimCurve::evaluateSegment(int index, float t)
{
    const AnimKey& k1 = keys[index];
    const AnimKey& k2 = keys[index + 1];
    if (weighted) {
        float s = 0.0f;
        if (std::fabs(t - k1.time) < 0.0001f) {
            s = 0.0f;
        } else if (std::fabs(t - k2.time) < 0.0001f) {
            s = 1.0f;
        } else {
            const float x0 = k1.time, x1 = k1.outTanX, x2 = k2.inTanX, x3 = k2.time;
            float roots[3];
            const int count = SolveCubic(-x0 + 3.0f * x1 - 3.0f * x2 + x3, 3.0f * x0 - 6.0f * x1 + 3.0f * x2,
                                         -3.0f * x0 + 3.0f * x1, x0 - t, roots);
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
    if (index != m_lastSegment) {
        m_lastSegment = index;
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

float AnimCurve::evaluateInfinities(float t, bool before)
{
    if (keyCount == 0)
        return 0.0f;
    const AnimKey& first = keys.front();
    const AnimKey& last = keys.back();
    const float range = last.time - first.time;
    if (range == 0.0f)
        return first.value;
    const float g = t > last.time ? t - last.time : t - first.time;
    const float ratio = g / range;
    const float whole = std::trunc(ratio);
    const float fraction = ratio - whole;
    const float n = std::fabs(whole) + 1.0f;
    const float h = range * std::fabs(fraction);
    const bool odd = std::fmod(n, 2.0f) == 1.0f;
    if (before) {
        switch (preInfinity) {
        case kInfinityLinear:
            return std::fabs(first.inTanX) <= 0.0001f ? first.value
                                                      : first.value - (first.time - t) * first.inTanY / first.inTanX;
        case kInfinityCycle:
            return evaluate(last.time - h);
        case kInfinityCycleRelative:
            return evaluate(last.time - h) - n * (last.value - first.value);
        case kInfinityOscillate:
            return evaluate(odd ? first.time + h : last.time - h);
        default:
            return first.value;
        }
    }
    switch (postInfinity) {
    case kInfinityLinear:
        return std::fabs(last.outTanX) <= 0.0001f ? last.value
                                                  : last.value + (t - last.time) * last.outTanY / last.outTanX;
    case kInfinityCycle:
        return evaluate(first.time + h);
    case kInfinityCycleRelative:
        return evaluate(first.time + h) + n * (last.value - first.value);
    case kInfinityOscillate:
        return evaluate(odd ? last.time - h : first.time + h);
    default:
        return last.value;
    }
}

// AnimVector3 ---------------------------------------------------------------------------------

AnimVector3::~AnimVector3()
{
    for (AnimCurve* curve : m_curves)
        delete curve;
}

void AnimVector3::attachCurve(unsigned i, AnimCurve* curve)
{
    if (i > 2 || m_curves[i] == curve)
        return;
    delete m_curves[i];
    m_curves[i] = curve;
}

void AnimVector3::evaluate(float t, vector3& out) const
{
    float* components[3] = {&out.x, &out.y, &out.z};
    for (int i = 0; i < 3; ++i) {
        if (m_curves[i] == nullptr)
            continue;
        m_curves[i]->startEvaluation();
        *components[i] = m_curves[i]->evaluate(t);
    }
}

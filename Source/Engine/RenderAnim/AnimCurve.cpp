/*
 * Builds a curve key by key, continues it beyond its first and last keys, and drives a vector from
 * up to three such curves. The search in find needs the keys in ascending time, an order addKey
 * leaves to its caller. For the cycling and oscillating kinds, evaluateInfinities folds an outside
 * time back into the keyed range and calls evaluate again. AnimVector3 owns its curves and writes
 * just the components that have one.
 */
#include "Source/Engine/RenderAnim/AnimCurve.h"

#include <cfloat>
#include <cmath>
#include <cstring>

// The bounds start inverted, so the first key added sets both ends of each.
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
    // Binary search that ends with low at the first key later than t. With keys at 0, 10 and 20
    // and t = 12, low goes from 0 to 2 and stays there, so the segment holding t starts at key low
    // - 1.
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

int32_t AnimCurve::mapNameToChannel(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return kNone;
    // Starting at the second character is in bounds because the empty name has already returned.
    // "joint_rotateX" leaves "rotateX", index 3 in the table, and i + 1 gives kRotateX; the table
    // must keep the order of the Channel values.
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

float AnimCurve::evaluateInfinities(float t, bool before)
{
    if (keyCount == 0)
        return 0.0f;
    const AnimKey& first = keys.front();
    const AnimKey& last = keys.back();
    const float range = last.time - first.time;
    // A single key, or keys all at one time, give no range to divide by.
    if (range == 0.0f)
        return first.value;
    // With keys from 0 to 10 and t = 23, g is 13, so n is 2 (the pass t falls in) and h is 3.
    // Cycle reads time 3, cycle-relative adds twice the rise from first to last key, and
    // oscillate, n being even, runs forwards to 3; at t = 13 n is odd and it runs backwards to 7.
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
    // Attaching the curve already held must return here, or it would be deleted and then kept.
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
        // Dropping the cached segment makes an unweighted curve rebuild it from its present keys.
        m_curves[i]->startEvaluation();
        *components[i] = m_curves[i]->evaluate(t);
    }
}

/*
 * Steps a keyed channel through time and blends each segment with cubic Hermite weights.
 * bsCurveStartPrealloced attaches the caller's arrays, bsCurveUpdate advances and evaluates, and
 * bsCurveEvaluate turns an absolute time into a step.
 */
#include "Source/Engine/SplineCurve.h"

void bsCurveStartPrealloced(splinecurve* curve, int32_t count, const float* values, const float* times,
                            const tcb* shape)
{
    curve->time = 0.0f;
    // Evaluation starts at key 1 because the outgoing tangent reads key i - 1; key 0 only shapes
    // the start.
    curve->index = 1;
    curve->count = count;
    curve->values = values;
    curve->times = times;
    curve->shape = shape;
}

float bsCurveUpdate(splinecurve* curve, float dt)
{
    curve->time += dt;
    const int32_t count = curve->count;
    while (curve->index < count - 1 && curve->time >= curve->times[curve->index + 1]) ++curve->index;
    // With 4 keys, indices 1 and 2 are evaluated and 3 ends the channel, so key 4 is not read.
    if (curve->index >= count - 1 || curve->values == nullptr || curve->times == nullptr ||
        curve->shape == nullptr) {
        return kSplineEnded;
    }
    const int32_t i = curve->index;
    const float* P = curve->values;
    const float* T = curve->times;
    // Runs from 0 to 1 over the segment; at 0.5 the weights h1 to h4 are 0.5, 0.5, 0.125 and
    // -0.125.
    const float u = (curve->time - T[i]) / (T[i + 1] - T[i]);
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h2 = 3.0f * u2 - 2.0f * u3;
    const float h1 = 1.0f - h2;
    const float h3 = u3 - 2.0f * u2 + u;
    const float h4 = u3 - u2;

    const tcb& k0 = curve->shape[i];
    // With evenly spaced keys and zero shape values this is (P[i + 1] - P[i - 1]) / 2.
    const float outgoing = ((1.0f - k0.tension) * (1.0f + k0.continuity) * (1.0f + k0.bias) * (P[i] - P[i - 1]) +
                            (1.0f - k0.tension) * (1.0f - k0.continuity) * (1.0f - k0.bias) * (P[i + 1] - P[i])) *
                           (T[i + 1] - T[i]) / (T[i + 1] - T[i - 1]);

    // The last segment has no key after its end: the missing key repeats the last one (a zero
    // difference), and the time span beyond it is taken as zero.
    const bool last = i + 2 >= count;
    const float nextDiff = last ? 0.0f : P[i + 2] - P[i + 1];
    const float nextTime = last ? T[i + 1] : T[i + 2];
    const tcb& k1 = curve->shape[i + 1];
    const float incoming = ((1.0f - k1.tension) * (1.0f - k1.continuity) * (1.0f + k1.bias) * (P[i + 1] - P[i]) +
                            (1.0f - k1.tension) * (1.0f + k1.continuity) * (1.0f - k1.bias) * nextDiff) *
                           (T[i + 1] - T[i]) / (nextTime - T[i]);

    return h1 * P[i] + h2 * P[i + 1] + h3 * outgoing + h4 * incoming;
}

float bsCurveEvaluate(splinecurve* curve, float t)
{
    float dt = t - curve->time;
    // Going back rewinds to the start and covers all of t in one step.
    if (dt < 0.0f) {
        curve->time = 0.0f;
        curve->index = 1;
        dt = t;
    }
    return bsCurveUpdate(curve, dt);
}

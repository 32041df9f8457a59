// A keyed scalar curve over time, as mesh animation files store one per animated channel of a
// joint: per-key tangents, step keys, weighted (free Bezier) or unweighted (Hermite) segments, and
// five ways to continue before the first and after the last key.
//
// Evaluation keeps a cache of the last segment; every cached value is checked against the time
// asked for before use, so curves shared by several animators stay correct. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"

class vector4;

struct AnimKey {
    float time;
    float value;
    float inTanX;
    float inTanY;
    float outTanX;
    float outTanY;
};

enum EtInfinityType : int32_t {
    kInfinityConstant = 0,
    kInfinityLinear = 1,
    kInfinityCycle = 2,
    kInfinityCycleRelative = 3,
    kInfinityOscillate = 4,
};

class AnimCurve {
public:
    // What a curve drives, from the channel part of its name.
    enum Channel : int32_t {
        kNone = 0,
        kTranslateX = 1,
        kTranslateY = 2,
        kTranslateZ = 3,
        kRotateX = 4,
        kRotateY = 5,
        kRotateZ = 6,
    };

    // Keys are added in ascending time; the new key count.
    int addKey(float time, float value, float inX, float inY, float outX, float outY);
    float getKeyTime(unsigned i) const { return keys[i].time; }
    float getKeyValue(unsigned i) const { return keys[i].value; }
    void adjustLastKey(float value);
    void setPreInfinity(EtInfinityType type) { preInfinity = type; }
    void setPostInfinity(EtInfinityType type) { postInfinity = type; }
    void setWeighted(bool on) { weighted = on; }
    // True with the key's index on an exact match, else false with the number of keys before t.
    bool find(float t, int* index) const;
    void startEvaluation();
    float evaluate(float t);
    float evaluateInfinities(float t, bool before);
    // The text after the last underscore (searched from the second character on; the text from the
    // second character when there is none) against the six channel names, with case.
    static int32_t mapNameToChannel(const char* name);
    void setChannelByName(const char* name);
    // Debug drawing through the legacy renderer (legacy AnimCurve_visualize.cpp, a view target of
    // its own), in the current 2D projection: `samples` points of the curve from firstTime to
    // lastTime as a line strip in the rectangle at (x, y) of width x height, value `lowest` at its
    // bottom and `highest` at its top; the rectangle's outline, a tick under each key in the range
    // and a mark at `time`; all in `colour`, the vertex colour put back after. No samples: nothing.
    void visualize(float x, float y, float width, float height, float firstTime, float lastTime, float lowest,
                   float highest, uint32_t samples, float time, const vector4& colour);

    int32_t channel = kNone;
    const char* name = nullptr;  // not owned
    int32_t keyCount = 0;
    bool weighted = false;
    EtInfinityType preInfinity = kInfinityConstant;
    EtInfinityType postInfinity = kInfinityConstant;
    float minValue;
    float maxValue;
    float minTime;
    float maxTime;
    std::vector<AnimKey> keys;

    AnimCurve();

    // The segment being evaluated and its cache (AnimCurve_evaluate.cpp).
#include "Source/Engine/RenderAnim/AnimCurve_segment.inl"
};

// Three curves (x, y, z, each may be missing) that make a vector track; owns them.
class AnimVector3 {
public:
    AnimVector3() = default;
    ~AnimVector3();
    AnimVector3(const AnimVector3&) = delete;
    AnimVector3& operator=(const AnimVector3&) = delete;

    // For i up to 2 the held curve is deleted and this one is owned; a larger i changes nothing and
    // the caller keeps its curve.
    void attachCurve(unsigned i, AnimCurve* curve);
    AnimCurve* getCurve(unsigned i) const { return i <= 2 ? m_curves[i] : nullptr; }
    // Components with a curve are evaluated afresh at t; the others keep their value.
    void evaluate(float t, vector3& out) const;

private:
    AnimCurve* m_curves[3] = {nullptr, nullptr, nullptr};
};

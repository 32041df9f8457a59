// A type's mesh animation file (.mad), read once per model type into its animation set: named
// animations of the model's joints, each a time range with a loop range and, per animated joint,
// the curves of its channels. Shared by every animator playing from it; lives as long as the type.
//
// File: one FORM of type "MAD " with VERS (ignored), INFO (the counts; it creates the set), STRI
// (the string table, before the chunks that name strings by offset), CURV (the curves) and MARK
// (the animations with their joint bindings). Payloads are little-endian.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/RenderAnim/AnimCurve.h"

class HierarchyJoint;
class HierarchyStatic;

// The curves of one joint in one animation.
struct MadJointBinding {
    HierarchyJoint* joint = nullptr;  // null when the model has no joint of that name
    int32_t curveCount = 0;
    const uint32_t* curveIndices = nullptr;  // into the set's curve indices
};

class MadAnimation {
public:
    const char* name = nullptr;  // into the string table
    float startTime = 0.0f;
    float endTime = 0.0f;
    float loopStartTime = 0.0f;
    float loopEndTime = 0.0f;
    int32_t bindingCount = 0;
    const MadJointBinding* bindings = nullptr;  // into the set's bindings
};

class MadHeader {
public:
    // An array-allocated set (delete[]), or null when the file cannot be read or has no INFO; a
    // malformed file is reported naming it and gives null.
    static MadHeader* import(const char* path, HierarchyStatic* hierarchy);
    // The first animation of exactly that name (with case), or null.
    MadAnimation* findAnimationByName(const char* name) const;

    float info = 0.0f;
    std::vector<AnimCurve> curves;
    std::vector<MadAnimation> animations;
    int32_t jointCount = 0;  // joints of the static hierarchy when the file was read
    std::vector<char> strings;
    std::vector<MadJointBinding> bindings;
    std::vector<uint32_t> curveIndices;
};

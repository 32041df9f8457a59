// The motion nodes a cinematic's tables hold, as this edition names them, and its events.
#pragma once

#include <string>

#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionFollower.h"
#include "Source/Engine/NIS/MotionNode.h"

using NISFollower = MotionFollowerBase;
using NISCamera = MotionCameraBase;

class NIS;

// Reads "data:<name>.nis" and "data:<name>.script" into the cinematic; true only when both load.
bool nisLoadFiles(NIS* nis, const char* name);
// Whether two names are equal regardless of case.
bool nisSameNoCase(const std::string& a, const std::string& b);

struct NISEvent {
    float time = 0.0f;
    std::string code;
    MotionFollowerBase* follower = nullptr;  // none: stored as -1 in saves
};

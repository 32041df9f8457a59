// The motion nodes a cinematic's tables hold, as this edition names them, and its events.
#pragma once

#include <string>

#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionFollower.h"
#include "Source/Engine/NIS/MotionNode.h"

using NISFollower = MotionFollowerBase;
using NISCamera = MotionCameraBase;

struct NISEvent {
    float time = 0.0f;
    std::string code;
    MotionFollowerBase* follower = nullptr;  // none: stored as -1 in saves
};

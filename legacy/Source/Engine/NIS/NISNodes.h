// The motion nodes a cinematic's tables hold, as this edition names them (a follower and a camera
// without bases), and its events.
#pragma once

#include <string>

#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionFollower.h"
#include "Source/Engine/NIS/MotionNode.h"

using NISFollower = MotionFollower;
using NISCamera = MotionCamera;

struct NISEvent {
    float time = 0.0f;
    std::string code;
    MotionFollower* follower = nullptr;
};

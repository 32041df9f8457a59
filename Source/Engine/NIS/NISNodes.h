// The follower and camera classes a cinematic's tables hold, as this edition names them.
#pragma once

#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionFollower.h"

using NISFollower = MotionFollowerBase;
using NISCamera = MotionCameraBase;

// This edition's follower and camera, classes without bases, as the cinematic's tables hold them.
#pragma once

#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionFollower.h"

using NISFollower = MotionFollower;
using NISCamera = MotionCamera;

// The follower and camera classes a cinematic's tables hold, as this edition names them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionFollower.h"

using NISFollower = MotionFollowerBase;
using NISCamera = MotionCameraBase;
// The cinematic's follower and camera tables by name, as this edition keeps them (sorted by name).
using NISFollowerTable = std::map<std::string, std::unique_ptr<NISFollower>>;
using NISCameraTable = std::map<std::string, std::unique_ptr<NISCamera>>;

// This edition's follower and camera, classes without bases, as the cinematic's tables hold them.
#pragma once

#include <memory>
#include <string>

#include "Source/Engine/NIS/MotionCamera.h"
#include "Source/Engine/NIS/MotionFollower.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

using NISFollower = MotionFollower;
using NISCamera = MotionCamera;
// The follower and camera tables by name: the compatible string hash map, whose order (the string
// hash's buckets) decides which camera a cinematic starts with and the order in which its followers
// start and stop, alike on every peer.
using NISFollowerTable = stdext::MSVC2012::hash_map<std::string, std::unique_ptr<NISFollower>>;
using NISCameraTable = stdext::MSVC2012::hash_map<std::string, std::unique_ptr<NISCamera>>;

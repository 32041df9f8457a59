// A cinematic's events as its event file gives them, and what both editions' cinematics share
// about reading their files and naming their followers.
#pragma once

#include <string>

#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NISNodes.h"

class NIS;

// Reads "data:<name>.nis" and "data:<name>.script" into the cinematic; true only when both load.
bool nisLoadFiles(NIS* nis, const char* name);
// Whether two names are equal regardless of case.
bool nisSameNoCase(const std::string& a, const std::string& b);

struct NISEvent {
    float time = 0.0f;
    std::string code;
    NISFollower* follower = nullptr;  // none: stored as -1 in saves
};

// A named camera point of a level: a target and an eye. Stand-in of the record the universe keeps;
// the camera issue adds the focusing.
#pragma once

#include <string>

#include "Source/Mathlib/vector3.h"

class FocusPoint {
public:
    FocusPoint(const char* name, const vector3& target, const vector3& eye) : m_name(name), m_target(target), m_eye(eye) {}

    std::string m_name;
    vector3 m_target;
    vector3 m_eye;
};

/*
 * Replaces a null name, from which std::string must not be constructed.
 */
#include "Source/Camera/FocusPoint.h"

FocusPoint::FocusPoint(const char* name_, const vector3& target_, const vector3& eye_)
    : name(name_ != nullptr ? name_ : ""), target(target_), eye(eye_)
{
}

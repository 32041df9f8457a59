/*
 * Narrows the framing angle for tall windows: 70 degrees at aspect 0.5 gives 35, at aspect 1.5 it
 * stays 70.
 */
#include "Source/Engine/FocalPoint_fov.h"

float FocalPointFramingAngle(float verticalFOV, float aspect) { return aspect < 1.0f ? verticalFOV * aspect : verticalFOV; }

// The angle, in degrees, that a focal point frames its objects for in this edition: the vertical
// field of view, times the aspect ratio when that is below 1 (a tall window frames for the
// narrower horizontal angle).
#pragma once

float FocalPointFramingAngle(float verticalFOV, float aspect);

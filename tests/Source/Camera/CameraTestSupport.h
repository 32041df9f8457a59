// Helpers of the camera tests: projecting world points through a camera, comparing vectors, and
// an independent (double precision) placement of an orbit camera's eye.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Source/Camera/Camera.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

namespace CameraTest {

// The screen point (fractions of the camera's window, y up) at which a world point appears.
inline bool Project(const matrix4& view, const matrix4& projection, const vector3& p, float& x, float& y)
{
    const vector4 clip = (vector4(p.x, p.y, p.z, 1.0f) * view) * projection;
    if (!(clip.w > 0.0f))
        return false;
    x = (clip.x / clip.w) * 0.5f + 0.5f;
    y = (clip.y / clip.w) * 0.5f + 0.5f;
    return true;
}

inline void ExpectNear(const vector3& actual, const vector3& expected, float tolerance, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The eye of an orbit placement from the trigonometry of the angles, in double precision:
// target + distance * (-sin(orbit) cos(decl), -sin(decl), cos(orbit) cos(decl)).
inline vector3 OrbitEye(const vector3& target, double orbit, double declination, double distance)
{
    const double o = orbit * M_PI / 180.0, d = declination * M_PI / 180.0;
    return vector3(static_cast<float>(target.x + distance * -std::sin(o) * std::cos(d)),
                   static_cast<float>(target.y + distance * -std::sin(d)),
                   static_cast<float>(target.z + distance * std::cos(o) * std::cos(d)));
}

// Serves `alias` from a disk folder (a POSIX path), read-only.
inline bool MountFolder(const char* alias, const std::string& folder)
{
    std::string windows = folder;
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    return FilePath::AddAlias(alias, "Raw HD Data", 99, FilePathHD::Create(windows.c_str(), SM_Read), false);
}

}  // namespace CameraTest

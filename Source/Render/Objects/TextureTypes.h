// The texture enumerations of the code that reads image files and keeps the registry's shared
// operations: the format of an image's texels and the target of a new texture, with the values
// that code names (four bytes a texel, two-dimensional).
#pragma once

#include "Source/Render/GL/gfxTexture.h"

using ImageFormat = texFormat;
using ImageTarget = texTarget;
constexpr ImageFormat kImageRGBA8 = TF_RGBA8;
constexpr ImageTarget kImageTarget2D = TEX_2D;

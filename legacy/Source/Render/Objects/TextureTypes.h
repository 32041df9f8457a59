// The legacy renderer's texture enumerations, for the code both editions compile that reads image
// files and keeps the registry's shared operations: texel formats 1024 to 1033 (rgba32 to
// luminanceAlpha), targets 3584 to 3593, filters 1536 to 1541 and wraps 1792 to 1794.
#pragma once

#include "Source/Render/GL/rglTypes.h"

using ImageFormat = TextureFormat;
using ImageTarget = TextureTarget;
constexpr ImageFormat kImageRGBA8 = rgba32;
constexpr ImageTarget kImageTarget2D = texture2DTarget;

// The functions of the Lua library "debugrender": debug shapes, texts and channels from the
// application's scripts, bound when a state registers the library.
#include <cstring>
#include <string>

#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/LuaDebugRenderLib.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Dividing by 256 is exact in binary: 128 gives 0.5 and 64 gives 0.25. Only an input of 256
// reaches 1.0.
constexpr float kColourScale = 1.0f / 256.0f;

// No component is clamped: 512 gives 2.0, and a negative input stays negative.
vector4 Colour(int r, int g, int b, int a)
{
    return vector4(static_cast<float>(r) * kColourScale, static_cast<float>(g) * kColourScale,
                   static_cast<float>(b) * kColourScale, static_cast<float>(a) * kColourScale);
}

void dr_text2d(const char* channel, float x, float y, const char* text, int r, int g, int b)
{
    DebugRender::Text2D record;
    record.x = x, record.y = y;
    // strncpy pads a shorter text with zeros up to the count and stops one byte before the end of
    // the buffer, so a long text is cut and the last byte is not written here. A null text copies
    // nothing.
    if (text != nullptr)
        std::strncpy(record.text, text, sizeof record.text - 1);
    // Scripts pass no alpha for a text. The 0 given here is overwritten with exactly 1.0, which
    // the scaled 255 would not reach.
    vector4 colour = Colour(r, g, b, 0);
    colour.w = 1.0f;
    record.colour = colour;
    record.justification = 0;
    record.font = nullptr;
    DebugRender::Draw(record, channel);
}

void dr_sphere(float x, float y, float z, float radius, int r, int g, int b, int a)
{
    DebugRender::Sphere record;
    record.centre = vector3(x, y, z);
    record.radius = radius;
    record.colour = Colour(r, g, b, a);
    record.wire = false;
    DebugRender::Draw(record, "");
}

void dr_cylinder(float x, float y, float z, float radiusX, float radiusZ, float height, int r, int g, int b, int a)
{
    DebugRender::Cylinder record;
    record.base = vector3(x, y, z);
    record.radiusX = radiusX, record.radiusZ = radiusZ, record.height = height;
    record.colour = Colour(r, g, b, a);
    record.segments = 24;
    DebugRender::Draw(record, "");
}

void dr_line(float x1, float y1, float z1, float x2, float y2, float z2, int r, int g, int b, int a)
{
    DebugRender::Line record;
    record.start = vector3(x1, y1, z1);
    record.end = vector3(x2, y2, z2);
    record.colour = Colour(r, g, b, a);
    DebugRender::Draw(record, "");
}

void dr_clear(const char* channel) { DebugRender::Clear(channel, -1.0f, DebugRender::kAllFlags); }

void dr_setautoclear(const char* channel, bool clear) { DebugRender::SetAutoClear(channel, clear); }

void dr_setdisplay(const char* channel, bool show) { DebugRender::SetDisplay(channel, show); }

void dr_setfilters(const char* filters) { DebugRender::SetFilterFlagsStrings(filters != nullptr ? filters : ""); }

// The longest filter text is 25 characters.
const char* dr_getfilters()
{
    // The buffer is static because the returned pointer must outlive the call, while the
    // std::string below dies at its end. The next call overwrites the text, so a caller that keeps
    // it has to copy it.
    static char text[32];
    const std::string filters = DebugRender::GetFilterFlagsStrings();
    std::strncpy(text, filters.c_str(), sizeof text - 1);
    // strncpy writes no terminator when the source has 31 characters or more.
    text[sizeof text - 1] = '\0';
    return text;
}

}  // namespace

// The binding objects are stored for this state, and DeRegister clears them again through
// ClearLuaBindingObj.
bool LuaDebugRenderLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
// The script name is the C++ function's own name turned into a string, so renaming a function here
// also renames it for scripts.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(dr_text2d, "dr_text2d(channel, x, y, text, r, g, b)");
    QV_BIND(dr_sphere, "dr_sphere(x, y, z, radius, r, g, b, a)");
    QV_BIND(dr_cylinder, "dr_cylinder(x, y, z, radiusX, radiusZ, height, r, g, b, a)");
    QV_BIND(dr_line, "dr_line(x1, y1, z1, x2, y2, z2, r, g, b, a)");
    QV_BIND(dr_clear, "dr_clear(channel)");
    QV_BIND(dr_setautoclear, "dr_setautoclear(channel, clear)");
    QV_BIND(dr_setdisplay, "dr_setdisplay(channel, show)");
    QV_BIND(dr_setfilters, "dr_setfilters(filters)");
    QV_BIND(dr_getfilters, "dr_getfilters()");
#undef QV_BIND
    return true;
}

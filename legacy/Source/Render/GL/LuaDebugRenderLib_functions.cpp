// The legacy edition's Lua library "debugrender": four functions, a 2D text and three channel
// switches. Colour components are integers times 1/256 (255 gives 0.99609375), alpha 1; the text
// is cut to a queue entry's 127 characters and printed left-justified in the font "default".
#include <cstring>

#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/LuaDebugRenderLib.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr float kPerStep = 1.0f / 256.0f;

void dr_text2d(const char* channel, float x, float y, const char* text, int red, int green, int blue)
{
    DebugRender::Text2D queued;
    queued.x = x;
    queued.y = y;
    if (text != nullptr)
        std::strncpy(queued.text, text, DebugRender::kTextLength - 1);
    queued.colour = vector4(float(red) * kPerStep, float(green) * kPerStep, float(blue) * kPerStep, 1.0f);
    DebugRender::Draw(queued, channel);
}

void dr_clear(const char* channel) { DebugRender::Clear(channel); }

void dr_setautoclear(const char* channel, bool on) { DebugRender::SetAutoClear(channel, on); }

void dr_setdisplay(const char* channel, bool on) { DebugRender::SetDisplay(channel, on); }

}  // namespace

bool LuaDebugRenderLib::Register(LuaConfig& state)
{
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "dr_text2d", "dr_text2d(channel, x, y, text, r, g, b)", dr_text2d));
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "dr_clear", "dr_clear(channel)", dr_clear));
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "dr_setautoclear", "dr_setautoclear(channel, on)", dr_setautoclear));
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "dr_setdisplay", "dr_setdisplay(channel, on)", dr_setdisplay));
    return true;
}

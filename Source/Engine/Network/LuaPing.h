// The mission scripts' ping library "luaping": sensor pings on points, volumes and the ships of
// groups through the ping manager, with labels and description lines (localisation ids, localised to
// 350 wide characters; description lines to 1024). Pings are display only. Unknown volumes and
// groups, and ping id 0, are traced on "Ping" with the neutral answer 0. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

class LuaPingLib : public LuaLibrary {
public:
    static LuaPingLib& instance();
    static void EnsureRegistered();
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luaping {

uint32_t Ping_AddVector(const char* label, const char* look, vector3 position);
uint32_t Ping_AddPoint(const char* label, const char* look, const char* volume);
uint32_t Ping_AddEntGroup(const char* label, const char* look, const char* group);
void Ping_Remove(uint32_t id);
void Ping_LabelVisible(uint32_t id, bool visible);
void Ping_AddDescription(uint32_t id, uint32_t line, const char* text);
void Ping_AddDescriptionW(uint32_t id, uint32_t line, const wchar_t* text);

}  // namespace luaping

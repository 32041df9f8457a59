// The mission scripts' effects library "luafx": effects at volumes, at groups and stretched between
// two volumes, the sky's effects, effect events on the ships of a group, the light effects' top
// priority and the effect distance tables' reload. Script numbers stand for effect handles through
// the game's handle table (LuaFXHandles): 1, 2, 3, ... in the order the effects were made, never
// reused in a game, 0 for none; the table is not saved, so after a load the numbers a script kept
// name no effect. The effects are display only: nothing here feeds the simulation. Game thread only.
#pragma once

#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

// The effect library's name in the library manager.
#define LUALIB_FX "luafx"

class LuaFXHandles {
public:
    // The game's table between the game start-up entry "LuaFX" and its shut-down; null otherwise.
    static LuaFXHandles* i();
    // 0 for the invalid handle; else the handle's new script number.
    int MapHandle(const FXManager::Handle& handle);
    // The handle of a script number; the invalid handle for 0 and numbers never given.
    FXManager::Handle Find(int number) const;

private:
    std::vector<FXManager::Handle> m_handles;
};

// The game start-up entry "LuaFX": false when a table exists already.
bool LuaFXStartup();
bool LuaFXShutdown();

class LuaFXLib : public LuaLibrary {
public:
    static LuaFXLib& instance();
    static void EnsureRegistered();
    bool Register(LuaConfig& state) override;
    void DeRegister(LuaConfig& state) override;
};

namespace luafx {

int FX_PlayEffect(const char* effect, const char* place, float scale);
int FX_PlayEffectBetweenPoints(const char* effect, const char* from, const char* to, float scale);
void FX_StopEffect(int number);
void FX_Flush();
void FX_FlushLod();
int FX_PlayEffectOnBackground(const char* effect, vector3 direction, float scale);
int FX_PlayEffectOnBackgroundVolume(const char* effect, const char* volume, float scale);
void FX_StopEffectOnBackground(int index);
void FX_DestroyEffectOnBackground(int index);
void FX_StartEvent(const char* group, const char* event);
void FX_StopEvent(const char* group, const char* event);
void FX_Lights(int priority);

}  // namespace luafx

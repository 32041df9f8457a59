#include "Source/Engine/Network/LuaPing.h"

#include "Source/Engine/Network/LuaPingText.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// The library object and the functions both editions' lists have alike (LuaPing_functions.cpp:
// the rest and the list).
namespace luaping {

using namespace LuaPingText;

uint32_t Ping_AddPoint(const char* label, const char* look, const char* volume)
{
    Volume* found = GameQuery::FindVolumeByName(PingText(volume), GameQuery::kAnyVolumeKind);
    if (found == nullptr) {
        sagaLibTracef("Ping", "Ping_AddPoint: could not find volume (%s)", PingText(volume));
        return 0;
    }
    PingManager* pings = PingManager::Instance();
    return pings != nullptr ? pings->addOwnerPing(PingLocalised(label, kPingLabelSize), PingText(look), found, false) : 0;
}

void Ping_LabelVisible(uint32_t id, bool visible)
{
    if (id == 0) {
        sagaLibTracef("Ping", "Ping_LabelVisible: invalid PingID");
        return;
    }
    if (PingManager* pings = PingManager::Instance())
        pings->setPingLabel(id, visible);
}

}  // namespace luaping

LuaPingLib& LuaPingLib::instance()
{
    static LuaPingLib library;
    return library;
}

void LuaPingLib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary("luaping") == nullptr)
        LuaLibMan::AddLibrary("luaping", &instance());
}

namespace {
// The mission state and the game's state ask for it by name.
const bool s_pingRegistered = (LuaPingLib::EnsureRegistered(), true);
}  // namespace

void LuaPingLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }

#include "Source/Engine/Network/LuaPing.h"

#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

constexpr uint32_t kPingLabelSize = 350;
constexpr uint32_t kPingDescriptionSize = 1024;

const char* PingText(const char* s) { return s != nullptr ? s : ""; }

std::wstring PingLocalised(const char* id, uint32_t size)
{
    std::vector<wchar_t> text(size + 1, L'\0');
    Localizer::ConvertLocIDToLocalized(PingText(id), text.data(), size);
    return text.data();
}

}  // namespace

namespace luaping {

uint32_t Ping_AddVector(const char* label, const char* look, vector3 position)
{
    PingManager* pings = PingManager::Instance();
    if (pings == nullptr)
        return 0;
    return pings->addPointPing(PingLocalised(label, kPingLabelSize), PingText(look), position, nullptr);
}

uint32_t Ping_AddPoint(const char* label, const char* look, const char* volume)
{
    Volume* found = GameQuery::FindVolumeByName(PingText(volume), QV2_VT_Any);
    if (found == nullptr) {
        sagaTracefAux("Ping", "Ping_AddPoint: could not find volume (%s)", PingText(volume));
        return 0;
    }
    PingManager* pings = PingManager::Instance();
    return pings != nullptr ? pings->addOwnerPing(PingLocalised(label, kPingLabelSize), PingText(look), found, false) : 0;
}

uint32_t Ping_AddEntGroup(const char* label, const char* look, const char* group)
{
    const ENTGroup* found = universe != nullptr ? universe->getENTGroupManager().getENTGroup(PingText(group)) : nullptr;
    if (found == nullptr) {
        sagaTracefAux("Ping", "Ping_AddEntGroup: could not find entgroup (%s)", PingText(group));
        return 0;
    }
    Selection ships;
    for (Squadron* squadron : found->getSquadrons())
        if (Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr)
            ships.push_back(ship);
    PingManager* pings = PingManager::Instance();
    if (ships.count() == 0 || pings == nullptr)
        return 0;
    return pings->addSelectionPingList(PingLocalised(label, kPingLabelSize), PingText(look), ships);
}

void Ping_Remove(uint32_t id)
{
    if (PingManager* pings = PingManager::Instance(); pings != nullptr && id != 0)
        pings->removePing(id);
}

void Ping_LabelVisible(uint32_t id, bool visible)
{
    if (id == 0) {
        sagaTracefAux("Ping", "Ping_LabelVisible: invalid PingID");
        return;
    }
    if (PingManager* pings = PingManager::Instance())
        pings->setPingLabel(id, visible);
}

void Ping_AddDescription(uint32_t id, uint32_t line, const char* text)
{
    if (id == 0) {
        sagaTracefAux("Ping", "Ping_AddDescription: invalid PingID");
        return;
    }
    if (PingManager* pings = PingManager::Instance())
        pings->setPingDescription(id, line, PingLocalised(text, kPingDescriptionSize));
}

void Ping_AddDescriptionW(uint32_t id, uint32_t line, const wchar_t* text)
{
    if (id == 0) {
        sagaTracefAux("Ping", "Ping_AddDescription: invalid PingID");
        return;
    }
    if (PingManager* pings = PingManager::Instance())
        pings->setPingDescription(id, line, text != nullptr ? text : L"");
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

bool LuaPingLib::Register(LuaConfig& state)
{
    (void)s_pingRegistered;
    using LuaBinding::Bind;
    using namespace luaping;
    state.AddTag("wchar_t", nullptr, nullptr);
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Ping_AddVector, "Ping_AddVector(label, template, {x, y, z})");
    QV_BIND(Ping_AddPoint, "Ping_AddPoint(label, template, volume)");
    QV_BIND(Ping_AddEntGroup, "Ping_AddEntGroup(label, template, group)");
    QV_BIND(Ping_Remove, "Ping_Remove(pingId)");
    QV_BIND(Ping_LabelVisible, "Ping_LabelVisible(pingId, visible)");
    QV_BIND(Ping_AddDescription, "Ping_AddDescription(pingId, line, text)");
    QV_BIND(Ping_AddDescriptionW, "Ping_AddDescriptionW(pingId, line, wideText)");
#undef QV_BIND
    return true;
}

void LuaPingLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }

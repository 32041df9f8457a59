// The legacy ping library: five functions, a group's every ship pinged, ping number 0 traced by
// each function that takes one, description lines 0 to 3 only.
#include "Source/Engine/Network/LuaPing.h"

#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// Limits in characters, without the terminator that Localised makes room for.
constexpr uint32_t kLabelChars = 350;
constexpr uint32_t kDescriptionChars = 1024;
constexpr uint32_t kDescriptionLines = 4;

const char* OrEmpty(const char* s) { return s != nullptr ? s : ""; }

// The buffer is zero-filled and one character longer than the limit passed on (351 for a label of
// 350), so a text that fills the limit still ends in a zero. The returned string stops at the
// first zero.
std::wstring Localised(const char* id, uint32_t chars)
{
    std::vector<wchar_t> text(chars + 1, L'\0');
    Localizer::ConvertLocIDToLocalized(OrEmpty(id), text.data(), chars);
    return text.data();
}

}  // namespace

namespace luaping {

// Returns the new ping's id, or 0 when the volume is not found or there is no ping manager; only
// the first case is traced. A null volume name is looked up as an empty one.
uint32_t Ping_AddPoint(const char* label, const char* look, const char* volume)
{
    Volume* found = GameQuery::FindVolumeByName(OrEmpty(volume), GameQuery::kAnyVolumeKind);
    if (found == nullptr) {
        sagaTracef("Ping_AddPoint: could not find volume (%s)", OrEmpty(volume));
        return 0;
    }
    PingManager* pings = PingManager::Instance();
    return pings != nullptr ? pings->addOwnerPing(Localised(label, kLabelChars), OrEmpty(look), found, false) : 0;
}

uint32_t Ping_AddEntGroup(const char* label, const char* look, const char* group)
{
    // Without a universe the group counts as not found and gets the same trace.
    ENTGroup* found = universe != nullptr ? universe->getENTGroupManager().getENTGroup(OrEmpty(group)) : nullptr;
    if (found == nullptr) {
        sagaTracef("Ping_AddEntGroup: could not find entgroup (%s)", OrEmpty(group));
        return 0;
    }
    const std::wstring text = Localised(label, kLabelChars);
    // Every ship of every squadron, in group order, as the squadrons list them.
    Selection ships;
    for (Squadron* squadron : found->getSquadrons()) {
        if (squadron == nullptr)
            continue;
        const Selection& members = squadron->getShipSelection();
        for (uint32_t i = 0; i < members.count(); ++i)
            ships.push_back_no_find(members[i]);
    }
    PingManager* pings = PingManager::Instance();
    // A group that exists but holds no ships gives 0 without a trace, so a script cannot tell it
    // from a missing ping manager.
    if (ships.count() == 0 || pings == nullptr)
        return 0;
    return pings->addSelectionPingList(text, OrEmpty(look), ships);
}

void Ping_Remove(uint32_t id)
{
    // 0 is what the two adding functions return on failure, so a script that passes on a failed
    // result ends here with a trace.
    if (id == 0) {
        sagaTracef("Ping_Remove: invalid PingID");
        return;
    }
    if (PingManager* pings = PingManager::Instance())
        pings->removePing(id);
}

void Ping_LabelVisible(uint32_t id, bool visible)
{
    if (id == 0) {
        sagaTracef("Ping_LabelVisible: invalid PingID");
        return;
    }
    if (PingManager* pings = PingManager::Instance())
        pings->setPingLabel(id, visible);
}

void Ping_AddDescription(uint32_t id, uint32_t line, const char* text)
{
    if (id == 0) {
        sagaTracef("Ping_AddDescription: invalid PingID");
        return;
    }
    PingManager* pings = PingManager::Instance();
    // The line number is unsigned, so one upper bound is enough: 3 is set, 4 is dropped without a
    // trace.
    if (pings != nullptr && line < kDescriptionLines)
        pings->setPingDescription(id, line, Localised(text, kDescriptionChars));
}

}  // namespace luaping

LuaPingLib& LuaPingLib::instance()
{
    // Built on first use, so the registration that runs during static initialisation finds it
    // ready whatever the order of the source files.
    static LuaPingLib library;
    return library;
}

void LuaPingLib::EnsureRegistered()
{
    // The lookup makes repeated calls harmless: a second one finds the library and adds nothing.
    if (LuaLibMan::GetLibrary("luaping") == nullptr)
        LuaLibMan::AddLibrary("luaping", &instance());
}

namespace {
// The mission state asks for it by name.
const bool s_pingRegistered = (LuaPingLib::EnsureRegistered(), true);
}  // namespace

bool LuaPingLib::Register(LuaConfig& state)
{
    (void)s_pingRegistered;
    using LuaBinding::Bind;
    using namespace luaping;
// The Lua name is the C++ function's own name turned into text, so renaming a function here also
// changes what scripts must call.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Ping_AddPoint, "Ping_AddPoint(label, template, volume)");
    QV_BIND(Ping_AddEntGroup, "Ping_AddEntGroup(label, template, group)");
    QV_BIND(Ping_Remove, "Ping_Remove(pingId)");
    QV_BIND(Ping_LabelVisible, "Ping_LabelVisible(pingId, visible)");
    QV_BIND(Ping_AddDescription, "Ping_AddDescription(pingId, line, text)");
#undef QV_BIND
    return true;
}

void LuaPingLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }

/*
 * Runs the Lua callbacks that ship types name for loading, creation, update and death. One Lua
 * state is shared by all managers, together with the record of the scripts loaded into it, and the
 * two are renewed together at start-up and for a new game. After a level loads, the static records
 * run their load functions for each player slot in use; later each ship's manager finds its type's
 * record through its owner and calls the function named there. Start-up has to come first, since
 * without a state no callback runs.
 */
#include "Source/Engine/CustomCodeManager.h"

#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

LuaConfig* CustomCodeManager::m_pCommandLua = nullptr;
// Holds the paths loaded into the current state. It has to be emptied whenever that state is
// replaced, or scripts would count as loaded in a state that never ran them.
stdext::MSVC2012::hash_map<std::string, bool> CustomCodeManager::s_loadedScripts;

namespace {

// The mission-script libraries the ship scripts may call, registered in this order.
const char* const kLibraries[19] = {
    "luaobjectives", "luauniverse", "luateamquery", "luateamactions", "luasensor",   "luaping",  "statlogging",
    "luasound",      "luahyperspace", "luaplayer",  "luacamera",      "luasky",      "luafx",    "luauserinterface",
    "luaATI",        "lualight",    "luagameevents", "luaselection",  "lualcwatcher",
};

// Lua's base, string, maths and table libraries.
constexpr int kDefaultLibraries = 15;

// The timer is saved with the owner, so a restored ship goes on within its update interval. Loaded
// scripts aren't part of it; callLuaCallbackFunc loads them again when needed.
constexpr SaveData kCustomCodeManagerRows[2] = {
    SaveRow::Kind("m_owner", QV_SAVE_OFFSET(CustomCodeManager, m_owner), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_timeSinceLastLuaUpdate", QV_SAVE_OFFSET(CustomCodeManager, m_timeSinceLastLuaUpdate), 4, 1,
                   SDF_Determ),
};

LuaConfig* MakeState()
{
    auto* state = new LuaConfig(nullptr);
    state->RegisterDefaultLibs(kDefaultLibraries);
    for (const char* library : kLibraries)
        state->RegisterLibrary(library);
    return state;
}

// Libraries are deregistered while the state still exists. The pointer is taken by reference and
// nulled, so a second call does nothing.
void DeleteState(LuaConfig*& state)
{
    if (state == nullptr)
        return;
    for (const char* library : kLibraries)
        state->DeRegisterLibrary(library);
    delete state;
    state = nullptr;
}

}  // namespace

// ---- The shared state ----------------------------------------------------------------------

bool CustomCodeManager::Startup()
{
    DeleteState(m_pCommandLua);
    m_pCommandLua = MakeState();
    s_loadedScripts.clear();
    return true;
}

bool CustomCodeManager::Shutdown()
{
    DeleteState(m_pCommandLua);
    s_loadedScripts.clear();
    return true;
}

void CustomCodeManager::NewGame()
{
    // Only a state the start-up made is replaced: without it (a tool, a test without the
    // application) the callbacks stay off as before.
    if (m_pCommandLua == nullptr)
        return;
    // A fresh state drops the globals and functions that scripts left behind in the previous game.
    DeleteState(m_pCommandLua);
    m_pCommandLua = MakeState();
    s_loadedScripts.clear();
}

bool CustomCodeManager::IsScriptLoaded(const std::string& path)
{
    return s_loadedScripts.lower_bound(path) != s_loadedScripts.end();
}

bool CustomCodeManager::LoadScriptOnce(const std::string& path, const char* who, const char* missingName)
{
    // True means the script is in the state, whether it was loaded now or earlier. Without a state
    // the answer is false.
    if (m_pCommandLua == nullptr || IsScriptLoaded(path))
        return m_pCommandLua != nullptr;
    if (path.empty()) {
        dbWarningfAux(0, "%s :  No script file for %s", who, missingName != nullptr ? missingName : "");
        return false;
    }
    if (!m_pCommandLua->LoadFile(path.c_str())) {
        dbWarningfAux(0, "%s :  Cannot load %s", who, path.c_str());
        return false;
    }
    // Recorded only after a successful load, so a file that failed is tried again at the next
    // call.
    s_loadedScripts[path] = true;
    return true;
}

// ---- The record ----------------------------------------------------------------------------

void CustomCodeManagerStatic::onLoad(int32_t playerIndex) const
{
    LuaConfig* state = CustomCodeManager::GetLuaState();
    if (state == nullptr)
        return;
    if (!CustomCodeManager::LoadScriptOnce(m_scriptFile, "CustomCodeManagerStatic::onLoad", m_loadFunction.c_str()))
        return;
    // The file loads once, but this call is made for each player: three ship types sharing a
    // script, each naming a load function, with two players make one load and six calls.
    if (!m_loadFunction.empty())
        LuaBinding::Call<void>().Execute(state, m_loadFunction.c_str(), static_cast<int>(playerIndex));
}

void CustomCodeManagerStatic::postLevelLoaded()
{
    if (!GameSettings::Started())
        return;
    const GameSettings& settings = *GameSettings::Instance();
    std::vector<uint32_t> ids;
    Qv2Identify::GetEntStaticIds(ids);
    for (uint32_t player = 0; player < settings.getMaxPlayers(); ++player) {
        // Slots whose type is PST_Open or above are passed over.
        if (settings.getPlayerType(player) >= GameSettings::PST_Open)
            continue;
        for (uint32_t id : ids) {
            // The ids cover other entity types too; the cast leaves null for those, and they are
            // skipped.
            const auto* type = dynamic_cast<const ShipStatic*>(Qv2Identify::GetStatic(id));
            if (type != nullptr && type->customCodeData != nullptr)
                type->customCodeData->onLoad(static_cast<int32_t>(player));
        }
    }
}

// ---- The manager ---------------------------------------------------------------------------

CustomCodeManager::CustomCodeManager(const EntID& owner) : SaveObject(true), m_owner(owner)
{
    // The manager follows its ship in whether it is saved, so a ship left out of a save doesn't
    // leave a manager behind in it.
    if (const Ship* ship = owner.getShipPtr())
        setSaveable(ship->isSaveable());
}

// Used when loading a game: the owner isn't set here but arrives through restore.
CustomCodeManager::CustomCodeManager(SaveGameData*) : SaveObject(true) {}

Ship* CustomCodeManager::owner() const { return m_owner.getShipPtr(); }

Ship* CustomCodeManager::aliveOwner() const
{
    return m_owner.getAliveEntPtr() != nullptr ? m_owner.getShipPtr() : nullptr;
}

// Looked up afresh at each call instead of being stored, so a ship that has gone gives null rather
// than a stale record.
const CustomCodeManagerStatic* CustomCodeManager::getStatic() const
{
    const Ship* ship = owner();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr ? type->customCodeData.get() : nullptr;
}

void CustomCodeManager::onCreation()
{
    const CustomCodeManagerStatic* record = aliveOwner() != nullptr ? getStatic() : nullptr;
    if (record != nullptr)
        callLuaCallbackFunc(record->m_scriptFile.c_str(), record->m_createFunction.c_str());
}

void CustomCodeManager::onDeath()
{
    // Asks for the owner without the alive test used by creation and update, because a dying ship
    // may no longer pass it and would miss its death callback.
    const CustomCodeManagerStatic* record = owner() != nullptr ? getStatic() : nullptr;
    if (record != nullptr)
        callLuaCallbackFunc(record->m_scriptFile.c_str(), record->m_deathFunction.c_str());
}

void CustomCodeManager::update(float dt)
{
    const CustomCodeManagerStatic* record = aliveOwner() != nullptr ? getStatic() : nullptr;
    if (record == nullptr)
        return;
    m_timeSinceLastLuaUpdate += dt;
    // The time has to exceed the interval, and the remainder is dropped: with interval 1.0 and
    // steps of 0.4 the function runs at 1.2 and next at 2.4. The timer starts over whether or not
    // the call succeeded.
    if (m_timeSinceLastLuaUpdate > record->m_updateInterval) {
        callLuaCallbackFunc(record->m_scriptFile.c_str(), record->m_updateFunction.c_str());
        m_timeSinceLastLuaUpdate = 0.0f;
    }
}

bool CustomCodeManager::callLuaCallbackFunc(const char* scriptFile, const char* function)
{
    const std::string path = scriptFile != nullptr ? scriptFile : "";
    // A failed load is warned of and the call still goes ahead: an earlier file may define it.
    if (m_pCommandLua != nullptr && !IsScriptLoaded(path)) {
        if (path.empty()) {
            dbWarningfAux(0, "CustomCommandManager::callLuaCallbackFunc :  No script file for %s",
                          function != nullptr ? function : "");
            return false;
        }
        LoadScriptOnce(path, "CustomCommandManager::callLuaCallbackFunc", function);
    }
    Ship* ship = owner();
    const CustomCodeManagerStatic* record = getStatic();
    // Tested after the load above, so a script is loaded even when this particular callback has no
    // name.
    if (function == nullptr || function[0] == '\0' || m_pCommandLua == nullptr || ship == nullptr || record == nullptr)
        return false;
    Squadron* squadron = ship->getSquadron();
    std::string group = record->m_groupName;
    if (universe != nullptr && squadron != nullptr) {
        ENTGroupManager& groups = universe->getENTGroupManager();
        // A group named by the record is emptied and then given just this ship's squadron, so the
        // script finds only the caller in it. Ships sharing the name reuse the group, so its
        // content holds for one call.
        if (!group.empty()) {
            ENTGroup* named = groups.getENTGroup(group.c_str());
            if (named != nullptr)
                named->getSquadrons().clear();
            else
                named = groups.addENTGroup(group.c_str());
            if (named != nullptr)
                named->addSquadronToENTGroup(squadron);
        } else if (const char* own = groups.getENTGroup(squadron)) {
            // Without a name in the record, the script gets the group the squadron already belongs
            // to, or an empty string if there is none.
            group = own;
        }
    }
    const Player* player = ship->getPlayerOwner();
    // The script function receives the group name, the player index (-1 for a ship without an
    // owning player) and the ship's id, in that order.
    return LuaBinding::Call<void>().Execute(m_pCommandLua, function, group.c_str(),
                                            player != nullptr ? static_cast<int>(player->m_playerIndex) : -1,
                                            static_cast<unsigned int>(ship->getID()));
}

bool CustomCodeManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kCustomCodeManagerRows>(data, *this, "CustomCodeManager", this, type);
}

bool CustomCodeManager::restore(SaveGameData* data)
{
    // Has to use the same rows and chunk name as save, or the stored fields wouldn't be found
    // again.
    return data->readChunksOf(*this, "CustomCodeManager", this, kCustomCodeManagerRows);
}

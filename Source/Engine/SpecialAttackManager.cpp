/*
 * Reads the special attacks from a Lua table into one list and answers two lookups on it, name to
 * index and index to display text. startup makes the single instance and fills the list, shutdown
 * deletes it, and both lookups cope with having no instance. An index is simply the position in
 * load order.
 */
#include <cwchar>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

SpecialAttackManager* SpecialAttackManager::s_instance = nullptr;

bool SpecialAttackManager::startup()
{
    // A repeated call leaves the loaded list alone, so entries are not appended twice.
    if (s_instance != nullptr)
        return true;
    s_instance = new SpecialAttackManager();
    return s_instance->loadScripts();
}

bool SpecialAttackManager::loadScripts()
{
    if (!FilePath::FileExists(kFile)) {
        dbFatalfAux("Unable to load SpecialAttacks.lua, the file does not exist");
        return false;
    }
    LuaConfig config("SpecialAttacks");
    if (!config.LoadFile(kFile)) {
        dbTracefAux("Unable to load SpecialAttacks.lua, there were errors in the file, see the %s for details", kLogName);
        return false;
    }
    // A script without the table counts as success with an empty list, unlike a missing or broken
    // file.
    if (config.GetType("Attacks") != LuaConfig::LT_Table) {
        dbTracefAux("Could not find the \"Attacks\" table in SpecialAttacks.lua, no attacks loaded");
        return true;
    }
    config.PushTable("Attacks");
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        if (entry.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(entry.name.c_str());
        Attack attack;
        std::string locId;
        config.GetString("1", attack.name);
        // The attack is added even when its text is missing or cannot be converted, so the indices
        // of later attacks do not shift.
        if (config.GetString("2", locId)) {
            wchar_t display[kMaxDisplayText + 1] = {};
            if (Localizer::ConvertLocIDToLocalized(locId.c_str(), display, kMaxDisplayText + 1))
                attack.displayText = display;
        }
        m_attacks.push_back(std::move(attack));
        config.PopTable();
    }
    config.PopTable();
    return true;
}

bool SpecialAttackManager::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

int32_t SpecialAttackManager::lookUpAttack(const std::string& name)
{
    if (s_instance != nullptr) {
        const std::vector<Attack>& attacks = s_instance->m_attacks;
        for (size_t i = 0; i < attacks.size(); ++i) {
            if (attacks[i].name == name)
                return static_cast<int32_t>(i);
        }
    }
    dbTracefAux("Couldn't find special attack %s, check ship tuning and SpecialAttacks.lua", name.c_str());
    // Index 0 is also the first attack's, so only the trace shows that the name was unknown.
    return 0;
}

const std::wstring& SpecialAttackManager::getSpecialAttackName(uint32_t index)
{
    // Static, because the caller receives a reference that must outlive the call.
    static const std::wstring kNone;
    if (s_instance == nullptr || index >= s_instance->m_attacks.size())
        return kNone;
    return s_instance->m_attacks[index].displayText;
}

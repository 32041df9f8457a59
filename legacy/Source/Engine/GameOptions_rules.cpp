// The legacy program's loading of the rules: the rules' archive and string table, the option
// choices of the Lua file's GameSetupOptions (at most as many as the settings hold) and the
// folders of its Directories table over the three defaults; a reload restarts the level
// catalogue over the new folders.
#include "Source/Engine/GameOptions.h"

#include <string>

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The folders every rules set has unless its file names others.
const std::pair<const char*, const char*> kDefaultDirectories[] = {
    {"Levels", "data:LevelData\\Multiplayer\\Deathmatch\\"},
    {"ProfileLevels", "profiles:Levels\\Deathmatch\\"},
    {"AI", "data:AI\\"},
};

const GameRulesLibrary::GameRulesDescription* DescriptionOf(const MD5Hash& rules)
{
    const GameRulesLibrary* library = GameRulesLibrary::Instance();
    return library != nullptr ? library->GetDescription(rules) : nullptr;
}

}  // namespace

bool GameOptions::Reload(const MD5Hash& rules)
{
    delete s_instance;
    s_instance = nullptr;
    s_instance = new GameOptions(rules);
    LevelManager::Restart(s_instance->GetDirectory("Levels"), s_instance->GetDirectory("ProfileLevels"));
    return true;
}

GameOptions::GameOptions(const MD5Hash& rules) : GameOptionsCore(rules)
{
    const GameRulesLibrary::GameRulesDescription* description = DescriptionOf(rules);
    MountRulesArchive(description != nullptr ? description->archive : std::string(),
                      description != nullptr ? description->name : std::string());
    LoadGameRulesFile(rules);
}

GameOptions::~GameOptions() { UnmountRulesArchive(); }

bool GameOptions::LoadGameRulesFile(const MD5Hash& rules)
{
    const GameRulesLibrary::GameRulesDescription* description = DescriptionOf(rules);
    const std::string path = description != nullptr ? description->path : std::string();
    LuaConfig config("GameOptions");
    if (path.empty() || !config.LoadFile(path.c_str())) {
        dbFatalfAux("Warning: error loading options file (%s)", path.c_str());
        return false;
    }

    if (config.GetType("GameSetupOptions") != LuaConfig::LT_Table) {
        dbFatalfAux("Cannot find 'GameSetupOptions' in '%s' - incorrect format.", path.c_str());
    } else {
        config.PushTable("GameSetupOptions");
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            if (it.type != LuaConfig::LT_Table)
                continue;
            // The settings keep one value per choice in a list of fixed length: a choice past it
            // would have nowhere to keep its value.
            if (m_choices.size() == kMaxChoices) {
                dbTracefAux("GameOptions: '%s' has more than %u choices; '%s' and the ones after it are ignored",
                            path.c_str(), static_cast<unsigned>(kMaxChoices), it.name.c_str());
                break;
            }
            m_choices.emplace_back();
            m_choices.back().Parse(config, it.name.substr(0, 255).c_str());
        }
        config.PopTable();
    }

    for (const auto& [name, folder] : kDefaultDirectories)
        m_directories[name] = folder;
    if (config.GetType("Directories") == LuaConfig::LT_Table) {
        config.PushTable("Directories");
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            std::string folder;
            if (config.GetString(it.name.c_str(), folder))
                m_directories[it.name] = folder;
        }
        config.PopTable();
    }
    return true;
}

const char* GameOptions::GetDirectory(const char* name) const
{
    const auto found = name != nullptr ? m_directories.find(name) : m_directories.end();
    return found != m_directories.end() ? found->second.c_str() : "";
}

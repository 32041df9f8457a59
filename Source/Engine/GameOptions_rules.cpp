// The current edition's loading of the rules: the catalogue's version, the rules file's tags and
// number and string properties with those of the rules' data folders, and the content filters.
#include "Source/Engine/GameOptions.h"

#include <string>
#include <vector>

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/TagManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Ends in a separator because entry names are appended to it directly.
const char kRulesDataFolder[] = "data:Scripts\\Rules\\";

// The comma-separated pieces of a list, empty ones left out.
std::vector<std::string> Entries(const std::string& list)
{
    std::vector<std::string> out;
    size_t start = 0;
    // Equality is allowed so that a start just past a trailing comma still yields an empty piece
    // and a normal end. "a,,b," gives "a" and "b". Spaces are not trimmed: "a, b" gives "a" and "
    // b".
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string piece = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty())
            out.push_back(piece);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// Every file the pattern finds, as a path in the pattern's folder, in the order the search yields.
std::vector<std::string> FilesOf(const std::string& folder, const char* pattern)
{
    std::vector<std::string> out;
    const std::string search = folder + pattern;
    FilePath::FindState state;
    char found[kPathMax + 1] = {};
    for (bool more = FilePath::FindFirst(search.c_str(), found, &state); more; more = FilePath::FindNext(found, &state)) {
        char drive[kPathMax + 1] = {};
        char dir[kPathMax + 1] = {};
        char name[kPathMax + 1] = {};
        char extension[kPathMax + 1] = {};
        FilePath::SplitPath(found, drive, dir, name, extension);
        // Only the name and extension of the find are kept and put behind the folder, so the
        // result does not depend on what directory the search reports. The folder must therefore
        // end in a separator.
        out.push_back(folder + name + extension);
    }
    return out;
}

// The named set, made when absent.
TagSet* Made(TagSet*& set)
{
    // The parameter is a reference to the pointer, so a set created here is stored in the caller's
    // member and found again by the next call.
    if (set == nullptr)
        set = TagManager::TagSetCreate(nullptr);
    return set;
}

}  // namespace

// Construction and loading ------------------------------------------------------------------------

bool GameOptions::Reload(const MD5Hash& rules, float version)
{
    // The old instance goes first because its destructor unmounts its archive, which must happen
    // before the new rules mount theirs. While the constructor runs, i() returns null, and
    // pointers taken from the old instance are dead.
    delete s_instance;
    s_instance = nullptr;
    s_instance = new GameOptions(rules, version);
    return true;
}

GameOptions::GameOptions(const MD5Hash& rules, float version) : GameOptionsCore(rules)
{
    const GameRulesLibrary* library = GameRulesLibrary::Instance();
    // Without a library or a matching entry the instance still comes into being, with no choices,
    // no tags and version 1.0. The mount below then runs with empty names, which still drops a
    // string table the previous rules brought.
    const GameRulesLibrary::GameRulesDescription* description = library != nullptr ? library->GetDescription(rules) : nullptr;
    if (description != nullptr && version > 0.0f && version != description->saveGameVersion)
        dbTracefAux("GameRules: Using version %2.4f, wanted version %2.4f\n", description->saveGameVersion, version);

    // The catalogue's archive name of a rules set (empty for every set of the data folder).
    MountRulesArchive(description != nullptr ? description->unused : std::string(),
                      description != nullptr ? description->fileName : std::string());

    // Must follow the mount: LoadRulesFile localises the choices' names as it parses them, and
    // needs the rules' string table in place for that.
    if (description != nullptr) {
        m_singlePlayer = description->singlePlayer;
        m_rulesVersion = description->saveGameVersion;
        LoadRulesFile(description->path.c_str());
    }
}

GameOptions::~GameOptions()
{
    // The base class destructor does not unmount, so it has to be done here.
    UnmountRulesArchive();
    for (TagSet** set : {&m_levelPassTags, &m_levelFailTags, &m_racePassTags, &m_raceFailTags, &m_rulesTags}) {
        TagManager::TagSetDestroy(*set);
        *set = nullptr;
    }
    PropManager::NumPropsDestroy(m_numProps);
    PropManager::StrPropsDestroy(m_strProps);
    m_numProps = nullptr;
    m_strProps = nullptr;
}

void GameOptions::LoadRulesFile(const char* path)
{
    LuaConfig config("GameOptions");
    if (!config.LoadFile(path)) {
        dbFatalfAux("Warning: error loading options file (%s)", path);
        return;
    }
    char drive[kPathMax + 1] = {};
    char dir[kPathMax + 1] = {};
    char name[kPathMax + 1] = {};
    char extension[kPathMax + 1] = {};
    FilePath::SplitPath(path, drive, dir, name, extension);
    // The rules' name is the file's name without folder and extension: "x.lua" gives "x". The data
    // folders and the filters go by it.
    m_rulesName = name;

    m_racePaths = m_rulesName;
    config.GetString("Race_Paths", m_racePaths);
    // Config_Paths names further folders of races' and formations' data; the rules' own data
    // folders stay the rules name's.
    std::string configPaths;
    // With Race_Paths "a" and Config_Paths "b,c" the race paths become "a,b,c", while
    // m_configPaths stays the rules' name alone.
    if (config.GetString("Config_Paths", configPaths) && !configPaths.empty())
        m_racePaths += "," + configPaths;
    m_configPaths = m_rulesName;

    std::string tags;
    // Command line tags enter the same sets that LoadTags fills afterwards, so they add to the
    // rules' own tags and do not replace them.
    if (CmdLine::Get("lvlPassTags", tags) && !tags.empty())
        TagManager::TagSetAddTags(Made(m_levelPassTags), tags.c_str());
    tags.clear();
    if (CmdLine::Get("lvlFailTags", tags) && !tags.empty())
        TagManager::TagSetAddTags(Made(m_levelFailTags), tags.c_str());

    LoadTags(config);
    // Both property sets must exist before LoadProps, which loads into them without creating them.
    m_numProps = PropManager::NumPropsCreate(nullptr);
    m_strProps = PropManager::StrPropsCreate(nullptr);
    LoadProps(config);

    // For rules "x" this searches the Tags and Props folders below "data:Scripts\Rules\x\". These
    // files come after the rules file and add to the same sets; one that fails to load is skipped.
    for (const std::string& entry : Entries(m_configPaths)) {
        const std::string folder = kRulesDataFolder + entry + "\\";
        for (const std::string& file : FilesOf(folder + "Tags\\", "*.lua")) {
            // A fresh config for each file keeps one file's values from being read again as the
            // next one's.
            LuaConfig part("GameOptions");
            if (part.LoadFile(file.c_str()))
                LoadTags(part);
        }
        for (const std::string& file : FilesOf(folder + "Props\\", "*.lua")) {
            LuaConfig part("GameOptions");
            if (part.LoadFile(file.c_str()))
                LoadProps(part);
        }
    }

    // Leaving here loses only the choices; the tags and properties loaded above remain.
    if (config.GetType("GameSetupOptions") != LuaConfig::LT_Table) {
        dbFatalfAux("Cannot find 'GameSetupOptions' in '%s' - incorrect format.", path);
        return;
    }
    config.PushTable("GameSetupOptions");
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        // Parse pushes the choice's table and pops it again, so GameSetupOptions is back on top
        // for the next NextEntry. The order of the entries becomes the order of m_choices.
        m_choices.emplace_back();
        m_choices.back().Parse(config, it.name.substr(0, 255).c_str());
    }
    config.PopTable();
}

void GameOptions::LoadTags(LuaConfig& config)
{
    struct Pair {
        const char* tags;
        const char* tagSets;
        TagSet** set;
    };
    // Holds the addresses of the members, so that a set made in the loop is stored in this object.
    const Pair pairs[] = {
        {"Level_Pass_Tags", "Level_Pass_TagSets", &m_levelPassTags},
        {"Level_Fail_Tags", "Level_Fail_TagSets", &m_levelFailTags},
        {"Race_Pass_Tags", "Race_Pass_TagSets", &m_racePassTags},
        {"Race_Fail_Tags", "Race_Fail_TagSets", &m_raceFailTags},
        {"Tags", "TagSets", &m_rulesTags},
    };
    for (const Pair& pair : pairs) {
        std::string tags;
        std::string tagSets;
        config.GetString(pair.tags, tags);
        config.GetString(pair.tagSets, tagSets);
        // A set is made only when there is something to add, so a rules set without such tags
        // leaves the member null. Later calls add to a set that already exists.
        if (tags.empty() && tagSets.empty())
            continue;
        TagSet* set = Made(*pair.set);
        TagManager::TagSetAddTags(set, tags.c_str());
        TagManager::TagSetAddNamedTags(set, tagSets.c_str());
    }
}

void GameOptions::LoadProps(LuaConfig& config)
{
    float priority = 1.0f;
    config.GetFloat("Number_Properties_Priority", priority, 1.0f);
    PropManager::NumPropsLoadTable(m_numProps, config, "Number_Properties", priority);
    // Reset so that the numbers' priority does not carry over to the strings.
    priority = 1.0f;
    config.GetFloat("String_Properties_Priority", priority, 1.0f);
    PropManager::StrPropsLoadTable(m_strProps, config, "String_Properties", priority);
}

// Queries ------------------------------------------------------------------------------------------

bool GameOptions::doRulesHaveTag(const char* tag) const
{
    // The set is null when no file named any rules tags; the answer is then false.
    return m_rulesTags != nullptr && tag != nullptr && TagManager::TagSetContains(m_rulesTags, tag);
}

bool GameOptions::doRulesHaveNum(const char* name, float& out) const
{
    // The property sets stay null when the rules were unknown or their file did not load.
    return m_numProps != nullptr && name != nullptr && PropManager::NumPropsFind(m_numProps, name, out);
}

bool GameOptions::doRulesHaveStr(const char* name, std::string& out) const
{
    return m_strProps != nullptr && name != nullptr && PropManager::StrPropsFind(m_strProps, name, out);
}

void GameOptions::GatherRulesData(LuaConfig& config, const char* folder, const char* pattern) const
{
    // All files go into the caller's one config. A file that fails to load is passed over and the
    // caller is not told.
    for (const std::string& entry : Entries(m_configPaths)) {
        const std::string path = std::string(kRulesDataFolder) + entry + "\\" + folder + "\\";
        for (const std::string& file : FilesOf(path, pattern))
            config.LoadFile(file.c_str());
    }
}

void GameOptions::ApplyContentFilters(bool levels) const
{
    // Races and formations are given the race paths, which include the Config_Paths folders;
    // levels are filtered by the rules' name and tags alone. Tag sets that were never made are
    // passed as null.
    Race::ReFilter(m_rulesName.c_str(), m_racePaths.c_str(), m_racePassTags, m_raceFailTags);
    if (StrikeGroupFormationManager::hasInstance())
        StrikeGroupFormationManager::getInstance()->ReFilter(m_rulesName.c_str(), m_racePaths.c_str());
    if (levels)
        LevelManager::instance()->ReFilter(m_rulesName.c_str(), m_levelPassTags, m_levelFailTags);
}

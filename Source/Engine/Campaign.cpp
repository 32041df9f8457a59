/*
 * Leads a player through the missions of one campaign, described by a Lua file whose "Mission"
 * table is numbered from 1. StartCampaign opens that file in m_state, and ResumeCampaign takes the
 * mission from the profile and requests a start or a load. PreLoad, PostLoad and PostLevel then
 * run the mission's Lua functions around play, and a win moves on to the next mission. The
 * function references in m_level belong to m_state, so they must be dropped before that state is
 * replaced. Progress is mirrored in the profile; a saved game carries just the mission number and
 * campaign name, from which postRestore rebuilds paths, state and level record.
 */
#include "Source/Engine/Campaign.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/Timer.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// AddStateAlias and CloseCampaign must use the same alias and source pair, and postRestore
// recognises the alias by its source name.
constexpr const char* kAlias = "campaign";
constexpr const char* kAliasSource = "campaignstate";
constexpr const char* kDataFolder = "Data:\\LevelData\\Campaign\\";
// Counted in wide characters, including the terminator.
constexpr uint32_t kTextMax = 1024;
// The online-service client's field kind of a 64-bit integer.
constexpr int32_t kLongField = 4;

struct CampaignSaveAccess {
    static const SaveData rows[2];
};

// The Lua state, the paths and the level record are not saved, because they follow from these two
// fields. A new member that cannot be derived from them needs a row of its own to survive a
// restore.
const SaveData CampaignSaveAccess::rows[2] = {
    SaveRow::Plain("m_currentMission", QV_SAVE_OFFSET(Campaign, m_currentMission), 4, 1, SDF_None),
    SaveRow::Kind("m_campaignName", QV_SAVE_OFFSET(Campaign, m_campaignName), SDT_String, 1, sizeof(std::string),
                  SDF_None),
};

// The object itself outlives Shutdown, which frees just its Lua state; hence the null checks on
// m_state in the methods.
Campaign gCampaign;

std::string Lower(std::string text)
{
    // tolower is defined for EOF and unsigned char values; without the inner cast a byte above 127
    // could arrive as a negative number.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// Turns each byte into one wide character without decoding, which suits plain ASCII directory
// names.
std::wstring Widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The fallback serves two cases: the key has no string, or its text cannot be localised.
std::wstring LocalizedOr(LuaConfig& config, const char* key, const std::wstring& fallback)
{
    std::string text;
    if (!config.GetString(key, text))
        return fallback;
    std::wstring out(kTextMax, L'\0');
    if (!Localizer::ConvertLocIDToLocalized(text.c_str(), out.data(), kTextMax))
        return fallback;
    // Copying from c_str() stops at the terminator; returning the buffer itself would give a
    // string of 1024 characters padded with nulls.
    return std::wstring(out.c_str());
}

// The profile's number under `key` in the open table, truncated toward zero; `fallback` when it
// is missing.
int ProfileNumber(LuaConfig& fields, const char* key, int fallback)
{
    double value = 0.0;
    return fields.GetNumber(key, value) ? static_cast<int>(value) : fallback;
}

// Entries are looked up by text, so mission 3 is asked for as "3".
std::string MissionKey(unsigned int index) { return std::to_string(index); }

}  // namespace

namespace {

void RequestStart()
{
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

void RequestLoad(const std::string& path)
{
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_LoadGame, path);
}

}  // namespace

// These hooks can be replaced or set to null; the callers test them before use, and a null hook
// means that the step is skipped.
void (*Campaign::s_requestStart)() = &RequestStart;
void (*Campaign::s_reloadLocalization)() = nullptr;
void (*Campaign::s_requestLoad)(const std::string& path) = &RequestLoad;

Campaign* Campaign::Instance() { return &gCampaign; }

bool Campaign::Initialize()
{
    Campaign& c = gCampaign;
    // CloseCampaign comes first because it needs the campaign name to know whether an alias has to
    // go. It does nothing without a name, so Clear still follows. Both must run while the old
    // state exists, since Clear releases references held in it; the assignment to m_state below
    // destroys that state.
    c.CloseCampaign();
    c.Clear();
    ReleaseCampaignMovieFunctions();
    c.m_state = std::make_unique<LuaConfig>("Campaign");
    c.BindGlobals();
    return true;
}

bool Campaign::Shutdown()
{
    Campaign& c = gCampaign;
    c.CloseCampaign();
    c.Clear();
    ReleaseCampaignMovieFunctions();
    // Freed last, after the references and movie functions that depend on it.
    c.m_state.reset();
    return true;
}

void Campaign::Clear()
{
    // m_difficultyName is deliberately not cleared below: StartCampaign calls Clear first and
    // afterwards writes the difficulty chosen earlier into the profile.
    if (m_state != nullptr)
        DropReferences(m_level);
    m_level = Level();
    m_currentMission = 0;
    // -1 means not counted yet, which makes getNumLevels look in the table; 0 means counted and
    // empty.
    m_levelCount = -1;
    m_campaignName.clear();
    m_campaignFolder.clear();
    m_campaignFile.clear();
    m_levelDirectory.clear();
}

void Campaign::BindGlobals()
{
    // Must run before a campaign file is loaded into the state, as LoadCampaignFile does, so that
    // the script finds these names while it executes.
    if (m_state == nullptr)
        return;
    // The ways a mission script may bring a fleet in or out, for the mission functions.
    static const struct {
        const char* name;
        int value;
    } kNumbers[] = {{"Nothing", 0}, {"NISDirect", 1}, {"HyperspaceIn", 2}, {"HyperspaceOut", 3},
                    {"FadeIn", 4},  {"FadeOut", 5},   {"ZoomIn", 6},       {"ZoomOut", 7}};
    for (const auto& number : kNumbers)
        m_state->SetNumber(number.name, number.value);
    BindCampaignMovieFunctions(*m_state);
}

void Campaign::RebuildPaths()
{
    m_campaignFile = std::string(kDataFolder) + m_campaignName + ".campaign";
    m_campaignFolder = std::string(kDataFolder) + m_campaignName + "\\";
    m_levelDirectory = m_campaignFolder + m_level.directory;
}

void Campaign::AddStateAlias()
{
    char path[1024];
    std::snprintf(path, sizeof path, "player:Campaign\\%s", m_campaignName.c_str());
    // Without a player folder the campaign still opens; it just has no state alias of its own.
    if (!FilePath::ConvertFromAlias(path, SM_ReadWrite, false)) {
        dbTracefAux("Campaign: no player folder for the campaign state of %s", m_campaignName.c_str());
        return;
    }
    // The previous campaign's folder is registered under the same names, so it is removed before
    // the new one is added.
    FilePath::RemoveAlias(kAlias, kAliasSource);
    FilePathHD* source = FilePathHD::Create(path, SM_ReadWrite);
    if (source == nullptr || !FilePath::AddAlias(kAlias, kAliasSource, 100, source, false))
        dbWarningfAux(0, "Campaign: cannot reach the campaign state folder %s", path);
}

bool Campaign::LoadCampaignFile()
{
    ReleaseCampaignMovieFunctions();
    // A new state keeps globals of an earlier campaign file out of this one. Reference numbers
    // taken from the old state mean nothing here, so m_level must already be empty; StartCampaign
    // and GameRestore call Clear for that reason.
    m_state = std::make_unique<LuaConfig>("Campaign");
    BindGlobals();
    if (!m_state->LoadFile(m_campaignFile.c_str())) {
        dbFatalfAux("Error: could not load campaign file (%s)", m_campaignFile.c_str());
        return false;
    }
    return true;
}

// Null when there is no profile manager or no current profile; callers go on without saving
// progress.
PlayerProfile* Campaign::Profile() const
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

bool Campaign::StartCampaign(const char* name, const char*)
{
    // Must precede the assignment of the name, which Clear erases. Lower case then gives the paths
    // and the profile's table one spelling.
    Clear();
    m_campaignName = Lower(name != nullptr ? name : "");
    if (m_campaignName.empty())
        return false;
    AddStateAlias();
    int maxMission = 0;
    if (PlayerProfile* profile = Profile()) {
        LuaConfig& fields = profile->GetFields();
        fields.PushTableEx(m_campaignName.c_str());
        maxMission = ProfileNumber(fields, "maxmission", 0);
        fields.SetString("difficulty", m_difficultyName.c_str());
        fields.PopTable();
    }
    // 0 means that the profile records no mission reached in this campaign, or that there is no
    // profile, so the persistent data starts afresh.
    if (maxMission == 0)
        PersistantData::Reset();
    RebuildPaths();
    if (!LoadCampaignFile()) {
        // A campaign without its description cannot run: it is closed again.
        CloseCampaign();
        return false;
    }
    // PreLoad later finds its level by name in LevelManager, so the campaign's levels have to be
    // prepared here.
    if (LevelManager* levels = LevelManager::instance()) {
        levels->SetMode(LevelDesc::Campaign);
        levels->PrepCampaignLevels(m_campaignFolder.c_str(), *m_state);
    }
    return true;
}

bool Campaign::CloseCampaign()
{
    // The name doubles as the mark of an open campaign: an empty one means there is nothing to
    // close.
    if (m_campaignName.empty())
        return false;
    Clear();
    FilePath::RemoveAlias(kAlias, kAliasSource);
    return true;
}

void Campaign::DropReferences(Level& record)
{
    // A reference keeps its Lua function alive in the state until it is removed. The number is
    // then overwritten so that the stale value is not used again.
    for (int* reference : {&record.preload, &record.postload, &record.postlevel}) {
        if (*reference >= 0 && m_state != nullptr)
            m_state->RemoveRef(*reference);
        *reference = Level::kNotTaken;
    }
}

void Campaign::LoadLevelData(unsigned int index, Level& record)
{
    // Overwrites the record without releasing its references, so a caller that reuses a record
    // must call DropReferences first, as UpdateLevelData does.
    record = Level();
    if (m_state == nullptr || m_state->GetType("Mission") != LuaConfig::LT_Table) {
        m_levelCount = 0;
        return;
    }
    m_state->PushTable("Mission");
    // The entry count is also taken as the highest mission number, so missions must be numbered
    // from 1 without gaps.
    m_levelCount = m_state->CountEntry();
    if (index > static_cast<unsigned int>(m_levelCount) || index == 0) {
        // Beyond the table (or before it): the campaign starts again at its first mission and the
        // profile is repaired to match.
        if (PlayerProfile* profile = Profile()) {
            LuaConfig& fields = profile->GetFields();
            fields.SetString("lastcampaign", m_campaignName.c_str());
            fields.PushTableEx(m_campaignName.c_str());
            fields.SetNumber("scenario", 1);
            // With five missions, a stored maxmission of 7 becomes 1, while a stored 4 is left
            // alone.
            if (ProfileNumber(fields, "maxmission", 0) > m_levelCount)
                fields.SetNumber("maxmission", 1);
            fields.PopTable();
            if (PlayerProfileMan* profiles = PlayerProfileMan::Instance())
                profiles->ProfileSave();
        }
        m_currentMission = 1;
        // The local index has to follow m_currentMission, because the key below is built from it.
        index = 1;
    }
    const std::string key = MissionKey(index);
    // An entry that is not a table leaves the record at its defaults. "Mission" is closed on this
    // path as well.
    if (m_state->GetType(key.c_str()) != LuaConfig::LT_Table) {
        m_state->PopTable();
        return;
    }
    m_state->PushTable(key.c_str());
    // The reference lets the function be called after these tables are closed. A missing entry, or
    // one that is not a function, yields kNone, and RunMissionFunction has nothing to run.
    const auto reference = [this](const char* name) {
        return m_state->GetType(name) == LuaConfig::LT_Function ? m_state->CreateRef(name) : Level::kNone;
    };
    record.preload = reference("preload");
    record.postload = reference("postload");
    record.postlevel = reference("postlevel");
    m_state->GetString("directory", record.directory);
    m_state->GetString("level", record.level);
    m_state->GetString("usepersist", record.usePersist);
    double flag = 0.0;
    record.useDefaultPersist = m_state->GetNumber("usedefaultpersist", flag) && flag != 0.0;
    // flag still holds the previous key's number, but it is tested only if GetNumber succeeds, so
    // a missing key gives false.
    record.forceSubtitles = m_state->GetNumber("forcesubtitles", flag) && flag != 0.0;
    record.displayName = LocalizedOr(*m_state, "displayName", Widened(record.directory));
    record.description = LocalizedOr(*m_state, "description", Widened(record.directory));
    record.loadingScreenTitle = LocalizedOr(*m_state, "loadingScreenTitle", std::wstring());
    record.loadingScreenDesc = LocalizedOr(*m_state, "loadingScreenDesc", std::wstring());
    // Two pops for the two pushes. A table left open would make the next lookup of "Mission"
    // search inside it.
    m_state->PopTable();
    m_state->PopTable();
}

// Expects an index from 1 to the number of missions: LoadLevelData answers others by resetting the
// current mission and the profile to mission 1.
std::unique_ptr<Campaign::Level> Campaign::GetLevel(unsigned int index)
{
    auto record = std::make_unique<Level>();
    LoadLevelData(index, *record);
    return record;
}

void Campaign::UpdateLevelData()
{
    // The old references must go first, since loading overwrites their numbers. The directory is
    // joined last because it comes from the new record.
    DropReferences(m_level);
    LoadLevelData(static_cast<unsigned int>(m_currentMission), m_level);
    m_levelDirectory = m_campaignFolder + m_level.directory;
}

int Campaign::getNumLevels()
{
    // LoadLevelData stores the count; until it has run, the table is counted anew on each call.
    if (m_levelCount >= 0)
        return m_levelCount;
    if (m_state == nullptr || m_state->GetType("Mission") != LuaConfig::LT_Table)
        return 0;
    m_state->PushTable("Mission");
    const int count = m_state->CountEntry();
    m_state->PopTable();
    return count;
}

// Answers -1 when there is no such mission, 0 when the mission exists but names another level, and
// 1 on a match. The file name is compared whole, extension included, ignoring case.
int Campaign::IsLevelInCampaign(const char* levelFile, int index)
{
    if (m_state == nullptr || index < 1 || m_state->GetType("Mission") != LuaConfig::LT_Table)
        return -1;
    m_state->PushTable("Mission");
    int result = -1;
    if (m_state->CountEntry() >= index) {
        result = 0;
        const std::string key = MissionKey(static_cast<unsigned int>(index));
        if (m_state->GetType(key.c_str()) == LuaConfig::LT_Table) {
            m_state->PushTable(key.c_str());
            std::string level;
            if (m_state->GetString("level", level) && levelFile != nullptr && SameIgnoringCase(level, levelFile))
                result = 1;
            m_state->PopTable();
        }
    }
    m_state->PopTable();
    return result;
}

int Campaign::GetLevelIndexFromName(const char* level)
{
    if (level == nullptr || m_state == nullptr || m_state->GetType("Mission") != LuaConfig::LT_Table)
        return -1;
    // The caller gives the name without its extension: "m01" finds a mission whose level is
    // "M01.level". The lowest matching number wins, and -1 means none matched.
    const std::string wanted = std::string(level) + ".level";
    m_state->PushTable("Mission");
    const int count = m_state->CountEntry();
    int found = -1;
    for (int i = 1; i <= count && found < 0; ++i) {
        const std::string key = MissionKey(static_cast<unsigned int>(i));
        if (m_state->GetType(key.c_str()) != LuaConfig::LT_Table)
            continue;
        m_state->PushTable(key.c_str());
        std::string file;
        if (m_state->GetString("level", file) && SameIgnoringCase(file, wanted))
            found = i;
        m_state->PopTable();
    }
    m_state->PopTable();
    return found;
}

void Campaign::setLevelIndex(int index)
{
    // Changes the number and the profile but not m_level; the record follows at the next
    // UpdateLevelData.
    m_currentMission = index;
    SaveToProfile();
}

void Campaign::setLevelName(const char* level)
{
    m_currentMission = GetLevelIndexFromName(level);
    SaveToProfile();
}

void Campaign::setLevelDifficulty(const char* difficulty)
{
    m_difficultyName = difficulty != nullptr ? difficulty : "";
    SaveToProfile();
}

int Campaign::getDifficultyID() const
{
    // The comparison is exact and in lower case; other text, an empty name included, gives 0.
    if (m_difficultyName == "easy")
        return 1;
    if (m_difficultyName == "normal")
        return 2;
    if (m_difficultyName == "hard")
        return 3;
    return 0;
}

void Campaign::SaveToProfile()
{
    PlayerProfile* profile = Profile();
    if (profile == nullptr || m_campaignName.empty())
        return;
    const unsigned int current = static_cast<unsigned int>(m_currentMission);
    // A count of -1, not counted yet, becomes the largest unsigned value, so it caps nothing
    // below.
    const unsigned int count = static_cast<unsigned int>(m_levelCount);
    LuaConfig& fields = profile->GetFields();
    fields.SetString("lastcampaign", m_campaignName.c_str());
    fields.PushTableEx(m_campaignName.c_str());
    // After the last of five missions is won the current number is 6, and 5 is stored.
    fields.SetNumber("scenario", current < count ? current : count);
    // Emptied so that ResumeCampaign starts the stored mission instead of loading an earlier save.
    fields.SetString("mostrecentsave", "");
    fields.SetString("difficulty", m_difficultyName.c_str());
    const unsigned int stored = static_cast<unsigned int>(ProfileNumber(fields, "maxmission", 0));
    // The highest mission reached is only ever raised here: replaying mission 2 with 4 stored
    // leaves 4.
    if (stored < current)
        fields.SetNumber("maxmission", count < current ? count : current);
    fields.PopTable();
    if (PlayerProfileMan* profiles = PlayerProfileMan::Instance())
        profiles->ProfileSave();
}

void Campaign::RaiseEvent(const char* name, bool withDuration, const char* outcome, const char* rule,
                          uint64_t ruleDuration)
{
    std::string level = m_level.level;
    if (level.size() > 259)
        level.resize(259);
    std::vector<StatTelemetryField> fields;
    fields.push_back({StatTelemetryField::Text, "campaign_name", m_campaignName, 0});
    fields.push_back({StatTelemetryField::Text, "campaign_level", level, 0});
    // Measured from m_missionStart, which ResumeCampaign and postRestore set. Numbers travel in
    // the last member and leave the text empty.
    if (withDuration)
        fields.push_back({kLongField, "campaign_duration", "", GetCurrentTimeInMilliseconds() - m_missionStart});
    if (outcome != nullptr)
        fields.push_back({StatTelemetryField::Text, "campaign_win_lose", outcome, 0});
    if (rule != nullptr) {
        fields.push_back({StatTelemetryField::Text, "campaign_last_rule", rule, 0});
        fields.push_back({kLongField, "campaign_last_rule_duration", "", ruleDuration});
    }
    // Without a receiver the event is dropped.
    if (const auto raise = SimHooks::session().raiseTelemetry)
        raise(name, fields);
}

// Reports its calls so that the front end's suites can follow the road from one mission to the
// next.
// stand-in: none
void Campaign::ResumeCampaign()
{
    StandIn::record("Campaign::ResumeCampaign", static_cast<uint32_t>(m_currentMission));
    if (m_campaignFile.empty())
        return;  // nothing open to continue
    PlayerProfile* profile = Profile();
    if (profile != nullptr && !m_campaignName.empty()) {
        LuaConfig& fields = profile->GetFields();
        fields.PushTableEx(m_campaignName.c_str());
        std::string save;
        fields.GetString("mostrecentsave", save);
        // A recorded save takes precedence over the mission number: the load is requested and this
        // method stops, leaving the mission to be set by the restore. The profile's table is
        // closed on this path too.
        if (!save.empty()) {
            fields.PopTable();
            if (s_requestLoad != nullptr)
                s_requestLoad(save);
            return;
        }
        fields.GetString("difficulty", m_difficultyName);
        // A profile without a scenario gives 0, which LoadLevelData turns into mission 1.
        m_currentMission = ProfileNumber(fields, "scenario", 0);
        fields.SetNumber("started", 1);
        fields.PopTable();
    }
    // Must come before the event, which reports the level's name from m_level.
    UpdateLevelData();
    m_missionStart = GetCurrentTimeInMilliseconds();
    RaiseEvent("campaign_level_start", false, nullptr, nullptr, 0);
    if (s_requestStart != nullptr)
        s_requestStart();
}

bool Campaign::RunMissionFunction(int reference, const bool* argument)
{
    // A negative reference marks a function the mission does not have; that is no error and gives
    // no message.
    if (reference < 0 || m_state == nullptr)
        return false;
    lua_State* L = m_state->GetState();
    if (!lua_getref(L, reference))
        return false;
    int arguments = 0;
    if (argument != nullptr) {
        // Lua treats 0 as true, so a false argument has to be passed as nil for a script's plain
        // if test to work.
        if (*argument)
            lua_pushnumber(L, 1);
        else
            lua_pushnil(L);
        arguments = 1;
    }
    // A nonzero result means that the script failed; it is reported and the game carries on.
    if (lua_call(L, arguments, 0) != 0) {
        dbWarningfAux(0, "Campaign: a mission function of %s failed", m_campaignFile.c_str());
        return false;
    }
    return true;
}

void Campaign::PreLoad()
{
    if (m_campaignFile.empty() || m_state == nullptr) {
        // A game started outside a campaign's road (tools, a level played directly).
        PublishToReactiveFleet();
        return;
    }
    UpdateLevelData();
    // If mission 3 has no level and mission 4 has one, the preload of 3 runs here, mission 4 is
    // loaded, and its preload runs after the loop.
    while (m_level.level.empty() && m_currentMission <= m_levelCount) {
        // A step without a level: its preload runs between missions.
        RunMissionFunction(m_level.preload, nullptr);
        ++m_currentMission;
        UpdateLevelData();
    }
    RunMissionFunction(m_level.preload, nullptr);
    GameSettings* settings = GameSettings::Instance();
    LevelManager* levels = LevelManager::instance();
    if (settings != nullptr && levels != nullptr) {
        // Levels are looked up without their extension: "m01.level" becomes "m01". Searching from
        // the end keeps earlier dots in the name.
        const size_t dot = m_level.level.rfind('.');
        const std::string name = dot == std::string::npos ? m_level.level : m_level.level.substr(0, dot);
        LevelDesc* level = levels->GetLevel(levels->FindLevel(name.c_str()), true);
        if (level != nullptr) {
            settings->setLevel(*level);
            if (level->name.empty())
                dbFatalfAux("Campaign: GetRuleFile: Could not find name for level");
            else
                settings->setScriptFile((GetLevelDirectory() + "\\" + level->name + ".lua").c_str());
            for (uint32_t i = 0; i < settings->getMaxPlayers(); ++i) {
                GamePlayerInfo* slot = settings->GetGPInfoFromPlayerID(i);
                if (slot == nullptr)
                    continue;
                // Slot 0 keeps its name, while the others become CPU1, CPU2 and so on. Each slot's
                // team is its own index, so no two share a team.
                if (i == 0) {
                    slot->slotType = 0;
                } else {
                    slot->slotType = 1;
                    wchar_t cpu[33];
                    std::swprintf(cpu, 33, L"CPU%u", i);
                    slot->SetName(cpu);
                }
                slot->team = static_cast<int32_t>(i);
                slot->difficulty = 0;
                settings->SetSubFlagsForPlayerID(i, Player::s_defaultEntSubstitutions);
                // The bound is tested before the array is read. A race of 0 in the level leaves
                // the slot's race as it is.
                if (i < LevelDesc::kMaxPlayers && level->players[i].raceId != 0)
                    slot->race = level->players[i].raceId;
            }
        }
        settings->setSetting("resstart", "0");
    }
    // Published after the loop above, since skipping steps changes the level directory.
    PublishToReactiveFleet();
}

void Campaign::PreLoadPersistantFleet()
{
    if (!m_campaignFile.empty())
        PersistantData::PreLoad(m_currentMission);
}

void Campaign::PostLoad()
{
    if (m_campaignFile.empty() || m_level.level.empty())
        return;
    RunMissionFunction(m_level.postload, nullptr);
    LuaConfig colours("teamcolour");
    // The colour file is optional: without it, or without its table, the players keep their
    // colours.
    if (!colours.LoadFile((GetLevelDirectory() + "\\teamcolour.lua").c_str()) ||
        colours.GetType("teamcolours") != LuaConfig::LT_Table)
        return;
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    colours.PushTable("teamcolours");
    LuaConfig::Iterator it;
    while (colours.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table || it.name.empty() ||
            !std::isdigit(static_cast<unsigned char>(it.name[0])))
            continue;
        // The entry's name is the player's index, so "1" recolours player 1; names that do not
        // begin with a digit were skipped above.
        const unsigned long index = std::strtoul(it.name.c_str(), nullptr, 10);
        colours.PushTable(it.name.c_str());
        float team[3] = {0, 0, 0};
        float stripe[3] = {0, 0, 0};
        float trail[3] = {0, 0, 0};
        const bool hasTeam = colours.GetFloatArray("1", team, 3) == 3;
        colours.GetFloatArray("2", stripe, 3);
        std::string badge;
        colours.GetString("3", badge);
        // A trail that is missing or has fewer than three numbers takes the team colour instead.
        if (colours.GetFloatArray("4", trail, 3) != 3)
            std::memcpy(trail, team, sizeof trail);
        // Closed before the checks below, so that a skipped player still leaves "teamcolours" open
        // for the next entry.
        colours.PopTable();
        Player* player = universe != nullptr && index < universe->getPlayerCount()
                             ? universe->getPlayer(static_cast<uint32_t>(index))
                             : nullptr;
        if (player == nullptr || registry == nullptr || !hasTeam)
            continue;
        const uint32_t handle = player->m_teamColourHandle;
        // A local copy is edited; the registry learns of the change through ModifyTeamColour.
        TeamColour colour = registry->GetTeamColour(handle);
        colour.setTeamColours(vector4(team[0], team[1], team[2], 1.0f), vector4(stripe[0], stripe[1], stripe[2], 1.0f));
        colour.setTrailColour(vector4(trail[0], trail[1], trail[2], 1.0f));
        if (!badge.empty())
            colour.setBadgeTexture(badge.c_str());
        registry->ModifyTeamColour(handle, colour);
    }
    colours.PopTable();
}

bool Campaign::LoadPersistantFleet(unsigned long anchorType)
{
    const bool loaded = PersistantData::Load(universe, m_currentMission, anchorType, m_level.usePersist.c_str(),
                                             m_level.useDefaultPersist);
    // Comes before the reactive fleet is loaded, so that the campaign details are set by then.
    // That load goes ahead even when the persistent one failed, and the result speaks for the
    // persistent one alone.
    PublishToReactiveFleet();
    if (ReactiveFleet* fleet = ReactiveFleet::instance())
        fleet->loadReactiveFleet();
    return loaded;
}

void Campaign::PublishToReactiveFleet() const
{
    ReactiveFleet::setCampaign(ReactiveFleet::CampaignInfo{m_campaignName, m_levelDirectory, m_difficultyName});
}

// Reports its calls so that the game session's suites can follow a mission's end.
// stand-in: none
bool Campaign::PostLevel(bool won)
{
    StandIn::record("Campaign::PostLevel", won ? 1 : 0);
    if (m_level.level.empty())
        return true;
    // The event, the mission function and the completion record all need the finished mission, so
    // they come before the number moves on.
    RaiseEvent("campaign_level_end", true, won ? "Win" : "Lose", nullptr, 0);
    RunMissionFunction(m_level.postlevel, &won);
    if (won) {
        if (PlayerProfile* profile = Profile())
            profile->SetMissionComplete(m_campaignName.c_str(), static_cast<unsigned int>(m_currentMission), true,
                                        getDifficultyID());
        ++m_currentMission;
        // Saved under the next mission's number, the one LoadPersistantFleet will ask for when
        // that mission loads.
        PersistantData::Save(universe, m_currentMission);
    }
    SaveToProfile();
    // True once the campaign has run past its last mission: with five missions, winning the fifth
    // gives 5 < 6, while losing it gives 5 < 5, false.
    return static_cast<unsigned int>(m_levelCount) < static_cast<unsigned int>(m_currentMission);
}

bool Campaign::PreExit()
{
    RaiseEvent("campaign_level_exit", true, nullptr, nullptr, 0);
    const char* rule = "";
    unsigned long long duration = 0;
    if (Saga* saga = Saga::i())
        saga->GetLastRuleInfo(rule, duration);
    // An empty rule keeps both rule fields in the event, whereas null would make RaiseEvent leave
    // them out.
    RaiseEvent("campaign_last_rule", false, nullptr, rule != nullptr ? rule : "", duration);
    return true;
}

bool Campaign::SaveGame(const char* file, const wchar_t* readableName, bool isNew)
{
    // Noted before the attempt, so failed saves are listed too.
    m_saved.push_back({file != nullptr ? file : "", readableName != nullptr ? readableName : L"", isNew});
    const std::string path = std::string("Campaign:") + (file != nullptr ? file : "");
    // GameIO::saveGame answers true when the save failed.
    if (GameIO::saveGame(path.c_str(), SaveType_Full, false, isNew, readableName))
        return false;
    // The profile is written just after a successful save.
    if (PlayerProfileMan* profiles = PlayerProfileMan::Instance())
        profiles->ProfileSave();
    return true;
}

bool Campaign::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "Campaign", this, CampaignSaveAccess::rows, type);
}

// Fills the two saved fields and nothing else; postRestore has to follow before the campaign can
// be used.
bool Campaign::restore(SaveGameData* data) { return data->readChunksOf(*this, "Campaign", this, CampaignSaveAccess::rows); }

void Campaign::postRestore(SaveGameData*)
{
    // The paths come from the restored name and must be ready before LoadCampaignFile, which opens
    // m_campaignFile.
    RebuildPaths();
    if (!LoadCampaignFile())
        return;
    // A restored game saves again and writes its next fleet into the campaign's state folder, and
    // its levels are looked up by name: both are put back when this process has not got them.
    bool aliased = false;
    for (const FilePath::SourceInfo& source : FilePath::GetSourceTable())
        aliased = aliased || source.sourceName == kAliasSource;
    if (!aliased)
        AddStateAlias();
    if (LevelManager* levels = LevelManager::instance()) {
        levels->SetMode(LevelDesc::Campaign);
        levels->PrepCampaignLevels(m_campaignFolder.c_str(), *m_state);
    }
    UpdateLevelData();
    // The mission's duration counts from the restore, not from when the mission was first started.
    m_missionStart = GetCurrentTimeInMilliseconds();
    RaiseEvent("campaign_level_restore", false, nullptr, nullptr, 0);
}

// The start-up list's rows report their calls (and a test may make them fail) so that its suites
// can follow the save and restore order.
// stand-in: none
bool Campaign::GameSave(SaveGameData* data, SaveType type)
{
    if (!StandIn::succeeds("Campaign::GameSave"))
        return false;
    // Outside a campaign game nothing is written and the step still succeeds; GameRestore mirrors
    // this, so both must test the same rules format.
    if (GameSettings::CurrentRulesFormat() == GameSettings::RF_CAMPAIGN && data != nullptr)
        gCampaign.save(data, type);
    return true;
}

// stand-in: none
bool Campaign::GameRestore(SaveGameData* data)
{
    if (!StandIn::succeeds("Campaign::GameRestore"))
        return false;
    if (GameSettings::CurrentRulesFormat() != GameSettings::RF_CAMPAIGN || data == nullptr)
        return true;
    // Clear releases the references while their state still exists; the new state replaces it two
    // lines on.
    gCampaign.Clear();
    ReleaseCampaignMovieFunctions();
    gCampaign.m_state = std::make_unique<LuaConfig>("Campaign");
    gCampaign.BindGlobals();
    gCampaign.restore(data);
    gCampaign.postRestore(data);
    // The restored mission's texts (its level directory's dictionaries) replace those loaded before.
    if (s_reloadLocalization != nullptr)
        s_reloadLocalization();
    return true;
}

/*
 * Runs one campaign at a time from its Lua description, a `.campaign` file whose `Mission` table
 * lists the missions. StartCampaign or a restored save runs the description in a new LuaConfig.
 * m_currentMission then picks the entry that UpdateLevelData copies into m_level, and the load
 * steps and PostLevel work from that record. The record holds references to Lua functions, so it
 * has to be dropped before the state it came from is replaced. Progress goes to the player
 * profile, and a saved game carries only the mission number and the campaign name.
 */
#include "Source/Engine/Campaign.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Graphics/TeamColourRegistry.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/PersistantData.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveRowBuilders.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kAlias = "campaign";
constexpr const char* kAliasSource = "campaignstate";
constexpr const char* kDataFolder = "Data:\\LevelData\\Campaign\\";
constexpr uint32_t kLocalisedMax = 1024;
constexpr size_t kDisplayNameMax = 128;

// The rows a saved game holds for the campaign. Paths, the Lua state and the mission record are
// left out because postRestore rebuilds them from these two values.
struct CampaignRows {
    static const SaveData rows[2];
};

const SaveData CampaignRows::rows[2] = {
    SaveRow::Plain("m_currentMission", QV_SAVE_OFFSET(Campaign, m_currentMission), 4, 1, SDF_Determ),
    SaveRow::Kind("m_campaignName", QV_SAVE_OFFSET(Campaign, m_campaignName), SDT_String, 1, sizeof(std::string),
                  SDF_Determ),
};

// The one campaign, held in a function-local static so that it exists from the first use whatever
// the order of static initialisation. Instance fills it, Initialize replaces it and Shutdown
// empties it.
std::unique_ptr<Campaign>& Singleton()
{
    static std::unique_ptr<Campaign> campaign;
    return campaign;
}

std::string Lower(std::string text)
{
    // tolower is undefined for negative values, so each char goes through unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A localisation id of the open table converted (at most `limit` characters); `fallback` when the
// key is absent, and the id itself when it names no text.
std::wstring Localised(LuaConfig& config, const char* key, const std::wstring& fallback, uint32_t limit)
{
    std::string id;
    if (!config.GetString(key, id))
        return fallback;
    // One zeroed character more than the limit keeps the text terminated even when the conversion
    // fills all `limit` places; wcslen then finds the real length.
    std::wstring out(limit + 1, L'\0');
    if (!Localizer::ConvertLocIDToLocalized(id.c_str(), out.data(), limit))
        return std::wstring(id.begin(), id.end());
    out.resize(std::wcslen(out.c_str()));
    return out;
}

// The profile's number under `key` in the open table; `fallback` when absent.
double ProfileNumber(LuaConfig& fields, const char* key, double fallback)
{
    double value = 0.0;
    return fields.GetNumber(key, value) ? value : fallback;
}

std::string RunningCampaignDirectory() { return Campaign::Instance()->GetDirectory(); }

// The mission's level description from the catalogue, looked up in the mission's directory. The
// game session answers the catalogue's question for the campaign's folder only once its game
// exists; before that (the pre-load comes first) the campaign answers it for the lookup.
const LevelDesc* MissionLevel(const std::string& level)
{
    LevelManager* levels = LevelManager::instance();
    if (levels == nullptr)
        return nullptr;
    // A reference to the session's own hook pointer, so the assignments below change the hook
    // itself. `lent` remembers that it was empty, so that only a borrowed answer is taken away
    // again and one the session installed stays.
    std::string (*&directory)() = SimHooks::session().campaignDirectory;
    const bool lent = directory == nullptr;
    if (lent)
        directory = &RunningCampaignDirectory;
    const LevelDesc* found = levels->GetLevel(LevelDesc::Campaign, level.c_str());
    if (lent)
        directory = nullptr;
    return found;
}

void SaveProfile()
{
    if (PlayerProfileMan* profiles = PlayerProfileMan::Instance())
        profiles->ProfileSave();
}

}  // namespace

// Hooks into the rest of the game, null until someone installs them. Every use below tests for
// null first, so the campaign also runs with none installed.
void (*Campaign::s_requestGame)() = nullptr;
void (*Campaign::s_requestLoad)(const std::string& file) = nullptr;
bool (*Campaign::s_startAnimatic)(const char* name, unsigned int cinematic, bool atEnd) = nullptr;
void (*Campaign::s_postLevelComplete)() = nullptr;
void (*Campaign::s_reloadLocalization)() = nullptr;
bool (*Campaign::s_restartSettings)(const MD5Hash& rules) = nullptr;

Campaign::Campaign() : m_config(std::make_unique<LuaConfig>("Campaign"))
{
    clear();
    initScriptVars();
}

Campaign::~Campaign()
{
    // The bindings go while the state they were bound into still exists.
    m_bindings.clear();
}

// Closes and destroys the previous campaign first, so a pointer kept from an earlier Instance call
// is no longer valid afterwards.
bool Campaign::Initialize()
{
    Shutdown();
    Singleton().reset(new Campaign());
    return true;
}

// Succeeds with nothing to shut down as well. CloseCampaign has to come before the reset, because
// the destructor itself neither removes the save alias nor drops the mission's references.
bool Campaign::Shutdown()
{
    std::unique_ptr<Campaign>& campaign = Singleton();
    if (campaign != nullptr) {
        campaign->CloseCampaign();
        campaign.reset();
    }
    return true;
}

// Does not return null: a call before Initialize or after Shutdown makes a new campaign with none
// open.
Campaign* Campaign::Instance()
{
    std::unique_ptr<Campaign>& campaign = Singleton();
    if (campaign == nullptr)
        campaign.reset(new Campaign());
    return campaign.get();
}

// Resets the plain fields only. m_level and m_config are untouched, so a caller that has a mission
// record must drop its references separately.
void Campaign::clear()
{
    m_currentMission = 0;
    m_levelCount = kNotCounted;
    m_campaignName.clear();
    m_campaignFile.clear();
    m_directory.clear();
}

// Gives the current m_config the constants and functions a description may use. Both live inside
// one Lua state, so this must run again for every new LuaConfig and before a description is loaded
// into it.
void Campaign::initScriptVars()
{
    static const struct {
        const char* name;
        double value;
    } kNumbers[] = {{"Nothing", 0}, {"NISDirect", 1}, {"HyperspaceIn", 2}, {"HyperspaceOut", 3},
                    {"FadeIn", 4},  {"FadeOut", 5},   {"ZoomIn", 6},       {"ZoomOut", 7}};
    for (const auto& number : kNumbers)
        m_config->SetNumber(number.name, number.value);
    using LuaBinding::Bind;
    m_bindings.clear();
    m_bindings.push_back(Bind(m_config.get(), "playAnimatic", "playAnimatic(name, atEnd, flag)", &Campaign::PlayAnimatic));
    m_bindings.push_back(
        Bind(m_config.get(), "playAnimaticNis", "playAnimaticNis(name, cinematic)", &Campaign::PlayAnimaticNis));
    m_bindings.push_back(Bind(m_config.get(), "playNIS", "playNIS(name)", &Campaign::PlayNIS));
    m_bindings.push_back(Bind(m_config.get(), "loadNIS", "loadNIS(name)", &Campaign::LoadNIS));
    m_bindings.push_back(Bind(m_config.get(), "postLevelComplete", "postLevelComplete()", &Campaign::PostLevelComplete));
}

// Null without a profile manager, and callers have to expect null: progress is then neither read
// nor written.
PlayerProfile* Campaign::Profile() const
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// Points the `campaign` alias at the player's folder for m_campaignName. The old source is removed
// before anything can fail, so a failure leaves no alias rather than the previous campaign's
// folder. A failure is only traced, and the campaign still runs.
void Campaign::AddSaveAlias()
{
    char path[1024];
    std::snprintf(path, sizeof path, "player:Campaign\\%s", m_campaignName.c_str());
    FilePath::RemoveAlias(kAlias, kAliasSource);
    if (!FilePath::ConvertFromAlias(path, SM_ReadWrite)) {
        dbTracefAux("Campaign: no player folder for the saves of %s", m_campaignName.c_str());
        return;
    }
    FilePathHD* source = FilePathHD::Create(path, SM_ReadWrite);
    if (source == nullptr || !FilePath::AddAlias(kAlias, kAliasSource, 100, source))
        dbTracefAux("Campaign: cannot reach the saves' folder %s", path);
}

// Needs m_campaignName set and m_level's references already dropped, since the state they belong
// to is replaced here. For a campaign `foo` the file is `Data:\LevelData\Campaign\foo.campaign`
// and the directory `Data:\LevelData\Campaign\foo\`.
bool Campaign::RunDescription()
{
    m_campaignFile = std::string(kDataFolder) + m_campaignName + ".campaign";
    m_directory = std::string(kDataFolder) + m_campaignName + "\\";
    // A fresh state for every run: what one description defined does not leak into the next.
    m_bindings.clear();
    m_config = std::make_unique<LuaConfig>("Campaign");
    initScriptVars();
    if (!m_config->LoadFile(m_campaignFile.c_str())) {
        dbFatalfAux("Error: could not load campaign file (%s)", m_campaignFile.c_str());
        return false;
    }
    return true;
}

// Opens the campaign `name`, closing any other first, so a failed start leaves none open. The name
// is kept in lower case because it forms the file path, the save folder and the profile's table
// key, which must agree however the caller spelled it.
bool Campaign::StartCampaign(const std::string& name)
{
    // CloseCampaign returns early when no campaign name is set, so the record is dropped and the
    // fields are cleared here too.
    DropReferences(m_level);
    m_level = Level();
    CloseCampaign();
    clear();
    const std::string lower = Lower(name);
    if (lower.empty())
        return false;
    // An unknown name is the front end's or a script's mistake: traced, and nothing opens.
    const std::string file = std::string(kDataFolder) + lower + ".campaign";
    if (!FilePath::FileExists(file.c_str())) {
        dbTracefAux("Campaign: no campaign named '%s' (%s)", name.c_str(), file.c_str());
        return false;
    }
    m_campaignName = lower;
    AddSaveAlias();
    double reached = 0.0;
    if (PlayerProfile* profile = Profile()) {
        LuaConfig& fields = profile->GetFields();
        fields.PushTableEx(m_campaignName.c_str());
        reached = ProfileNumber(fields, "maxmission", 0.0);
        fields.PopTable();
    }
    // Zero means that the profile has no mission reached in this campaign, or that there is no
    // profile: the persistent data starts over. Otherwise it is kept for the missions to come.
    if (reached == 0.0)
        PersistantData::Reset();
    if (!RunDescription()) {
        CloseCampaign();
        return false;
    }
    return true;
}

// False when no campaign is open, so a repeated call does no harm. The references go first, while
// m_config is still the state they were taken from; that state itself stays until the next
// description is run.
bool Campaign::CloseCampaign()
{
    if (m_campaignName.empty())
        return false;
    DropReferences(m_level);
    m_level = Level();
    clear();
    FilePath::RemoveAlias(kAlias, kAliasSource);
    return true;
}

// Empty when no campaign is open or the description has no `displayName`. The text is converted at
// up to 1024 characters and then cut to 128.
std::wstring Campaign::getDisplayName()
{
    if (!IsOpen())
        return std::wstring();
    std::wstring text = Localised(*m_config, "displayName", L"", kLocalisedMax);
    if (text.size() > kDisplayNameMax)
        text.resize(kDisplayNameMax);
    return text;
}

// Counts afresh from the description on each call and stores the result in m_levelCount as well.
// Without an open campaign or a `Mission` table it returns 0 and leaves m_levelCount as it was.
int Campaign::getNumLevels()
{
    if (!IsOpen() || m_config->GetType("Mission") != LuaConfig::LT_Table)
        return 0;
    m_config->PushTable("Mission");
    lua_State* L = m_config->GetState();
    // The count the description's own scripts see: `n` when the table sets it, else its largest
    // whole key (a gap in the numbering is counted, and its entry then reported when loaded).
    const int count = lua_getn(L, lua_gettop(L));
    m_config->PopTable();
    m_levelCount = count > 0 ? static_cast<unsigned int>(count) : 0u;
    return count;
}

// Releases the record's functions in the current Lua state; values below 0 hold nothing to
// release. Each one is then marked as not taken, so dropping a record twice is harmless.
void Campaign::DropReferences(Level& level)
{
    for (int* reference : {&level.preload, &level.postload, &level.postlevel}) {
        if (*reference >= 0 && m_config != nullptr)
            m_config->RemoveRef(*reference);
        *reference = Level::kNotTaken;
    }
}

// Fills `level` from entry `number` of the `Mission` table, counted from 1, and leaves it
// untouched on failure. With entries 1, 2 and 4 and no `n`, the count is 4: mission 4 loads, while
// asking for 3 passes the range check, finds no table and is reported. The caller owns the
// references taken here and must pass them to DropReferences.
bool Campaign::LoadLevelData(unsigned int number, Level& level)
{
    const int count = getNumLevels();
    const std::string key = std::to_string(number);
    // Compared in 64 bits, so a huge unsigned number stays above the count instead of turning
    // negative.
    bool present = number >= 1 && static_cast<int64_t>(number) <= count;
    if (present) {
        m_config->PushTable("Mission");
        present = m_config->GetType(key.c_str()) == LuaConfig::LT_Table;
        // `Mission` stays pushed only when the entry exists; this pop and the two at the end keep
        // the table stack balanced on both paths.
        if (!present)
            m_config->PopTable();
    }
    if (!present) {
        dbFatalfAux("Error: LoadLevelData: Trying load mission %d. There is only %d missions", static_cast<int>(number),
                    count);
        return false;
    }
    m_config->PushTable(key.c_str());
    // A reference keeps the function callable after the tables are popped. An entry without such a
    // function gets kNone, which CallMissionFunction is given like any other value.
    const auto reference = [this](const char* name) {
        return m_config->GetType(name) == LuaConfig::LT_Function ? m_config->CreateRef(name) : Level::kNone;
    };
    level.preload = reference("preload");
    level.postload = reference("postload");
    level.postlevel = reference("postlevel");
    level.directory.clear();
    level.level.clear();
    m_config->GetString("directory", level.directory);
    m_config->GetString("level", level.level);
    // The directory's name stands in for a missing display name or description. The loading screen
    // texts fall back to what the record already holds.
    const std::wstring directory(level.directory.begin(), level.directory.end());
    level.displayName = Localised(*m_config, "displayName", directory, kLocalisedMax);
    level.description = Localised(*m_config, "description", directory, kLocalisedMax);
    level.loadingScreenTitle = Localised(*m_config, "loadingScreenTitle", level.loadingScreenTitle, kLocalisedMax);
    level.loadingScreenDesc = Localised(*m_config, "loadingScreenDesc", level.loadingScreenDesc, kLocalisedMax);
    m_config->PopTable();
    m_config->PopTable();
    return true;
}

// A copy of one mission's texts for callers that only look; it leaves m_level and the current
// mission alone. Number 0 gives null silently, while a number past the end is also reported by
// LoadLevelData.
std::unique_ptr<Campaign::Level> Campaign::GetLevel(unsigned int number)
{
    if (number == 0 || !IsOpen())
        return nullptr;
    auto level = std::make_unique<Level>();
    if (!LoadLevelData(number, *level)) {
        DropReferences(*level);
        return nullptr;
    }
    // The menus read the texts; the references are the current record's alone.
    DropReferences(*level);
    return level;
}

// Reloads m_level for m_currentMission. On failure m_level is left as an empty record without
// references, so no function of the previous mission can be called by mistake.
bool Campaign::UpdateLevelData()
{
    DropReferences(m_level);
    m_level = Level();
    return IsOpen() && LoadLevelData(m_currentMission, m_level);
}

// Negative numbers become 0. The choice goes to the profile at once, but m_level still describes
// the old mission until UpdateLevelData runs.
void Campaign::setLevelIndex(int index)
{
    m_currentMission = index > 0 ? static_cast<unsigned int>(index) : 0u;
    SaveToProfile();
}

// Makes the first mission current whose directory or level file matches, ignoring case. With no
// match the current mission stays and the name is traced.
void Campaign::setLevelName(const std::string& level)
{
    const int count = getNumLevels();
    for (int n = 1; n <= count; ++n) {
        const std::unique_ptr<Level> mission = GetLevel(static_cast<unsigned int>(n));
        if (mission == nullptr)
            continue;
        std::string file = Lower(mission->level);
        // The level file is compared without its ending: `M01.level` is lowered to 9 characters
        // and cut by 6 to `m01`. The size test keeps a bare `.level` from becoming an empty name.
        if (file.size() > 6 && file.compare(file.size() - 6, 6, ".level") == 0)
            file.resize(file.size() - 6);
        if (Lower(mission->directory) == Lower(level) || file == Lower(level)) {
            setLevelIndex(n);
            return;
        }
    }
    dbTracefAux("Campaign: the campaign '%s' has no mission '%s'", m_campaignName.c_str(), level.c_str());
}

// The mission's number from 1, or -1 for null or an unknown name. Only level files are compared,
// not directories, and `.level` is added here, so `m01` finds `M01.level` but `m01.level` finds
// nothing.
int Campaign::GetLevelIndexFromName(const char* level)
{
    if (level == nullptr)
        return -1;
    const std::string wanted = Lower(std::string(level) + ".level");
    const int count = getNumLevels();
    for (int n = 1; n <= count; ++n) {
        const std::unique_ptr<Level> mission = GetLevel(static_cast<unsigned int>(n));
        if (mission != nullptr && Lower(mission->level) == wanted)
            return n;
    }
    return -1;
}

void Campaign::ResumeCampaign()
{
    StandIn::record("Campaign::ResumeCampaign", m_currentMission);
    if (!IsOpen())
        return;
    PlayerProfile* profile = Profile();
    double scenario = 0.0;
    if (profile != nullptr) {
        LuaConfig& fields = profile->GetFields();
        fields.PushTableEx(m_campaignName.c_str());
        std::string save;
        fields.GetString("mostrecentsave", save);
        // A recorded save takes precedence over the mission number. The table is popped before the
        // hook is called, so the profile's fields are left balanced on this path too.
        if (!save.empty()) {
            fields.PopTable();
            if (s_requestLoad != nullptr)
                s_requestLoad(save);
            return;
        }
        scenario = ProfileNumber(fields, "scenario", 0.0);
        fields.SetNumber("started", 1);
        fields.PopTable();
    }
    const int count = getNumLevels();
    // A valid value is a whole number from 0 to the count. The range tests come first, so only a
    // number in range is cast to int. With 5 missions, 7 and 2.5 both become 1; 0 passes here as
    // never played and becomes mission 1 below.
    if (scenario < 0.0 || scenario > count || scenario != static_cast<double>(static_cast<int>(scenario))) {
        // A damaged profile: traced, and the campaign starts from its first mission.
        dbTracefAux("Campaign: the profile's mission %g of '%s' is not one of its %d missions; mission 1 is played",
                    scenario, m_campaignName.c_str(), count);
        scenario = 1.0;
    }
    // A campaign never played keeps no mission: it starts at its first.
    m_currentMission = scenario >= 1.0 ? static_cast<unsigned int>(scenario) : 1u;
    // The record is loaded before the settings are touched, so a mission that cannot be read does
    // not ask for a game.
    if (!UpdateLevelData())
        return;
    if (GameSettings* settings = GameSettings::Instance())
        settings->setGameRubric(GameSettings::GR_CAMPAIGN);
    if (s_requestGame != nullptr)
        s_requestGame();
}

// Records the current mission as the place to resume. After the last mission is won the current
// number is one past the end, so it is bounded: 6 of 5 missions is stored as 5.
void Campaign::SaveToProfile()
{
    PlayerProfile* profile = Profile();
    if (profile == nullptr || !IsOpen())
        return;
    const int count = getNumLevels();
    const double current = static_cast<double>(m_currentMission);
    const double bounded = current < count ? current : static_cast<double>(count);
    LuaConfig& fields = profile->GetFields();
    fields.SetString("lastcampaign", m_campaignName.c_str());
    fields.PushTableEx(m_campaignName.c_str());
    fields.SetNumber("scenario", bounded);
    // ResumeCampaign prefers a recorded save, so the old one is cleared to make it start this
    // mission instead.
    fields.SetString("mostrecentsave", "");
    // The highest mission reached moves only when the current one is beyond it, so replaying an
    // earlier mission does not take progress away.
    if (ProfileNumber(fields, "maxmission", 0.0) < current)
        fields.SetNumber("maxmission", bounded);
    fields.PopTable();
    SaveProfile();
}

// Reports its calls (and a test may refuse them) so that the mission scripts' suites can follow the
// quick saves asked for.
// stand-in: none
bool Campaign::SaveGame(const char* file)
{
    if (!StandIn::succeeds("Campaign::SaveGame"))
        return false;
    const std::string path = std::string("Campaign:") + (file != nullptr ? file : "");
    // Asked before anything is written: during a cinematic neither the game nor the profile is
    // saved. Without a manager nothing can be playing.
    const NISManager* cinematics = NISManager::i();
    if (cinematics != nullptr && cinematics->isAnyPlaying()) {
        dbTracefAux("Campaign::SaveGame: NIS is playing cannot save");
        return false;
    }
    if (GameIO::saveGame(path.c_str(), SaveType_Full) != 0)
        return false;  // the profile is written only for a save that was taken
    SaveProfile();
    return true;
}

// The script is named after the level description's name, not its file. It reads m_level, so
// UpdateLevelData must have succeeded before; on failure `out` keeps its value.
bool Campaign::GetRuleFile(std::string& out)
{
    const LevelDesc* level = MissionLevel(m_level.level);
    if (level == nullptr || level->name[0] == '\0') {
        dbFatalfAux("Campaign: GetRuleFile: Could not find name for level");
        return false;
    }
    out = GetDirectory() + "\\" + level->name + ".lua";
    return true;
}

// Calls a mission function with no argument, or with one flag. False means that there was no such
// function or that it failed; the load and end steps here go on in either case.
bool Campaign::CallMissionFunction(int reference, const bool* argument)
{
    if (reference < 0 || m_config == nullptr)
        return false;
    lua_State* L = m_config->GetState();
    if (!lua_getref(L, reference))
        return false;
    int arguments = 0;
    if (argument != nullptr) {
        // In Lua the number 0 counts as true, so false has to be passed as nil.
        if (*argument)
            lua_pushnumber(L, 1);
        else
            lua_pushnil(L);
        arguments = 1;
    }
    if (lua_call(L, arguments, 0) != 0) {
        dbTracefAux("Campaign: a mission function of %s failed", m_campaignFile.c_str());
        return false;
    }
    return true;
}

// Reports its calls so that the game session's suites can follow a campaign game's steps.
// stand-in: none
bool Campaign::PreLoad()
{
    StandIn::record("Campaign::PreLoad");
    if (!IsOpen())
        return false;
    // Leading entries without a level only run their preload, in order.
    for (;;) {
        // Runs on each turn because the number has moved. If entry 1 has no level and entry 2 has
        // one, entry 1's preload runs and the mission becomes 2. Running past the last entry fails
        // here, which ends the loop.
        if (!UpdateLevelData())
            return false;
        if (!m_level.level.empty())
            break;
        CallMissionFunction(m_level.preload, nullptr);
        ++m_currentMission;
    }
    MD5Hash rules;
    // The single player rules if the library has them, else its default; without a library `rules`
    // stays as constructed.
    if (const GameRulesLibrary* library = GameRulesLibrary::Instance()) {
        if (const MD5Hash* single = library->GetGuid("SinglePlayer"))
            rules = *single;
        else
            library->GetDefaultRules(rules);
    }
    if (s_restartSettings != nullptr)
        s_restartSettings(rules);
    // Fetched after the restart hook has run, so the rubric, level and players below are set on
    // the settings as the hook leaves them.
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return false;
    settings->setGameRubric(GameSettings::GR_CAMPAIGN);
    // The loop breaks before calling the preload of an entry that has a level, so it runs once,
    // here, before the level is looked up.
    CallMissionFunction(m_level.preload, nullptr);
    const LevelDesc* level = MissionLevel(m_level.level);
    if (level == nullptr) {
        dbFatalfAux("Campaign: the level %s of mission %u does not load (%s)", m_level.level.c_str(), m_currentMission,
                    m_campaignFile.c_str());
        return false;
    }
    // A level that gives no player count still gets one seat, the human's.
    const unsigned int players = level->maxPlayers > 0 ? static_cast<unsigned int>(level->maxPlayers) : 1u;
    settings->setLevel(level->hash, players);
    settings->addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
    std::string script;
    if (!GetRuleFile(script))
        return false;
    settings->setScriptFile(script);
    // The remaining seats go to computer players, each on a team of its own: with 3 players, seat
    // 1 is `CPU1` on team 1 and seat 2 is `CPU2` on team 2. Sixteen characters hold `CPU`, the ten
    // digits of the largest 32-bit number and the terminator.
    for (unsigned int j = 1; j < players; ++j) {
        wchar_t name[16];
        std::swprintf(name, 16, L"CPU%u", j);
        settings->addPlayer(j, 0, GameSettings::PST_Computer, name);
        GameSettings::PlayerSlot& slot = settings->slot(j);
        slot.team = static_cast<int32_t>(j);
        // A race of 0 in the level leaves the slot's race as addPlayer set it; the bound keeps the
        // index inside the level's player table.
        if (j < static_cast<unsigned int>(LevelDesc::kPlayers) && level->players[j].raceID != 0)
            slot.race = level->players[j].raceID;
    }
    settings->setGameSetting("resstart", "0");
    return true;
}

// stand-in: none
void Campaign::PreLoadPersistantFleet()
{
    StandIn::record("Campaign::PreLoadPersistantFleet");
    if (IsOpen())
        PersistantData::PreLoad(static_cast<int>(m_currentMission));
}

// stand-in: none
bool Campaign::PostLoad()
{
    StandIn::record("Campaign::PostLoad");
    // An entry without a level has nothing to finish, which counts as success.
    if (!IsOpen() || m_level.level.empty())
        return true;
    CallMissionFunction(m_level.postload, nullptr);
    LoadTeamColourInfo();
    return true;
}

// Applies the campaign's optional `teamcolour.lua` to the players; without the file or its table
// the colours stay as they are. Each numbered entry is a player's index, counted from 0, and holds
// the team colour, stripe colour, badge and trail colour at keys 1 to 4. The universe must already
// have its players, since entries without one are skipped.
void Campaign::LoadTeamColourInfo()
{
    LuaConfig colours("teamcolour");
    if (!colours.LoadFile((GetDirectory() + "\\teamcolour.lua").c_str()) ||
        colours.GetType("teamcolours") != LuaConfig::LT_Table)
        return;
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    colours.PushTable("teamcolours");
    for (LuaConfig::Iterator entry; colours.NextEntry(entry);) {
        // Entries whose key does not start with a digit are not players and are passed over.
        if (entry.type != LuaConfig::LT_Table || entry.name.empty() ||
            !std::isdigit(static_cast<unsigned char>(entry.name[0])))
            continue;
        const unsigned long index = std::strtoul(entry.name.c_str(), nullptr, 10);
        colours.PushTable(entry.name.c_str());
        float team[3] = {0, 0, 0};
        float stripe[3] = {0, 0, 0};
        float trail[3] = {0, 0, 0};
        colours.GetFloatArray("1", team, 3);
        colours.GetFloatArray("2", stripe, 3);
        std::string badge;
        colours.GetString("3", badge);
        // Without a full trail colour the trail takes the team colour.
        if (colours.GetType("4") != LuaConfig::LT_Table || colours.GetFloatArray("4", trail, 3) != 3)
            std::copy(team, team + 3, trail);
        // Popped before the player is looked up, so that skipping an entry below leaves the
        // iteration on the outer table.
        colours.PopTable();
        // The index is checked against the player count before it is narrowed to 32 bits.
        Player* player = universe != nullptr && index < universe->getPlayerCount()
                             ? universe->getPlayer(static_cast<int32_t>(index))
                             : nullptr;
        if (player == nullptr || registry == nullptr)
            continue;
        const uint32_t handle = player->m_teamColourHandle;
        // A copy is changed and written back whole, so whatever the entry does not give, such as
        // an empty badge, keeps its present value.
        TeamColour colour = registry->GetTeamColour(handle);
        colour.setTeamColours(vector4(team[0], team[1], team[2], 1.0f), vector4(stripe[0], stripe[1], stripe[2], 1.0f));
        colour.setTrailColour(vector4(trail[0], trail[1], trail[2], 1.0f));
        if (!badge.empty())
            colour.setBadgeTexture(badge.c_str());
        registry->ModifyTeamColour(handle, colour);
    }
    colours.PopTable();
}

// Uses the number PostLevel saved under: winning mission 2 stores the fleet under 3, and mission 3
// asks for 3.
bool Campaign::LoadPersistantFleet(unsigned long anchorType)
{
    return PersistantData::Load(universe, static_cast<int>(m_currentMission), anchorType);
}

// Reports its calls so that the game session's suites can follow a mission's end.
// stand-in: none
bool Campaign::PostLevel(bool won)
{
    StandIn::record("Campaign::PostLevel", won ? 1u : 0u);
    if (m_level.level.empty())
        return true;
    // Runs before the number moves on, so the script sees the mission that has just ended, and
    // gets 1 for a win or nil for a loss.
    CallMissionFunction(m_level.postlevel, &won);
    if (won) {
        // The finished mission is marked under its own number; only then does the number advance,
        // and the fleet is saved for the mission that follows.
        if (PlayerProfile* profile = Profile())
            profile->SetMissionComplete(m_campaignName.c_str(), m_currentMission, true, 0);
        ++m_currentMission;
        PersistantData::Save(universe, static_cast<int>(m_currentMission));
    }
    // Also after a loss: the number has not moved, so the same mission is the one to resume.
    SaveToProfile();
    // True when no mission is left. Winning the last of 5 makes the number 6, and 5 < 6; losing it
    // leaves 5, and the campaign goes on.
    return getNumLevels() < static_cast<int64_t>(m_currentMission);
}

// Writes the campaign's rows only for a campaign game; a game of another kind adds nothing and
// still succeeds.
bool Campaign::GameSave(SaveGameData* data, SaveType saveType)
{
    const GameSettings* settings = GameSettings::Instance();
    if (data != nullptr && settings != nullptr && settings->getGameRubric() == GameSettings::GR_CAMPAIGN)
        Instance()->save(data, saveType);
    return true;
}

// Relies on the game settings already holding the saved game's rubric; for another kind of game
// the campaign is left alone.
bool Campaign::GameRestore(SaveGameData* data)
{
    const GameSettings* settings = GameSettings::Instance();
    if (data == nullptr || settings == nullptr || settings->getGameRubric() != GameSettings::GR_CAMPAIGN)
        return true;
    Campaign* campaign = Instance();
    // The order matters: the references and then the bindings go while the old Lua state still
    // exists, and only then is the state replaced. The rows are read into cleared fields before
    // postRestore uses them.
    campaign->DropReferences(campaign->m_level);
    campaign->m_level = Level();
    campaign->clear();
    campaign->m_bindings.clear();
    campaign->m_config = std::make_unique<LuaConfig>("Campaign");
    campaign->initScriptVars();
    campaign->restore(data);
    campaign->postRestore();
    if (s_reloadLocalization != nullptr)
        s_reloadLocalization();
    return true;
}

bool Campaign::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "Campaign", this, CampaignRows::rows, type);
}

bool Campaign::restore(SaveGameData* data) { return data->readChunksOf(*this, "Campaign", this, CampaignRows::rows); }

// Rebuilds from the restored name and mission number what the save leaves out. The description
// comes first because the mission record is read from it; if it does not load, neither the alias
// nor the record is set.
void Campaign::postRestore()
{
    if (!RunDescription())
        return;
    // A restored game saves again and writes its next fleet among the campaign's saves.
    AddSaveAlias();
    UpdateLevelData();
}

// ---- The description's script functions ------------------------------------------------------

void Campaign::PlayAnimatic(const char* name, bool atEnd, bool)
{
    // Unlocked before the attempt to play, so the animatic is available in the profile even when
    // no screen shows it.
    if (PlayerProfile* profile = Instance()->Profile())
        profile->UnlockAnimatic(name != nullptr ? name : "");
    // 0xFFFFFFFF is passed where no cinematic goes with the animatic; PlayAnimaticNis turns a
    // failed load's 0 into the same value.
    if (s_startAnimatic == nullptr || !s_startAnimatic(name != nullptr ? name : "", 0xFFFFFFFFu, atEnd)) {
        dbTracefAux("Campaign: no movie screen plays the animatic %s", name != nullptr ? name : "");
        // Nothing plays: the mission's end goes on as the animatic's end would take it.
        if (atEnd)
            PostLevelComplete();
    }
}

void Campaign::PlayAnimaticNis(const char* name, const char* cinematic)
{
    if (PlayerProfile* profile = Instance()->Profile())
        profile->UnlockAnimatic(name != nullptr ? name : "");
    // A cinematic that fails to load does not stop the animatic, which is then started without
    // one.
    const unsigned int handle = LoadNIS(cinematic);
    if (s_startAnimatic != nullptr)
        s_startAnimatic(name != nullptr ? name : "", handle != 0 ? handle : 0xFFFFFFFFu, false);
}

// Loading comes first and also rejects a null name, so play is reached only with a cinematic that
// loaded. It is placed at the origin without rotation.
bool Campaign::PlayNIS(const char* cinematic)
{
    if (LoadNIS(cinematic) == 0)
        return false;
    NISManager* manager = NISManager::i();
    return manager != nullptr && manager->play(cinematic, vector3::zero, matrix3::ident) != nullptr;
}

// Returns the cinematic's handle, or 0 after tracing a failure; both callers here rely on 0
// meaning that nothing was loaded.
unsigned int Campaign::LoadNIS(const char* cinematic)
{
    NISManager* manager = NISManager::i();
    NIS* nis = manager != nullptr && cinematic != nullptr ? manager->load(cinematic) : nullptr;
    if (nis == nullptr) {
        dbTracefAux("Campaing::loadNIS: Error loading NIS '%s'\n", cinematic != nullptr ? cinematic : "");
        return 0;
    }
    return nis->getHandle();
}

// Called by the description's scripts, and by PlayAnimatic when a closing animatic cannot be
// shown. The interface stops drawing whether or not a hook is installed.
void Campaign::PostLevelComplete()
{
    if (s_postLevelComplete != nullptr)
        s_postLevelComplete();
    if (MainUI::isCreated())
        MainUI::i()->enableRender(false);
}

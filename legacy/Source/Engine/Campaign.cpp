#include "Source/Engine/Campaign.h"

#include <algorithm>
#include <cctype>
#include <cwchar>

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kCampaignFolder = "Data:\\LevelData\\Campaign\\";

// A localisation id (or a plain text) of the description, at most 1024 characters; `fallback`
// when the key is absent.
std::wstring LocalisedKey(LuaConfig& config, const char* key, const std::string& fallback)
{
    std::string id;
    if (!config.GetString(key, id))
        return std::wstring(fallback.begin(), fallback.end());
    std::wstring out(1025, L'\0');
    if (!Localizer::ConvertLocIDToLocalized(id.c_str(), out.data(), 1024))
        return Localizer::String2LocString(id);
    out.resize(std::wcslen(out.c_str()));
    return out;
}

}  // namespace

Campaign::Campaign() = default;
Campaign::~Campaign() = default;

void (*Campaign::s_requestGame)() = nullptr;

Campaign* Campaign::Instance()
{
    static Campaign campaign;
    return &campaign;
}

// stand-in: qv_campaign_prevel
bool Campaign::StartCampaign(const std::string& name)
{
    // The profile's progress, the persistent fleet, the saves' folder and the script functions of
    // the description come with the legacy campaign; this reads the description's missions.
    StandIn::record("Campaign::StartCampaign");
    CloseCampaign();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string path = std::string(kCampaignFolder) + lower + ".campaign";
    auto config = std::make_unique<LuaConfig>("campaign");
    if (!config->LoadFile(path.c_str())) {
        dbFatalfAux("Error: could not load campaign file (%s)", path.c_str());
        return false;
    }
    m_campaignName = lower;
    m_directory = std::string(kCampaignFolder) + lower + "\\";
    m_config = std::move(config);
    m_currentMission = 0;
    m_levelCount = static_cast<unsigned int>(getNumLevels());
    return true;
}

void Campaign::CloseCampaign()
{
    m_config.reset();
    m_campaignName.clear();
    m_currentMission = 0;
    m_levelCount = 0;
}

std::wstring Campaign::getDisplayName()
{
    if (!IsOpen())
        return std::wstring();
    std::wstring name = LocalisedKey(*m_config, "displayName", "");
    if (name.size() > 128)
        name.resize(128);
    return name;
}

int Campaign::getNumLevels()
{
    if (!IsOpen() || m_config->GetType("Mission") != LuaConfig::LT_Table)
        return 0;
    m_config->PushTable("Mission");
    const int count = m_config->CountEntry();
    m_config->PopTable();
    return count;
}

std::unique_ptr<Campaign::Level> Campaign::GetLevel(unsigned int index)
{
    const int count = getNumLevels();
    if (index == 0 || static_cast<int>(index) > count)
        return nullptr;
    const std::string key = std::to_string(index);
    m_config->PushTable("Mission");
    if (m_config->GetType(key.c_str()) != LuaConfig::LT_Table) {
        m_config->PopTable();
        return nullptr;
    }
    m_config->PushTable(key.c_str());
    auto level = std::make_unique<Level>();
    m_config->GetString("directory", level->directory);
    m_config->GetString("level", level->level);
    level->displayName = LocalisedKey(*m_config, "displayName", level->directory);
    level->description = LocalisedKey(*m_config, "description", level->directory);
    level->loadingScreenTitle = LocalisedKey(*m_config, "loadingScreenTitle", "");
    level->loadingScreenDesc = LocalisedKey(*m_config, "loadingScreenDesc", "");
    m_config->PopTable();
    m_config->PopTable();
    return level;
}

// stand-in: qv_campaign_prevel
void Campaign::ResumeCampaign()
{
    // The profile's resume point, its started mark and the request that starts the mission's game
    // come with the legacy campaign: the mission to start is recorded.
    StandIn::record("Campaign::ResumeCampaign", m_currentMission);
    if (s_requestGame != nullptr)
        s_requestGame();
}

// stand-in: qv_campaign_prevel
void Campaign::setLevelName(const std::string& level)
{
    for (unsigned int index = 1; index <= m_levelCount; ++index) {
        const std::unique_ptr<Level> mission = GetLevel(index);
        if (mission != nullptr && mission->directory == level) {
            m_currentMission = index;
            return;
        }
    }
}

void Campaign::PreLoad() { StandIn::record("Campaign::PreLoad"); }

void Campaign::PreLoadPersistantFleet() { StandIn::record("Campaign::PreLoadPersistantFleet"); }

void Campaign::PostLoad() { StandIn::record("Campaign::PostLoad"); }

void Campaign::PostLevel(bool victory) { StandIn::record("Campaign::PostLevel", victory ? 1u : 0u); }

bool Campaign::SaveGame(const char*) { return StandIn::succeeds("Campaign::SaveGame"); }

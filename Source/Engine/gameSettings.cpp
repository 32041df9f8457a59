#include "Source/Engine/gameSettings.h"

#include "Source/Engine/InitList.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/recorder.h"
#include "Source/NetworkSession/source/Session.h"

GameSettings* GameSettings::s_instance = nullptr;

namespace {

bool IsNetworkGame()
{
    return GameSettings::Started() && GameSettings::Instance()->getRulesFormat() == GameSettings::RF_MULTIPLAYER;
}

// Pausing is refused in a network game, except while a recorded game plays back.
bool PauseRefused() { return IsNetworkGame() && Recorder::i()->getMode() != Recorder::Mode_Playback; }

}  // namespace

GameSettings* GameSettings::Create(int32_t rulesFormat)
{
    delete s_instance;
    s_instance = new GameSettings(rulesFormat);
    // The init lists and the scheduler stand below the settings: they ask through these.
    initSetNetworkGameHook(IsNetworkGame);
    taskSetPauseRefusedHook(PauseRefused);
    return s_instance;
}

bool GameSettings::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

std::string GameSettings::getSetting(const char* name, const char* fallback) const
{
    const auto it = m_settings.find(name);
    return it != m_settings.end() ? it->second : std::string(fallback);
}

void GameSettings::setRules(const std::string& name, uint32_t symbol, const std::string& paths)
{
    m_rulesName = name;
    m_rulesSym = symbol;
    m_rulesPaths = paths;
}

GameSettings::~GameSettings() { delete m_session; }

int32_t GameSettings::GetIndexFromNetworkID(uint64_t id) const
{
    for (size_t i = 0; i < m_players.size(); ++i) {
        if (m_players[i].networkID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

uint32_t GameSettings::getNumHumanPlayers() const
{
    uint32_t count = 0;
    for (const GPInfo& info : m_players)
        count += info.slotType == PST_Human ? 1 : 0;
    return count;
}

void GameSettings::resetPlayer(uint32_t index)
{
    if (index >= m_players.size())
        return;
    m_players[index] = GPInfo();
    m_players[index].slotType = PST_Open;
}

void GameSettings::reset()
{
    delete m_session;
    m_session = nullptr;
    m_hasLevel = false;
    m_level = LevelDesc();
    m_startedPeers.clear();
}

Net::Session* GameSettings::takeSession()
{
    Net::Session* session = m_session;
    m_session = nullptr;
    return session;
}

void GameSettings::setSession(Net::Session* session)
{
    if (session != m_session)
        delete m_session;
    m_session = session;
}

void GameSettings::setLevel(const LevelDesc& level)
{
    m_level = level;
    m_hasLevel = true;
}

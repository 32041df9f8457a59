#include "Source/Engine/gameSettings.h"

#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/recorder.h"
#include "Source/Platform/CmdLine.h"

GameSettings* GameSettings::s_instance = nullptr;

namespace {

// The session floor made the session the settings hold, and deletes it.
void DeleteSession(Net::Session* session)
{
    if (session == nullptr)
        return;
    if (const auto deleteSession = SimHooks::session().deleteSession)
        deleteSession(session);
}

bool IsNetworkGame()
{
    return GameSettings::Started() && GameSettings::Instance()->getRulesFormat() == GameSettings::RF_MULTIPLAYER;
}

// Pausing is refused in a network game, except while a recorded game plays back.
bool PauseRefused() { return IsNetworkGame() && Recorder::i()->getMode() != Recorder::Mode_Playback; }

}  // namespace

namespace {

// The command line's mission script, at most 349 characters.
std::string ScriptFileOption()
{
    char file[350] = "";
    if (!CmdLine::Get("scriptFile", file, sizeof file))
        return std::string();
    return file;
}

}  // namespace

GameSettings* GameSettings::Create(int32_t rulesFormat)
{
    delete s_instance;
    s_instance = new GameSettings(rulesFormat);
    s_instance->m_scriptFile = ScriptFileOption();
    // The init lists and the scheduler stand below the settings: they ask through these.
    initSetNetworkGameHook(IsNetworkGame);
    taskSetPauseRefusedHook(PauseRefused);
    return s_instance;
}

bool GameSettings::Restart(const MD5Hash& rules, bool keepLocal)
{
    StandIn::record("GameSettings::Restart", keepLocal ? 1 : 0);
    const MD5Hash current = s_instance != nullptr ? s_instance->m_gameRules : MD5Hash();
    unsigned char bytes[16];
    rules.GetValue(bytes);
    bool zero = true;
    for (const unsigned char b : bytes)
        zero = zero && b == 0;
    const MD5Hash& chosen = zero ? current : rules;
    if (s_instance != nullptr && MD5Compare(chosen, current) == 0)
        return true;
    // The rules' options, content filters and single-player kind come with the rules' loader:
    // until then every restart is a local game's settings.
    const MD5Hash kept = chosen;
    GameSettings* settings = Create(RF_SKIRMISH);
    settings->m_gameRules = kept;
    // Without a mission script of its own the game runs the rules' file, which holds the rules'
    // entry functions.
    if (settings->m_scriptFile.empty()) {
        const GameRulesLibrary* library = GameRulesLibrary::Instance();
        const GameRulesLibrary::GameRulesDescription* description =
            library != nullptr ? library->GetDescription(kept) : nullptr;
        if (description != nullptr)
            settings->m_scriptFile = description->path;
    }
    settings->setMaxPlayers(LevelDesc::kMaxPlayers);
    settings->m_multiplayerType = 0;
    return true;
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

GameSettings::~GameSettings() { DeleteSession(m_session); }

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
    m_scriptFile = ScriptFileOption();
    DeleteSession(m_session);
    m_session = nullptr;
    m_hasLevel = false;
    m_level = LevelDesc();
    m_levelDigest = MD5Hash();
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
        DeleteSession(m_session);
    m_session = session;
}

void GameSettings::setLevel(const LevelDesc& level)
{
    m_level = level;
    m_hasLevel = true;
}

void GameSettings::setMaxPlayers(uint32_t count)
{
    const uint32_t old = static_cast<uint32_t>(m_players.size());
    if (count == old)
        return;
    if (count > old) {
        m_players.resize(count);
        for (uint32_t i = old; i < count; ++i)
            resetPlayer(i);
    } else {
        for (uint32_t i = count; i < old; ++i)
            resetPlayer(i);
        m_players.resize(count);
    }
}

int32_t GameSettings::findUnusedTeam() const
{
    for (int32_t team = 0;; ++team) {
        bool taken = false;
        for (const GPInfo& info : m_players)
            taken = taken || info.team == team;
        if (!taken)
            return team;
    }
}

void GameSettings::setPlayerName(uint32_t index, const wchar_t* name)
{
    if (index >= m_players.size())
        return;
    std::u16string& out = m_players[index].name;
    out.clear();
    // Names are 16-bit text of at most 32 characters; characters beyond it become '?'.
    for (const wchar_t* c = name; c != nullptr && *c != L'\0' && out.size() < 32; ++c)
        out.push_back(static_cast<uint32_t>(*c) <= 0xFFFFu ? static_cast<char16_t>(*c) : u'?');
}

void GameSettings::addPlayer(uint32_t index, uint64_t networkID, int32_t slotType, const wchar_t* name)
{
    if (index >= m_players.size())
        return;
    m_players[index].networkID = networkID;
    m_players[index].slotType = slotType;
    m_players[index].team = findUnusedTeam();
    setPlayerName(index, name);
}

// The legacy game's start, load and end, its network, levels, dictionaries and players.
#include "Source/Engine/GameObj.h"

#include <strings.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/FrontEnd/LoadingScreenRenderer.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/GameObjDictionaries.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Network/UIProxy.h"
#include "Source/Engine/PersistantData.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

bool HasSettings() { return GameSettings::Started(); }
// Dereferences the instance, so callers test HasSettings first; the helpers below do that and fall
// back to GR_NONE or null.
GameSettings& Settings() { return *GameSettings::Instance(); }

int32_t CurrentRubric() { return HasSettings() ? Settings().getGameRubric() : GameSettings::GR_NONE; }
bool InCampaign() { return CurrentRubric() == GameSettings::GR_CAMPAIGN; }
bool PlayingBack() { return Recorder::i()->getMode() == Recorder::Mode_Playback; }

// Null both when no settings are started and when the settings name a level they cannot find.
// RestoreLevel relies on the second case to decide whether to search for the campaign's levels.
const LevelDesc* Level() { return HasSettings() ? Settings().getLevelDesc() : nullptr; }

// Gives -1 when there is no universe or no current player. Callers must test the sign before using
// the result as a slot number.
int32_t LocalIndex()
{
    const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    return local != nullptr ? local->getPlayerIndex() : -1;
}

// In a campaign whose directory is "D", slot 2 gets "D\ai2.lua". Outside a campaign the name is
// empty, and the computer player's Init receives that empty string.
std::string CpuScript(uint32_t index)
{
    if (!InCampaign())
        return std::string();
    return Campaign::Instance()->GetDirectory() + "\\ai" + std::to_string(index) + ".lua";
}

}  // namespace

// Starting, loading and ending -----------------------------------------------------------------

bool GameObj::StartGame()
{
    // Whatever game is still there ends first, because s_instance holds one game at a time. The
    // new object must be in place before the start-up list runs, since rows such as AIInit reach
    // the game through the instance.
    End();
    s_instance = new GameObj(nullptr);
    LoadLocalizer();
    dbTracefAux("Starting Level: %s", Level() != nullptr ? Level()->name : "");
    if (const char* error = GameObjInit::Initialize()) {
        // The list has shut down what it started; nothing of the game is left.
        dbWarningfAux(0, "GameObj: Starting the game failed: %s", error);
        // The dictionaries were loaded outside the list, so the list's own shut-down does not
        // cover them and they are unloaded by hand here.
        UnloadLocalizer();
        End();
        return false;
    }
    GameObj* game = s_instance;
    // The order matters: the list has already loaded the level, connect sets up the network and
    // hides the loading screen, OnPostLoad places the fleets, and only then does play start the
    // game task on a complete world.
    game->connect();
    game->OnPostLoad();
    game->play();
    return true;
}

// Runs the list's restore walk in place of its start-up. OnPostLoad is not called: it would load
// starting fleets on top of the objects that came back from the save.
bool GameObj::LoadGame(SaveGameData* data)
{
    End();
    s_instance = new GameObj(nullptr);
    if (const char* error = GameObjInit::Restore(data)) {
        // The loading screen stays: what shows the refusal takes it down.
        dbTracefAux("%s", error);
        End();
        return false;
    }
    s_instance->connect();
    s_instance->play();
    return true;
}

void GameObj::connect()
{
    // The network comes up first, so the settings a recording saves and the moment the loading
    // screen goes both follow it.
    InitializeNetwork();
    // A recording keeps the settings the game starts with.
    if (Recorder::i()->getMode() == Recorder::Mode_Record)
        Recorder::i()->saveGameSettings();
    hooks().hideLoadingScreen();
}

void GameObj::play()
{
    // The rubric is copied into the result because ExitGame sets the one in the settings back to
    // GR_NONE. The copy still tells what kind of game this was.
    m_gameResult.rubric = CurrentRubric();
    // A game under way: left before its end, it returns through the game menu's road.
    RecordResult(1, false);
    PreFirstSimulate();
    startGameTask();
}

void GameObj::PreFirstSimulate()
{
    // The proxy and its script library are made before the autoexec file runs, and all of this
    // happens before play starts the game task.
    m_simProxy = std::make_unique<SimProxy>(universe != nullptr ? universe->getCurrentPlayer() : nullptr);
    m_simProxyLib = std::make_unique<LuaSimProxyLib>();
    consoleAutoexec();
    if (PingManager* ping = PingManager::Instance())
        ping->startTask("PingManager", PingManagerUpdatePeriod, TaskNonDeterministic);
    // StopStatRecording compares against this state to tell whether the game was still running
    // when the recording stopped.
    m_state = State_Running;
    // A loaded game's empty slots were dealt with when it was new.
    if (universe != nullptr && universe->getTotalTime() == 0.0f)
        universe->preRemoveEmptyPlayers();
}

void GameObj::ExitGame()
{
    // Must be set before the list shuts down. StopStatRecording reads the state during that walk
    // and, seeing it is no longer State_Running, passes true to RecordStop.
    m_state = State_Exited;
    consoleGameEndExec();
    if (Lobby* lobby = ApplicationLobby(); lobby != nullptr && m_gameResult.rubric == GameSettings::GR_MULTIPLAYER)
        lobby->PlayerSetPlaying(false);
    // Has to precede the rubric reset just below: UnloadLocalizer does its work only while
    // InCampaign holds, so with GR_NONE already set it would return at once and leave the
    // mission's dictionaries loaded.
    UnloadLocalizer();
    if (HasSettings())
        Settings().setGameRubric(GameSettings::GR_NONE);
    hooks().showCursor(true);
    // A failure is only logged, since the game is ending either way and the task still has to be
    // stopped afterwards.
    if (const char* error = GameObjInit::Shutdown())
        dbWarningfAux(0, "GameObj: Ending the game failed: %s", error);
    stopTask();
}

void GameObj::consoleGameEndExec() { RunExecFile("gameendexec", "EXECUTABLE:autoexec_end.lua"); }

void GameObj::consoleAutoexec() { RunExecFile("exec", "EXECUTABLE:autoexec.lua"); }

// The file named on the command line replaces the fallback rather than adding to it. A name longer
// than kExecNameMax is reported and skipped, never cut short, so no other file can run in its
// place.
void GameObj::RunExecFile(const char* option, const char* fallback)
{
    std::string name;
    if (!CmdLine::Get(option, name))
        name = fallback;
    if (name.size() > kExecNameMax) {
        dbWarningfAux(0, "GameObj: the file named by the option \"%s\" is longer than %u characters; not run", option,
                      static_cast<unsigned>(kExecNameMax));
        return;
    }
    // A missing file is the usual case: most players have no start or end script.
    if (FilePath::FileExists(name.c_str()))
        hooks().runScriptFile(name.c_str());
}

// The network (chosen in GameObj_network.cpp) ---------------------------------------------------

std::vector<Net::Message> GameObj::WaitStartGame()
{
    // What a hostile or broken peer may pile up before the wait ends.
    constexpr size_t kMostKept = 4096;
    std::vector<Net::Message> early;
    // The local player counts as started from the outset. With one human the loop is never
    // entered, and being a set it counts a player once however many messages come from it.
    std::set<uint32_t> started{m_session->GetLocalPlayerID()};
    int32_t humans = HasSettings() ? static_cast<int32_t>(Settings().getNumHumanPlayers()) : 1;
    while (static_cast<int32_t>(started.size()) < humans) {
        Net::Message message;
        while (m_session->GetMessageA(message)) {
            if (message.kind == Net::Message::Data) {
                // Any data message proves that its sender is running, not just the start message.
                // Past kMostKept, further early messages are dropped, but their senders still
                // count as started.
                started.insert(message.playerId);
                const bool start = message.data.size() == sizeof kGameStartMessage &&
                                   std::equal(message.data.begin(), message.data.end(), kGameStartMessage);
                if (!start && early.size() < kMostKept)
                    early.push_back(message);
            } else if (message.kind == Net::Message::PlayerDestroyed) {
                const int32_t slot = HasSettings() ? Settings().GetIndexFromNetworkID(message.playerId) : -1;
                if (slot >= 0)
                    Settings().resetPlayer(static_cast<uint32_t>(slot));
                // A player that said it started and then left is no longer counted: else the
                // wait would end before a player still starting had said so.
                started.erase(message.playerId);
                // With three humans, local L, started A and silent B, the set holds 2 of 3. When A
                // leaves, the set drops to 1 and the target to 2, so the wait goes on until B
                // reports or leaves.
                --humans;
            }
        }
        // The lobby is kept running inside the wait, once for each time the message queue has been
        // drained.
        if (Lobby* lobby = ApplicationLobby())
            lobby->Think();
    }
    return early;
}

// Waits on one remote player at a time until its queue reports no messages. A failed query also
// ends the wait for that player, so someone who has gone cannot hold up the rest. There is no time
// limit.
void GameObj::WaitSendQueuesEmpty()
{
    if (m_session == nullptr)
        return;
    std::vector<uint32_t> players;
    m_session->GetPlayerList(players);
    const uint32_t local = m_session->GetLocalPlayerID();
    for (uint32_t id : players) {
        if (id == local)
            continue;
        for (;;) {
            unsigned long messages = 0;
            unsigned long bytes = 0;
            if (!m_session->GetSendQueueInfo(id, messages, bytes) || messages == 0)
                break;
            std::this_thread::yield();
        }
    }
}

void GameObj::CheckForLaggingPlayers()
{
    if (m_session == nullptr)
        return;
    std::vector<uint32_t> players;
    m_session->GetPlayerList(players);
    const uint32_t local = m_session->GetLocalPlayerID();
    for (uint32_t id : players) {
        if (id == local || !IsPlayerLagging(id))
            continue;
        const int32_t slot = HasSettings() ? Settings().GetIndexFromNetworkID(id) : -1;
        // The player pointer is null when the network id has no slot or there is no universe; the
        // id is passed along as well, so the screen can still tell who is meant.
        OnPlayerLagging(universe != nullptr && slot >= 0 ? universe->getPlayer(slot) : nullptr, id);
    }
}

void GameObj::OnPlayerLagging(Player* player, uint32_t id)
{
    if (hooks().hasLaggingScreen())
        hooks().showPlayerLagging(player, id);
}

void GameObj::DropPlayer(uint32_t id) { sendDropPlayer(id); }

void GameObj::OnHostMigration()
{
    if (HasSettings()) {
        // Every computer slot in use moves to the new host: none is left run by no one.
        const uint32_t local = m_session != nullptr ? m_session->GetLocalPlayerID() : 0;
        for (uint32_t index = 0; index < Settings().getMaxPlayers(); ++index) {
            GameSettings::PlayerSlot& slot = Settings().slot(index);
            // A slot whose hostId is 0 is left alone, as it belongs to no host.
            if (slot.type == GameSettings::PST_Computer && slot.hostId != 0)
                slot.hostId = local;
        }
    }
    // Runs after the slots have moved, because NewCpuPlayers picks slots by host. Slots that
    // already have a computer player here are passed over, so only the newly inherited ones get
    // one.
    AIInit();
}

// Players -----------------------------------------------------------------------------------------

namespace {

// A new computer player for each computer slot run by the local player's host that `has` does not
// name, in slot order.
std::vector<std::unique_ptr<QV2CpuPlayer>> NewCpuPlayers(bool restoring, const std::function<bool(uint32_t)>& has)
{
    std::vector<std::unique_ptr<QV2CpuPlayer>> made;
    if (!HasSettings() || universe == nullptr)
        return made;
    const GameSettings& settings = Settings();
    const int32_t local = LocalIndex();
    // Without a local player, slot 0's host stands in for the local one.
    const uint32_t localHost = settings.slot(static_cast<uint32_t>(local < 0 ? 0 : local)).hostId;
    for (uint32_t index = 0; index < settings.getMaxPlayers(); ++index) {
        const GameSettings::PlayerSlot& slot = settings.slot(index);
        if (slot.type != GameSettings::PST_Computer || slot.hostId != localHost || (has && has(index)))
            continue;
        auto cpu = std::make_unique<QV2CpuPlayer>();
        cpu->keepRandomStream(restoring);
        // The difference between the counts is what this one Init reported. If it stood at 2
        // before and 3 after, one report is excused, and fatal reports from elsewhere still count
        // against the start.
        const uint32_t fatalBefore = dbFatalReportCount();
        cpu->Init(index, CpuScript(index));
        // A player whose script failed reported it and stays inactive: that report ends the
        // player, not the game's start.
        if (cpu->isBroken())
            initExcuseFatalReports(dbFatalReportCount() - fatalBefore);
        // A broken player is kept in the list too, so findCpuPlayer still finds it and its slot is
        // not given a second one.
        made.push_back(std::move(cpu));
    }
    return made;
}

}  // namespace

void GameObj::AIInit(bool restoring)
{
    // A slot that has its computer player already (made again after a host migration) keeps it:
    // two would think for one player.
    for (std::unique_ptr<QV2CpuPlayer>& cpu : NewCpuPlayers(restoring, [this](uint32_t index) { return findCpuPlayer(index) != nullptr; }))
        m_cpuPlayers.push_back(std::move(cpu));
}

void GameObj::AIShutdown()
{
    // The players are destroyed one by one from the front while the list keeps its length; clear
    // alone leaves the order of destruction open.
    for (std::unique_ptr<QV2CpuPlayer>& cpu : m_cpuPlayers)
        cpu.reset();
    m_cpuPlayers.clear();
}

// Serves a save made when there is no game object: GameInit::AISave calls it then. It builds fresh
// players just to write their starting state in slot order, and they are gone when it returns.
bool GameObj::SaveStartingCpuPlayers(SaveGameData* data, SaveType type)
{
    for (const std::unique_ptr<QV2CpuPlayer>& cpu : NewCpuPlayers(false, nullptr))
        if (!cpu->save(data, type))
            return false;
    return true;
}

bool GameObj::AISave(SaveGameData* data, SaveType type)
{
    for (const std::unique_ptr<QV2CpuPlayer>& cpu : m_cpuPlayers) {
        if (!cpu->save(data, type))
            return false;
    }
    return true;
}

bool GameObj::AIRestore(SaveGameData* data)
{
    // The random streams were restored before: the players keep the AI stream they find.
    AIInit(true);
    // States are read from the stream in list order, and the first failure stops the reading,
    // since what follows would no longer line up with its player.
    for (const std::unique_ptr<QV2CpuPlayer>& cpu : m_cpuPlayers) {
        if (!cpu->restore(data))
            return false;
    }
    return true;
}

QV2CpuPlayer* GameObj::findCpuPlayer(uint32_t index) const
{
    for (const std::unique_ptr<QV2CpuPlayer>& cpu : m_cpuPlayers) {
        if (cpu->getPlayerIndex() == index)
            return cpu.get();
    }
    return nullptr;
}

// Swaps roles between the local player and a computer player: the chosen slot loses its computer
// player and becomes human, and the slot left behind gets a new one. Asking for the current
// player, or for a slot without a computer player, changes nothing.
void GameObj::ChangeLocalPlayer(uint32_t index)
{
    const int32_t oldLocal = LocalIndex();
    if (static_cast<int32_t>(index) == oldLocal || universe == nullptr)
        return;
    if (PlayingBack()) {
        // In a playback no slot or computer player is touched; only the recorder's idea of the
        // local player and the viewpoint below change.
        Recorder::i()->setLocalPlayerID(index);
    } else {
        if (!HasSettings() || index >= Settings().getMaxPlayers() ||
            Settings().slot(index).type != GameSettings::PST_Computer)
            return;
        QV2CpuPlayer* taken = findCpuPlayer(index);
        if (taken == nullptr)
            return;
        // Read before the erase below, which destroys the object that taken points to.
        const bool enabled = taken->IsEnabled();
        for (auto it = m_cpuPlayers.begin(); it != m_cpuPlayers.end(); ++it) {
            if (it->get() == taken) {
                m_cpuPlayers.erase(it);
                break;
            }
        }
        if (oldLocal >= 0) {
            auto cpu = std::make_unique<QV2CpuPlayer>();
            cpu->Init(static_cast<uint32_t>(oldLocal), CpuScript(static_cast<uint32_t>(oldLocal)));
            // The new computer player is on or off just as the replaced one was, except that slot
            // 0 in a campaign stays disabled whatever that was.
            cpu->Enable(enabled && !(oldLocal == 0 && InCampaign()));
            m_cpuPlayers.push_back(std::move(cpu));
            Settings().slot(static_cast<uint32_t>(oldLocal)).type = GameSettings::PST_Computer;
        }
        Settings().slot(index).type = GameSettings::PST_Human;
    }
    // The index is set first because the next line asks the universe for its current player and
    // must get the new one.
    universe->setCurrentPlayerIndex(static_cast<int32_t>(index));
    hooks().attachLocalPlayer(universe->getCurrentPlayer());
}

// Session hooks ---------------------------------------------------------------------------------

std::string GameObj::HookCampaignDirectory() { return Campaign::Instance()->GetDirectory(); }

bool GameObj::HookLiveGame() { return s_instance != nullptr && s_instance->m_uiProxy != nullptr; }

void GameObj::HookDropPlayer(uint64_t playerId, bool)
{
    if (s_instance != nullptr && s_instance->m_session != nullptr)
        s_instance->DropPlayer(static_cast<uint32_t>(playerId));
}

void GameObj::HookKickedOut(uint64_t playerId)
{
    // Every peer runs the order; only the one it names was dropped.
    if (s_instance != nullptr && s_instance->m_session != nullptr &&
        playerId == s_instance->m_session->GetLocalPlayerID())
        s_instance->OnKickedOut();
}

void GameObj::ShowError(const std::wstring& text) { UI::ErrorMessage::Show(text.c_str(), 3, nullptr); }

void GameObj::ShowLoadingProgress(uint32_t done, uint32_t total, const std::wstring& text)
{
    LoadingScreenRenderer::UpdateCallback(static_cast<int>(done), static_cast<int>(total), text.c_str());
}

void GameObj::OnKickedOut()
{
    if (m_kickedOut)
        return;
    // The flag is set before the message is shown, so a repeated kick shows it only once.
    m_kickedOut = true;
    ShowError(Localizer::GetString(1211));
}

QV2CpuPlayer* GameObj::HookCpuPlayer(uint32_t playerIndex)
{
    return s_instance != nullptr ? s_instance->findCpuPlayer(playerIndex) : nullptr;
}

void GameObj::HookSwitchLocalPlayer(uint32_t index)
{
    if (s_instance != nullptr)
        s_instance->ChangeLocalPlayer(index);
}

// A session handed in by the settings takes precedence over the running game's; with neither, the
// answer is 0.
uint64_t GameObj::HookLocalPlayerId(Net::Session* settingsSession)
{
    if (settingsSession != nullptr)
        return settingsSession->GetLocalPlayerID();
    return s_instance != nullptr && s_instance->m_session != nullptr ? s_instance->m_session->GetLocalPlayerID() : 0;
}

// Levels, loads and dictionaries ---------------------------------------------------------------------

bool GameObj::LoadLevel()
{
    const LevelDesc* level = Level();
    // The flag is true for a new game and false in RestoreLevel, where a save supplies the rest.
    return level != nullptr && LevelManager::LoadLevel(level->path, true);
}

bool GameObj::RestoreLevel()
{
    if (Level() == nullptr) {
        if (InCampaign())
            LevelManager::FindCampaignlevels();
        // Looked up again, because the campaign search above may have added the missing level to
        // the catalogue.
        if (Level() == nullptr) {
            // The save names its level by digest alone: a level gone from the catalogue is named so.
            std::ostringstream digest;
            if (HasSettings() && Settings().getLevel().IsValid())
                Settings().getLevel().Print(digest);
            dbTracefAux("GameObj: the saved game's level (digest %s) is not among the levels",
                        digest.str().empty() ? "none" : digest.str().c_str());
            return false;
        }
    }
    if (LevelManager::LoadLevel(Level()->path, false))
        return true;
    dbTracefAux("GameObj: the saved game's level %s did not load", Level()->path);
    return false;
}

bool GameObj::OnPreLoad()
{
    if (!InCampaign())
        return true;
    Campaign* campaign = Campaign::Instance();
    if (campaign->PreLoad())
        return true;
    // The settings are half made for the mission: a game started on them would play the wrong
    // level, players or script.
    dbFatalfAux("GameObj: mission %u of the campaign '%s' (%s) was not prepared; the game does not start",
                campaign->getCurrentLevel(), campaign->GetCampaignName().c_str(), campaign->GetCampaignFile().c_str());
    return false;
}

void GameObj::OnPostLoad()
{
    if (InCampaign()) {
        Campaign::Instance()->PreLoadPersistantFleet();
        Campaign::Instance()->PostLoad();
    } else {
        LoadStartFleets();
    }
    // Comes last, when the fleets of either branch have been loaded and there is something to
    // focus on.
    hooks().focusOnLocalFleet();
}

void GameObj::LoadStartFleets()
{
    if (!HasSettings() || universe == nullptr)
        return;
    int fleet = 0;
    CmdLine::Get("startFleet", fleet);
    const std::string* location = Settings().getGameSetting("startlocation");
    const bool random = location != nullptr && strcasecmp(location->c_str(), "random") == 0;
    // Stays 0 when there is no level or it gives no positive player count.
    const uint32_t startPoints = Level() != nullptr && Level()->maxPlayers > 0 ? static_cast<uint32_t>(Level()->maxPlayers) : 0;
    const std::array<int32_t, 8> positions = StartPositions(random, Settings().getRandomSeed(), startPoints);
    // Players beyond the eight entries of positions get no starting fleet.
    for (uint32_t index = 0; index < universe->getPlayerCount() && index < positions.size(); ++index) {
        const Player* player = universe->getPlayer(static_cast<int32_t>(index));
        const Race::Info* race = player != nullptr ? Race::GetRaceAt(player->getRace()) : nullptr;
        char file[400];
        // Race "Abc", fleet 3 and fleet text "x" give "data:scripts/startingfleets/Abc03x.lua";
        // the number is padded to two digits. A slot without a known race leaves the race part
        // empty.
        std::snprintf(file, sizeof file, "data:scripts/startingfleets/%s%.2d%s.lua",
                      race != nullptr ? race->name.c_str() : "", fleet, Settings().getFleetText().c_str());
        PersistantData::LoadStartFleet(index, positions[index], universe, file, 0);
    }
}

bool GameObj::LoadLocalizer()
{
    if (!InCampaign())
        return true;
    Campaign* campaign = Campaign::Instance();
    // Each loaded dictionary's name is recorded with the campaign, which is how UnloadLocalizer
    // later knows what to release.
    for (const std::string& name : GameObjDictionaries::Load(campaign->GetDirectory()))
        campaign->AddLocalizer(name);
    return true;
}

bool GameObj::UnloadLocalizer()
{
    if (!InCampaign())
        return true;
    // Taken by reference, so the clear below empties the campaign's own list and a second call has
    // no names left to unload.
    std::vector<std::string>& loaded = Campaign::Instance()->GetLocalizers();
    Localizer::ResUnload(loaded);
    loaded.clear();
    return true;
}

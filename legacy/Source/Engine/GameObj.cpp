/*
 * Runs a game as a periodic task, from its creation over a network to the request to leave it.
 * Each call of taskFunction first moves the end-of-game states along, then handles an exit or a
 * finished game, and only then plays frames: the computer players think, processCommands executes
 * the network's next frame, the universe simulates and the rate is measured. The setters and the
 * network only leave marks in m_state, m_victory and m_exitRequested, which a later call acts on.
 * Effects on the interface go through the shared hook table.
 */
#include "Source/Engine/GameObj.h"

#include <chrono>
#include <cstdlib>
#include <utility>

#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/FrameOrders.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/Network/INetwork.h"
#include "Source/Engine/Network/UIProxy.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Saga/Saga.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"
#include "src/Shared/Cross/Debug/Debug.h"

GameObj* GameObj::s_instance = nullptr;

namespace {

// Without started settings there is no kind of game, so IsCampaign is false and no settings object
// is touched.
int32_t Rubric()
{
    return GameSettings::Started() ? GameSettings::Instance()->getGameRubric() : GameSettings::GR_NONE;
}

bool IsCampaign() { return Rubric() == GameSettings::GR_CAMPAIGN; }

// The tick count the rate is measured by: display only, never simulation state.
uint32_t TickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The 32-bit count wraps after about 49.7 days; unsigned subtraction still gives the right
    // distance across the wrap.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The name as narrow text of at most 256 bytes; wide characters outside one byte are dropped.
std::string Narrow(const std::wstring& name)
{
    // The limit counts kept characters, not those read. A name made only of dropped characters
    // comes out empty, and taskFunction then speaks no name.
    std::string text;
    for (wchar_t c : name) {
        if (text.size() >= 256)
            break;
        if (c > 0 && c < 0x100)
            text.push_back(static_cast<char>(c));
    }
    return text;
}

}  // namespace

GameObj::Hooks& GameObj::hooks()
{
    // Built at the first call and shared by all callers, so what is installed through the
    // reference holds for later games too.
    static Hooks table;
    return table;
}

// The hooks are installed here and removed in the destructor, so a second object must not be made
// before the first is gone.
GameObj::GameObj(std::unique_ptr<INetwork> network) : m_network(std::move(network)) { SessionHooks::InstallGame(); }

GameObj::~GameObj()
{
    SessionHooks::UninstallGame();
    stopTask();
    // Clears the pointer only when it is this object's, which is what lets End be called again
    // without a second delete.
    if (s_instance == this)
        s_instance = nullptr;
}

GameObj* GameObj::Begin(std::unique_ptr<INetwork> network)
{
    // The old game goes first: its destructor uninstalls the session hooks, and would otherwise
    // remove those the new game had just installed.
    End();
    s_instance = new GameObj(std::move(network));
    s_instance->startGameTask();
    return s_instance;
}

void GameObj::startGameTask()
{
    startTask("GameObj", UniverseUpdatePeriod, TaskDeterministic);
    const uint32_t now = TickCount();
    // Starting from the present tick keeps the first measurements from reaching back to zero.
    for (uint32_t& stamp : m_tickStamps)
        stamp = now;
    m_simRate = 0.0f;
}

void GameObj::End() { delete s_instance; }

const char* GameObj::Save(SaveGameData* data, SaveType type) { return GameObjInit::Save(data, type); }

void GameObj::addCpuPlayer(std::unique_ptr<QV2CpuPlayer> player) { m_cpuPlayers.push_back(std::move(player)); }

void GameObj::setGameOver(bool localPlayerAlive)
{
    m_victory = localPlayerAlive;
    m_state = State_GameOver;
}

void GameObj::setMissionComplete(bool victory)
{
    m_victory = victory;
    m_state = State_GameOver;
}

void GameObj::setPostLevelComplete()
{
    // Does nothing in other states, so a late or repeated call cannot pull a game back that is
    // already leaving.
    if (m_state == State_LevelEndedCampaign)
        m_state = State_LevelEndedLeaving;
}

void GameObj::requestExit()
{
    // Leaving is not a win, even if one was noted before. The flag is looked at near the start of
    // the next task call, so frames still due in this one are played.
    m_victory = false;
    m_exitRequested = true;
}

void GameObj::OnPostLevel()
{
    if (IsCampaign()) {
        // Set before PostLevel, so that a setPostLevelComplete made during that call finds the
        // state it needs and is not overwritten afterwards.
        m_state = State_LevelEndedCampaign;
        Campaign::Instance()->PostLevel(m_victory);
    } else {
        m_state = State_LevelEndedLeaving;
    }
}

bool GameObj::processCommands()
{
    if (m_network != nullptr && m_uiProxy != nullptr) {
        // Looked at before Execute runs the frame, because the feedback of the local player's
        // orders must be withdrawn first.
        if (const FrameOrders* next = m_network->PeekNextFrameOrders()) {
            const Player* local = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
            for (uint32_t i = 0; i < next->size(); ++i) {
                if (local != nullptr && (*next)[i]->getPlayer() == local->getPlayerIndex())
                    m_uiProxy->OnOrderReceived((*next)[i]);
            }
        }
    }
    if (m_network == nullptr || !m_network->Execute()) {
        m_exitRequested = true;
        m_networkFailure = true;
        return false;
    }
    // A player leaving after its last orders waits until the peers have them.
    if (m_leaveAfterSending) {
        // Emptying the queues comes before the exit request, as leaving earlier could cost the
        // peers this player's last orders.
        WaitSendQueuesEmpty();
        requestExit();
    }
    return true;
}

bool GameObj::IsPlayerLagging(uint32_t id) const { return m_network != nullptr && m_network->IsPlayerLagging(id); }

void GameObj::recordTick()
{
    const uint32_t slot = universe->m_frameCount & 7u;
    const uint32_t now = TickCount();
    // The slot holds the time of the frame eight earlier, so this is frames per second over eight
    // frames: 800 ms apart gives 8000 / 801, about 10. The added 1 avoids a division by zero when
    // both fall in the same millisecond.
    m_simRate = 8000.0f / static_cast<float>(now + 1u - m_tickStamps[slot]);
    m_tickStamps[slot] = now;
}

int GameObj::taskFunction(float)
{
    const float step = UniverseUpdatePeriod;
    const Hooks& hook = hooks();
    const bool playingBack = Recorder::i()->getMode() == Recorder::Mode_Playback;
    if (playingBack)
        Recorder::i()->updateSwitchPlayer();
    switch (m_state) {
    case State_LevelEndedLeaving:
        // A lost campaign level offers the failure menu instead of leaving at once, unless a
        // scripted front end is active. The break lets the rest of this call run, so the world
        // goes on behind the menu.
        if (IsCampaign() && !m_gameResult.scenarioSuccess && !hook.scriptedFrontEndActive()) {
            m_state = State_GameOverMenu;
            hook.raiseRegionEvent(kFailedLevelEvent, 0, 0);
            break;
        }
        hook.requestTransition(kLeaveGameTransition);
        m_state = State_Leaving;
        return 0;
    // The transition has been requested; returning here keeps it from being requested again on
    // each call.
    case State_Leaving:
        return 0;
    case State_GameOverMenu:
        if (m_exitRequested) {
            hook.requestTransition(kLeaveGameTransition);
            m_state = State_Leaving;
            return 0;
        }
        break;
    default:
        break;
    }

    // With winning and losing disabled, State_GameOver just stays and the game plays on; once
    // enabled again, the next call ends it. An exit request is obeyed either way.
    if (m_exitRequested || (m_state == State_GameOver && m_winLoseEnabled)) {
        if (universe != nullptr && universe->m_frameCount == 1 && Rubric() != GameSettings::GR_MULTIPLAYER)
            dbWarningfAux(0, "GameObj: Error: Level has ended on the first frame. Game rules (lua) has determined game "
                             "is over. Level may have no ships.");
        if (m_state == State_GameOver) {
            // Recorded before the state moves on, since State_LevelEndedLeaving reads
            // scenarioSuccess on a later call.
            RecordResult(2, m_victory);
            if (!IsCampaign()) {
                // A network failure shows defeat even when m_victory is true.
                hook.showGameOver(!m_victory || m_networkFailure ? GameOver_Defeat : GameOver_Victory);
                Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
                const std::string name = current != nullptr ? Narrow(current->getName()) : std::string();
                if (!name.empty())
                    hook.playSpeech(name + (m_victory ? "_Victory" : "_Defeat"), 5.0f, -1.0f, -1, "Special");
            }
        }
        // An exit wins over the normal end: it skips OnPostLevel and so the campaign's post-level
        // part.
        if (m_exitRequested) {
            hook.showGameOver(GameOver_Left);
            m_state = State_Leaving;
            hook.requestTransition(kLeaveGameTransition);
        } else {
            OnPostLevel();
        }
        return 0;
    }

    if (universe == nullptr)
        return 0;
    if (!m_continueWatchingAsked) {
        Player* local = universe->getCurrentPlayer();
        if (local == nullptr || !local->isAlive()) {
            // Set before the rubric is tested, so the question is settled once in every kind of
            // game, though only skirmish and multiplayer show it. A missing local player counts as
            // a dead one.
            m_continueWatchingAsked = true;
            const int32_t rubric = Rubric();
            if (rubric == GameSettings::GR_SKIRMISH || rubric == GameSettings::GR_MULTIPLAYER)
                hook.askContinueWatching(3619, 3618);
        }
    }
    if (m_session != nullptr)
        CheckForLaggingPlayers();
    universe->analCheck();
    if (!universe->isPaused()) {
        const int32_t repetitions = universe->getSpeedRepetitions();
        for (int32_t r = 0; r < repetitions; ++r) {
            // Computer players think once a repetition, whether a frame runs or not.
            if (!playingBack) {
                for (const std::unique_ptr<QV2CpuPlayer>& cpu : m_cpuPlayers)
                    cpu->Think(step);
            }
            // Asked anew in each repetition: with 2 repetitions of 1 frame, the computer players
            // think twice and two frames run; with 0 frames they still think.
            const int32_t frames = m_network != nullptr ? m_network->GetSimLoopCount() : 0;
            for (int32_t f = 0; f < frames; ++f) {
                processCommands();
                universe->simulate();
                recordTick();
            }
        }
    }
    if (universe->getSlowDownSpeed() != 1.0f && Saga::i() != nullptr)
        Saga::i()->update(step);
    // Outside the pause test above, so it is called while paused too.
    universe->UpdateUniversePause();
    return 0;
}

// The draws depend only on the seed and the count, so equal arguments give equal positions.
std::array<int32_t, 8> GameObj::StartPositions(bool random, uint32_t seed, uint32_t startPoints)
{
    std::array<int32_t, 8> positions = {0, 1, 2, 3, 4, 5, 6, 7};
    // A draw modulo 0 is undefined and modulo 1 swaps a position with itself: under two start
    // points the identity stands.
    if (!random || startPoints < 2)
        return positions;
    // Capped at the size of the array. With 3 start points only the first three entries trade
    // places: drawing 2 and 0 first gives 2, 1, 0, and entries 3 to 7 keep their own numbers.
    const uint32_t count = startPoints < 8 ? startPoints : 8;
    srand_wincompatible(seed);
    for (int i = 0; i < 8; ++i) {
        // Both numbers are drawn in every round, even when they turn out equal and the swap
        // changes nothing; skipping a draw would shift all later ones.
        const uint32_t a = static_cast<uint32_t>(rand_wincompatible()) % count;
        const uint32_t b = static_cast<uint32_t>(rand_wincompatible()) % count;
        std::swap(positions[a], positions[b]);
    }
    return positions;
}

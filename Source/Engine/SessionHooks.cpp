/*
 * Connects the running game to code that knows it only through function pointers: the simulation's
 * session table, the campaign's movie hooks, the selector, the ping view, the in-game screens'
 * queries and the cinematics' interface switch. The small functions adapt those calls to the game,
 * network, ping and menu objects, and where such an object may be absent they mostly do nothing or
 * return an empty answer. Member and hook pairs are listed once in walking templates, which
 * install and uninstall run with different walkers. The game's group and the application's group
 * go in and out separately.
 */
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/SessionHooksWalk.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/SteamLobby/SteamPeer.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/Menus/Animatic.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/Network/INetwork.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace {

// The running game when it plays over a session; the session orders act only there.
GameObj* NetworkGame()
{
    // Returns null both without a game and with a game that has no session, so callers need a
    // single test before they use getSession().
    GameObj* game = GameObj::Instance();
    return game != nullptr && game->getSession() != nullptr ? game : nullptr;
}

// Ownership of the order moves on to the game object; the caller's pointer is empty afterwards.
void SendOrder(std::unique_ptr<Order> order, bool fromRecording) { GameObj::SendOrder(std::move(order), fromRecording); }

bool LiveGame()
{
    // A game object alone does not count as live: it must also have its UI proxy.
    const GameObj* game = GameObj::Instance();
    return game != nullptr && game->getUIProxy() != nullptr;
}

void DropPlayer(uint64_t playerId, bool kick)
{
    // The local player's own id means that this machine was put out, whatever the kick flag says.
    // For another player something happens only in a Steam session with kick set; a drop without
    // kick does nothing here.
    if (GameObj* game = NetworkGame()) {
        if (playerId == game->getSession()->GetLocalPlayerID())
            game->OnKickedOut();
        else if (game->getSession()->IsSteamSession() && kick)
            game->KickPlayer(playerId);
    }
}

void KickPlayer(uint64_t playerId)
{
    // Unlike DropPlayer this tests neither the session's kind nor whether the id is the local
    // player's.
    if (GameObj* game = NetworkGame())
        game->KickPlayer(playerId);
}

void QueuePlayerDrop(uint64_t playerId, uint32_t frame)
{
    if (GameObj* game = NetworkGame())
        game->DropPlayerOnFrame(playerId, frame);
}

void LocalPlayerToComputer()
{
    // Asks for the game itself and not through NetworkGame, so it also works in a game without a
    // session.
    if (GameObj* game = GameObj::Instance())
        game->SetLocalPlayerToCpuPlayer();
}

QV2CpuPlayer* CpuPlayerOf(uint32_t playerIndex)
{
    GameObj* game = GameObj::Instance();
    return game != nullptr ? game->GetCPUPlayer(playerIndex) : nullptr;
}

// The local player becomes the one in the slot. A player of another race brings other screens:
// those loaded are unloaded around the change and loaded again for it.
void SwitchLocalPlayer(uint32_t index)
{
    // A started game, a universe and a player in the slot are all needed before anything is
    // touched, so a bad index leaves the screens and the local player as they were.
    GameObj* game = GameObj::Instance();
    if (game == nullptr || universe == nullptr || !GameSettings::Started())
        return;
    const Player* current = universe->getPlayer(GameSettings::Instance()->GetLocalPlayerIndex());
    const Player* chosen = universe->getPlayer(static_cast<int32_t>(index));
    if (chosen == nullptr)
        return;
    // With the same race the loaded screens still fit and stay up. A missing current player counts
    // as a change of race and takes the longer way.
    if (current != nullptr && current->m_raceID == chosen->m_raceID) {
        game->ChangeLocalPlayer(index);
    } else {
        UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
        UI::NewUIScreenManager::ScreenMap loaded;
        // The set of loaded screens has to be noted before the unloading, since it is what gets
        // loaded and activated again for the new player.
        screens->GetLoadedScreenMap(loaded);
        screens->UnloadAllScreens();
        // Unloading and flushing come before the change, so that the old race's screens are gone
        // when the local player becomes another one.
        screens->Flush();
        game->ChangeLocalPlayer(index);
        screens->LoadScreenMap(loaded);
        screens->ActivateScreenMap(loaded);
    }
    // A recording that is paused during playback gets its pause screen shown again, whichever of
    // the two ways was taken above.
    if (Recorder::i()->getMode() == Recorder::Mode_Playback && universe->isPaused())
        MenuSupport::ShowPauseScreen(true);
}

void ChatLine(const GameMsg_Chat& chat) { ChatMsg::instance()->receiveMessage(&chat); }

void LocalChatLine(const wchar_t* line)
{
    const GameObj* game = GameObj::Instance();
    // A null line is dropped here; an empty one is still passed on as an order.
    if (game != nullptr && game->getNetwork() != nullptr && line != nullptr)
        game->getNetwork()->AddLocalChatOrder(line);
}

void ShowGameInterface(bool show)
{
    if (show)
        MenuSupport::EnableQV2Interface();
    else
        MenuSupport::DisableQV2Interface();
}

// A ping over an object, of the named template, when the game has its ping manager. Without the
// pings file there is no template to draw any ping with: nothing is asked (a template missing
// from a file that was read is reported by the manager).
void OwnerPing(const wchar_t* label, const char* kind, Ent* at)
{
    PingManager* pings = PingManager::Instance();
    // A null label becomes an empty text, so a caller may ask for a ping without a caption.
    if (pings != nullptr && pings->templateCount() > 0)
        pings->addOwnerPing(label != nullptr ? label : L"", kind, at, false);
}

// Without the pings file there is no template at all: nothing is asked (a template missing from a
// file that was read is reported by the manager).
const void* FindPingTemplate(const char* name)
{
    PingManager* pings = PingManager::Instance();
    return pings != nullptr && pings->templateCount() > 0 ? pings->findTemplate(name) : nullptr;
}

// The look must be a pointer that FindPingTemplate gave out: it travels as a plain void pointer
// and is cast back here unchecked. The result is the ping's id, which SetPingParameter takes; 0
// means that no ping was made.
uint32_t SelectionPing(const wchar_t* label, const void* look, const Selection& ents)
{
    PingManager* pings = PingManager::Instance();
    if (pings == nullptr || look == nullptr)
        return 0;
    return pings->addSelectionPing(label != nullptr ? label : L"", static_cast<const ATITemplatePing*>(look), ents);
}

void SetPingParameter(uint32_t id, int32_t parameter, float value)
{
    // The parameter crosses the hook as a plain number and must match a value of
    // PingManager::PingParameter, because the cast does not check it.
    if (PingManager* pings = PingManager::Instance())
        pings->setPingParameter(id, static_cast<PingManager::PingParameter>(parameter), value);
}

void CinematicsUpdate(float dt)
{
    if (NISManager* manager = NISManager::i())
        manager->update(dt);
}

void SubtitleCounterAdded(SubtitleCounter* counter)
{
    if (Subtitle* subtitles = Subtitle::instance())
        subtitles->addTimeCounter(counter);
}

// The delete stands here because Net::Session is a complete type in this file, so its destructor
// runs.
void DeleteSession(Net::Session* session) { delete session; }

void RequestGameStart()
{
    if (AppObj* app = AppObj::Instance())
        app->Request(AppObj::Request_StartGame);
}

// The pings reach the picker as group targets, and hover with the objects under the mouse.
void PingTargets(bool inSensorsManager)
{
    if (PingManager* pings = PingManager::Instance())
        pings->addMetaSelTargs(inSensorsManager);
}

// The pings over the main screen's 3D pass; `fade` is the sensors view's.
void RenderPings(float fade)
{
    if (PingManager* pings = PingManager::Instance())
        pings->render(fade);
}

void AddPingTarget(const Selection& selection, float x, float y, float radius, float depth, uint32_t kind,
                   uint32_t priority)
{
    MainUI::i()->selector().addMetaSelTarg(&selection, vector2(x, y), radius, depth, kind, priority);
}

bool PingObjectUnderMouse(const Ent* object)
{
    // The test for a created interface comes first, so that a question asked before then is
    // answered with false and does not reach MainUI::i().
    return MainUI::isCreated() && MainUI::i()->selector().getMouseOver().has(object);
}

bool LastMultiplayerRules(MD5Hash& out)
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    PlayerProfile* profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    // Without a current profile the result is false and out keeps what the caller had in it.
    return profile != nullptr && profile->GetLastMPGameRules(out);
}

uint64_t LocalPlayerId(Net::Session* settingsSession)
{
    // The session passed in wins over the running game's, so the id can be had before a game
    // exists. 0 stands for no session at all.
    if (settingsSession != nullptr)
        return settingsSession->GetLocalPlayerID();
    const GameObj* game = GameObj::Instance();
    return game != nullptr && game->getSession() != nullptr ? game->getSession()->GetLocalPlayerID() : 0;
}

using SessionHooksWalk::Install;
using SessionHooksWalk::Uninstall;

// The selector's two members are static pointers and are written directly, while the ping
// manager's hooks are changed in a copy that is then handed back.
void InstallPingPicking(bool install)
{
    if (install) {
        Install(Selector::s_addPingTargets, &PingTargets);
        Install(Selector::s_renderPings, &RenderPings);
    } else {
        Uninstall(Selector::s_addPingTargets, &PingTargets);
        Uninstall(Selector::s_renderPings, &RenderPings);
    }
    // Starting from the hooks now set keeps any others in the structure, and gives Uninstall the
    // current value to compare with its own. Without the setViewHooks call at the end the changes
    // would stay in this local copy.
    PingViewHooks hooks = PingManager::viewHooks();
    if (install) {
        Install(hooks.addMetaSelTarg, &AddPingTarget);
        Install(hooks.mouseOver, &PingObjectUnderMouse);
    } else {
        Uninstall(hooks.addMetaSelTarg, &AddPingTarget);
        Uninstall(hooks.mouseOver, &PingObjectUnderMouse);
    }
    PingManager::setViewHooks(hooks);
}

void CountStatistic(const char* name)
{
    // Nothing is counted until Steam is up and its stored statistics have arrived, since the new
    // value is built on the stored one.
    if (name == nullptr || !NetworkFuncs::IsSteamworksInitialized() || !NetworkFuncs::AreSteamworksStatsRecieved())
        return;
    int value = 0;
    // Reads and writes back one more, for example 41 becomes 42. If the read fails nothing is
    // written, so a stored count is not overwritten with 1.
    if (NetworkFuncs::GetStat(name, &value))
        NetworkFuncs::SetStat(name, value + 1);
}

bool PlayerLivery(uint32_t handle, vector4& team, vector4& stripe, std::string& badge)
{
    // On false the three outputs are left untouched, so the caller must not use them.
    const TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (registry == nullptr)
        return false;
    const TeamColour& colour = registry->GetTeamColour(handle);
    team = colour.getTeamBaseColour();
    stripe = colour.getTeamStripeColour();
    badge = colour.getBadgeTextureName();
    return true;
}

// The statistics' fields keep the telemetry client's kind numbers.
void RaiseTelemetry(const char* name, const std::vector<StatTelemetryField>& fields)
{
    // The fields are copied one by one into the client's own type. The kind is cast by number, so
    // a kind added to one enumeration needs the same number in the other.
    std::vector<GorvathField> out;
    out.reserve(fields.size());
    for (const StatTelemetryField& field : fields)
        out.push_back({static_cast<GorvathField::Kind>(field.kind), field.key, field.text, field.number});
    GorvathRaiseEvent(name, out);
}

bool ScenarioSucceeded()
{
    AppObj* app = AppObj::Instance();
    return app != nullptr && app->GetGameResult().GetScenarioSuccess();
}

std::string MatchGuid()
{
    const char* guid = GetMultiplayerMatchGUID();
    // A null GUID becomes an empty string; building a std::string from a null pointer is
    // undefined.
    return guid != nullptr ? guid : "";
}

uint64_t LocalPlatformId() { return NetworkFuncs::GetSteamID(); }

// The in-game screens' questions to the running game.
bool GameOverMenuDue() { return GameObj::Instance() != nullptr && GameObj::Instance()->isGameOverMenu(); }
bool PlayerLagging(uint64_t id) { return NetworkGame() != nullptr && NetworkGame()->IsPlayerLagging(id); }
bool CanKick(uint64_t id) { return NetworkGame() != nullptr && NetworkGame()->CanPlayerKick(id); }
void DropLaggingPlayer(uint64_t id)
{
    if (GameObj* game = NetworkGame())
        game->DropPlayer(id, true);
}

template <class Walk>
void InGameScreenHooks(Walk walk)
{
    // These members live in the screens' own query table and not in the session table, hence a
    // walk of their own beside GameHooks.
    UI::InGameQueries& q = UI::g_inGameQueries;
    walk(q.gameOverMenuDue, &GameOverMenuDue);
    walk(q.playerLagging, &PlayerLagging);
    walk(q.canKick, &CanKick);
    walk(q.dropPlayer, &DropLaggingPlayer);
}

// Each group's members with their hooks, walked by install and uninstall alike.
template <class Walk>
void GameHooks(SimHooks::Session& s, Walk walk)
{
    // Install and Uninstall deduce one type from both the member and the hook, so a hook whose
    // signature differs from its member's does not compile. A new hook needs one line here to be
    // both set and removed.
    walk(s.sendOrder, &SendOrder);
    walk(s.liveGame, &LiveGame);
    walk(s.showPauseScreen, &MenuSupport::ShowPauseScreen);
    walk(s.dropPlayer, &DropPlayer);
    walk(s.kickPlayer, &KickPlayer);
    walk(s.queuePlayerDrop, &QueuePlayerDrop);
    walk(s.localPlayerToComputer, &LocalPlayerToComputer);
    walk(s.cpuPlayer, &CpuPlayerOf);
    walk(s.switchLocalPlayer, &SwitchLocalPlayer);
    walk(s.chatLine, &ChatLine);
    walk(s.localChatLine, &LocalChatLine);
    walk(s.showGameInterface, &ShowGameInterface);
    walk(s.ownerPing, &OwnerPing);
    walk(s.findPingTemplate, &FindPingTemplate);
    walk(s.selectionPing, &SelectionPing);
    walk(s.setPingParameter, &SetPingParameter);
    walk(s.drawToTarget, &MenuSupport::DrawToTarget);
    walk(s.cinematicsUpdate, &CinematicsUpdate);
    walk(s.subtitleCounterAdded, &SubtitleCounterAdded);
    walk(s.countStatistic, &CountStatistic);
}

void CampaignPostLevelComplete()
{
    if (GameObj* game = GameObj::Instance())
        game->setPostLevelComplete();
}

void ReloadCampaignLocalization()
{
    // The old texts go before the new ones are loaded; both calls are static and need no running
    // game.
    GameObj::UnloadLocalizer();
    GameObj::LoadLocalizer();
}

template <class Walk>
void ApplicationHooks(SimHooks::Session& s, Walk walk)
{
    // Besides the session table this group fills static members of Campaign, so the walk covers
    // two owners.
    walk(Campaign::s_movieHooks.startAnimatic, &UI::Animatic::StartAnimatic);
    walk(Campaign::s_movieHooks.setAnimaticDone, &UI::Animatic::SetOnDoneCB);
    walk(Campaign::s_movieHooks.postLevelComplete, &CampaignPostLevelComplete);
    walk(Campaign::s_reloadLocalization, &ReloadCampaignLocalization);
    walk(s.requestGameStart, &RequestGameStart);
    walk(s.deleteSession, &DeleteSession);
    walk(s.localPlayerId, &LocalPlayerId);
    walk(s.loadingUpdate, &MenuSupport::UpdateDuringLoading);
    walk(s.registerSubtitleTweaks, &subtitleRegisterTweaks);
    walk(s.lastMultiplayerRules, &LastMultiplayerRules);
    walk(s.screenshotSteamReady, &NetworkFuncs::IsSteamworksInitialized);
    walk(s.screenshotSteamWrite, &NetworkFuncs::WriteScreenshot);
    walk(s.screenshotSteamTag, &NetworkFuncs::SetLocation);
    walk(s.playerLivery, &PlayerLivery);
    walk(s.raiseTelemetry, &RaiseTelemetry);
    walk(s.scenarioSucceeded, &ScenarioSucceeded);
    walk(s.matchGuid, &MatchGuid);
    walk(s.localPlatformId, &LocalPlatformId);
}

}  // namespace

namespace SessionHooks {

void InstallGame()
{
    // The generic lambda is needed because Install is a template and cannot be passed as a value
    // itself; here it is instantiated anew for each member's type.
    GameHooks(SimHooks::session(), [](auto& member, auto hook) { Install(member, hook); });
    InGameScreenHooks([](auto& member, auto hook) { Install(member, hook); });
    InstallPingPicking(true);
    // Cinematics get the same two menu functions that ShowGameInterface chooses between.
    Install(NISManager::s_interface.disable, &MenuSupport::DisableQV2Interface);
    Install(NISManager::s_interface.enable, &MenuSupport::EnableQV2Interface);
}

void UninstallGame()
{
    // Mirrors InstallGame step by step; a step added there needs its counterpart here, or its
    // pointer would outlive the game.
    GameHooks(SimHooks::session(), [](auto& member, auto hook) { Uninstall(member, hook); });
    InGameScreenHooks([](auto& member, auto hook) { Uninstall(member, hook); });
    InstallPingPicking(false);
    Uninstall(NISManager::s_interface.disable, &MenuSupport::DisableQV2Interface);
    Uninstall(NISManager::s_interface.enable, &MenuSupport::EnableQV2Interface);
}

void InstallApplication()
{
    // Shares the session table with GameHooks but fills other members of it, so either group can
    // come or go without disturbing the other.
    ApplicationHooks(SimHooks::session(), [](auto& member, auto hook) { Install(member, hook); });
}

void UninstallApplication()
{
    ApplicationHooks(SimHooks::session(), [](auto& member, auto hook) { Uninstall(member, hook); });
}

}  // namespace SessionHooks

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/AppObjData.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <unistd.h>

#include "Compat/Steam/steam_api.h"
#include "Port/Corvask/Private/Corvask.h"
#include "Source/Camera/CameraControl.h"
#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyAutoFill.h"
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/ConfigFile.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Engine/SetupInterfaces.h"
#include "Source/Profile/StatMonitor.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/Util/LogFile.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

bool s_bTakeSteamScreenshot = false;
bool gEnabledMultiplayerButton = false;

AppObj* AppObj::s_instance = nullptr;
AppObj::ExecFunction AppObj::s_exec = [](const char* path, char* const* args) { return execv(path, args); };

namespace {

// The application object exists before the program's entry runs and lives until the process ends
// (the program ends without running exit handlers; destroying the Lua state during the static
// destruction of other modules would race them).
struct AppObjCreator {
    AppObjCreator() { AppObj::Initialize(); }
} sAppObjCreator;

// Seconds since the porting layer started its timers, at the top of the process.
float SecondsSinceProgramStart() { return static_cast<float>(timeGetTime()) / 1000.0f; }

// A failed start-up has already shut the log down with everything else: its text goes to the log
// file directly, and to the standard error output.
void ReportStartupFailure(const char* text)
{
    const char* pieces[] = {text};
    consoleWriteFile(pieces, 1, 0);
    std::fprintf(stderr, "Quorvane: %s\n", text);
    std::fflush(stderr);
}

}  // namespace

const char* AppObj::Run()
{
    D().failure.clear();
    for (;;) {
        const uint32_t started = timeGetTime();
        const char* result = AppInit::Startup();
        if (result != nullptr) {
            ReportStartupFailure(result);
        } else {
            dbTracefAux("AppObj: start-up list up: %d entries in %.3f s", AppInit::GetStartedCount(),
                        static_cast<float>(timeGetTime() - started) / 1000.0f);
            bool firstPass = true;
            for (;;) {
                if (!MainInterface::i()->processMessages())
                    break;
                if (firstPass) {
                    dbTracefAux("AppObj: main loop running, %.3f s after the program started",
                                SecondsSinceProgramStart());
                    firstPass = false;
                }
                if (MainInterface::i()->shouldCloseApp())
                    SysUtilInterface::i()->shutdownMessagePost(0);
                taskDispatch();
                Update();
                InputScript::Tick();
                if (NetworkFuncs::IsSteamworksInitialized())
                    SteamAPI_RunCallbacks();
                if (s_bTakeSteamScreenshot) {
                    const bool previous = ScreenShot::ssSteamOnly(true);
                    ScreenShot::Capture();
                    ScreenShot::ssSteamOnly(previous);
                    s_bTakeSteamScreenshot = false;
                }
                if (!gEnabledMultiplayerButton) {
                    UI::NewMainMenu::EnableMultiplayerButton(true);
                    gEnabledMultiplayerButton = true;
                }
                if (g_bTakeScreenshot) {
                    ScreenShot::Capture();
                    g_bTakeScreenshot = false;
                }
                if (D().restart)
                    break;
            }
            dbTracefAux("AppObj: main loop ended; shutting the application down");
        }
        if (D().state == State_InGame && GameObj::IsRunning()) {
            GameObj::Instance()->requestExit();
            GameObj::Instance()->ExitGame();
        }
        AppInit::Shutdown();
        if (D().restart) {
            D().restart = false;
            continue;
        }
        // Everything the states stood for is shut down: a later Run starts from no state and
        // starts the application again.
        D().state = State_None;
        D().pendingRequest = Request_AppStart;
        return result != nullptr || D().failure.empty() ? result : D().failure.c_str();
    }
}

void AppObj::Update()
{
    if (D().pendingRequest != Request_None)
        DoTransition();
    if (!l_bPaused)
        AppLua::Run();
}

void AppObj::Transition_ExitToFrontEnd()
{
    if (GameObj::IsRunning())
        GameObj::Instance()->ExitGame();
    SpaghettiFrontEnd::StartupFrontend(FrontEnd::FESC_FromGame);
    D().state = State_FrontEnd;
}

void AppObj::Transition_AppStart()
{
    char line[1024];
    CmdLine::GetEntireString(line, sizeof(line));
    dbTracefAux("CmdLine: %s", line);
    std::string script;
    if (CmdLine::Get("Init", script))
        ScriptedFE::startup(script.c_str());
    D().state = State_FrontEnd;
}

namespace {

void LeaveCurrentState(int32_t state)
{
    if (state == AppObj::State_FrontEnd)
        SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FESD_ToGame);
    else if (state == AppObj::State_InGame && GameObj::IsRunning())
        GameObj::Instance()->ExitGame();
}

}  // namespace

void AppObj::ShowGameLoadingScreen()
{
    GameSettings* settings = GameSettings::Instance();
    const LevelDesc* level = settings != nullptr ? settings->getLevelDesc(false) : nullptr;
    const std::string levelPath = level != nullptr ? level->path : std::string();
    const wchar_t* title1 = nullptr;
    const wchar_t* title2 = nullptr;
    if (GameSettings::CurrentRulesFormat() == GameSettings::RF_CAMPAIGN) {
        const Campaign::Level& mission = Campaign::Instance()->GetCurrentLevel();
        title1 = mission.loadingScreenTitle.empty() ? nullptr : mission.loadingScreenTitle.c_str();
        title2 = mission.loadingScreenDesc.empty() ? nullptr : mission.loadingScreenDesc.c_str();
        dbTracefAux("AppObj: loading mission %d of %s: \"%ls\" \"%ls\"", Campaign::Instance()->getCurrentLevel(),
                    Campaign::Instance()->m_campaignName.c_str(), title1 != nullptr ? title1 : L"",
                    title2 != nullptr ? title2 : L"");
    }
    SpaghettiFrontEnd::ShowLoadingScreen(levelPath.empty() ? nullptr : levelPath.c_str(), title1, title2);
}

namespace {

// The start-up list's text without its closing blanks and stop, for a line that goes on after it.
std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return text;
}

}  // namespace

void AppObj::Transition_StartGame()
{
    LeaveCurrentState(D().state);
    GameObj::OnPreLoad();
    ShowGameLoadingScreen();
    if (GameObj::StartGame()) {
        D().commandLineGame = false;
        D().state = State_InGame;
        return;
    }
    LoadingScreenRenderer::HideScreen();
    D().state = State_FrontEnd;
    if (D().commandLineGame) {
        D().commandLineGame = false;
        GameSettings* settings = GameSettings::Instance();
        const LevelDesc* level = settings != nullptr ? settings->getLevelDesc(false) : nullptr;
        QuitWithFailure("AppObj: the game the command line asked for did not start (the level " +
                        (level != nullptr ? level->path : std::string("?")) + "): " + Trimmed(GameObj::StartFailure()));
        return;
    }
    SpaghettiFrontEnd::StartupFrontend(FrontEnd::FESC_FromGame);
}

void AppObj::Transition_LoadGame()
{
    // Ending the running game is what a load costs; a file that is no whole save of this game is
    // refused before that, so a damaged or foreign file never loses the game being played. (A save
    // that passes these checks and still fails while it builds the universe ends it, as the load
    // builds into the one universe.)
    if (D().state == State_InGame && GameObj::IsRunning()) {
        SaveGameData probe(D().savedGamePath.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        if (!probe.checkReadable()) {
            dbTracefAux("%s", probe.refusal().c_str());
            D().savedGamePath.clear();
            D().gameResult.resultCode = GameResult::GR_LoadFailed;
            return;
        }
    }
    LeaveCurrentState(D().state);
    SpaghettiFrontEnd::ShowLoadingScreen(nullptr, nullptr, nullptr);
    const std::string path = D().savedGamePath;
    const bool failed = GameIO::loadGame(path.c_str());
    D().savedGamePath.clear();
    if (!failed)
        dbTracefAux("AppObj: the game '%s' loaded", path.c_str());
    if (failed) {
        D().gameResult.resultCode = GameResult::GR_LoadFailed;
        LoadingScreenRenderer::HideScreen();
        D().state = State_FrontEnd;
        if (D().commandLineGame) {
            D().commandLineGame = false;
            QuitWithFailure("AppObj: the saved game " + path + " that the command line's game resumes from did not load");
            return;
        }
        SpaghettiFrontEnd::StartupFrontend(FrontEnd::FESC_FromGame);
        return;
    }
    D().commandLineGame = false;
    D().state = State_InGame;
}

void AppObj::Request(RequestType type)
{
    std::string scenario;
    if (type == Request_StartGame && GameSettings::CurrentRulesFormat() == GameSettings::RF_SKIRMISH &&
        CmdLine::Get("saveScenario", scenario) && !scenario.empty() && !GameSettings::saveScenario(scenario))
        dbTracefAux("AppObj: the scenario '%s' was not saved", scenario.c_str());
    D().pendingRequest = type;
}

void AppObj::Request(RequestType type, const std::string& path)
{
    if (!FilePath::FileExists(path.c_str())) {
        dbTracefAux("AppObj: the saved game %s does not exist; nothing is loaded", path.c_str());
        if (D().commandLineGame) {
            D().commandLineGame = false;
            QuitWithFailure("AppObj: the saved game " + path + " that the command line's game resumes from does not exist");
        }
        return;
    }
    D().pendingRequest = type;
    D().savedGamePath = path;
}

void AppObj::QuitWithFailure(const std::string& why)
{
    const std::string line = why + "; the program ends with status 1";
    if (D().failure.empty())
        D().failure = line;
    dbTracefAux("%s", line.c_str());
    std::fprintf(stderr, "Quorvane: %s\n", line.c_str());
    std::fflush(stderr);
    Quit();
}

bool AppObj::SetupSystems()
{
    // The interface layer: the region tree hears core input's mouse events as they come (without
    // its callback only the frame's walk saw the buttons, and a press and release that came in
    // one pass were never seen at all), and the debug layer takes the registry.
    setupInterfaces();
    dbgConsoleEnable("DCDefault");
    return AppLua::Initialize(D().luaState);
}

bool AppObj::CleanupSystems()
{
    AppLua::Shutdown(D().luaState);
    D().localConfig.Save(nullptr);
    return true;
}

bool AppObj::Setup()
{
    // The races are discovered on their first use; the profile that local.ini names is opened.
    Race::Init();
    char name[257] = "";
    if (D().localConfig.GetString("CurrentProfile", name, sizeof(name))) {
        D().currentProfile = name;
        PlayerProfileMan::Instance()->ProfileLoad(name);
    }
    return true;
}

bool AppObj::Cleanup()
{
    if (const char* folder = PlayerProfileMan::Instance()->ProfileSave())
        D().localConfig.SetString("CurrentProfile", folder);
    Race::Clear();
    return true;
}

namespace {

// Whether the level's file runs and gives its number of players; otherwise why not, naming the file.
// Asked before the catalogue parses the level, whose own parse treats a broken file as fatal.
bool LevelFileUsable(const LevelDesc& level, std::string& why)
{
    if (level.cachedBytes != nullptr)
        return true;
    if (!FilePath::FileExists(level.path.c_str())) {
        why = "the level file " + level.path + " does not exist";
        return false;
    }
    LuaConfig config("level");
    if (!config.LoadFile(level.path.c_str())) {
        why = "the level file " + level.path + " does not load (a syntax or run error)";
        return false;
    }
    int maxPlayers = 0;
    if (!config.GetInt("maxPlayers", maxPlayers) || maxPlayers < 1 ||
        maxPlayers > static_cast<int>(LevelDesc::kMaxPlayers)) {
        why = "the level file " + level.path + " gives no number of players from 1 to 8 (maxPlayers)";
        return false;
    }
    return true;
}

}  // namespace

bool AppObj::StartGameUsingCmdLineOptions()
{
    std::string value;
    if (CmdLine::Get("loadScenario", value) && !value.empty()) {
        MakeSureProfileExists();
        std::string why = "the scenario does not load";
        if (GameSettings::loadScenario(value)) {
            // The level road of "load" with the scenario's rules, options and slots: its level
            // file read, and the local player the scenario's first human slot.
            GameSettings* settings = GameSettings::Instance();
            LevelDesc* level = settings->getLevelDesc(false);
            if (level == nullptr) {
                why = "its level is not in the level lists";
            } else if (LevelFileUsable(*level, why)) {
                level = settings->getLevelDesc(true);
                if (level == nullptr || level->parseStamp == 0xFFFFFFFFu) {
                    why = "its level file could not be read";
                    level = nullptr;
                }
            } else {
                level = nullptr;
            }
            if (level != nullptr) {
                int32_t local = 0;
                for (uint32_t i = 0; i < settings->getMaxPlayers(); ++i) {
                    if (settings->getPlayerType(i) == GameSettings::PST_Human) {
                        local = static_cast<int32_t>(i);
                        break;
                    }
                }
                settings->setLocalPlayerIndex(local);
                SpaghettiFrontEnd::LoadScreenMaps();
                D().commandLineGame = true;
                Request(Request_StartGame);
                dbTracefAux("AppObj: starting the scenario '%s' from the command line (%s, %u players)", value.c_str(),
                            level->path.c_str(), settings->getMaxPlayers());
                return true;
            }
        }
        dbTracefAux("AppObj: cannot start the scenario '%s' from the command line: %s", value.c_str(), why.c_str());
    }
    if (CmdLine::Get("load", value) && !value.empty()) {
        const size_t cut = value.find(".level");
        const std::string name = cut == std::string::npos ? value : value.substr(0, cut);
        MakeSureProfileExists();
        MD5Hash rules;
        if (GameRulesLibrary* library = GameRulesLibrary::Instance())
            library->GetDefaultRules(rules);
        GameSettings::Restart(rules, true);
        if (!GameSettings::Started()) {
            dbTracefAux("AppObj: cannot start the level '%s' from the command line: no game rules to play it under",
                        name.c_str());
            return false;
        }
        // The level file names its slots' races: they are numbered among the races the rules allow,
        // which entering the rules filtered.
        LevelManager* levels = LevelManager::instance();
        const uint32_t index = levels->FindLevel(name.c_str());
        LevelDesc* level = levels->GetLevel(index, false);
        std::string why;
        if (level == nullptr) {
            why = "no level of that name is in the level lists";
        } else if (LevelFileUsable(*level, why)) {
            level = levels->GetLevel(index, true);
            if (level->parseStamp == 0xFFFFFFFFu) {
                why = "the level file " + level->path + " could not be read";
                level = nullptr;
            }
        } else {
            level = nullptr;
        }
        if (level != nullptr) {
            GameSettings* settings = GameSettings::Instance();
            settings->setLevel(*level);
            settings->setMaxPlayers(static_cast<uint32_t>(level->maxPlayers));
            settings->addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
            settings->setLocalPlayerIndex(0);
            Lobby_AutoFillGameSettings();
            Lobby_AutoSetRaceFromLevel();
            SpaghettiFrontEnd::LoadScreenMaps();
            D().commandLineGame = true;
            Request(Request_StartGame);
            dbTracefAux("AppObj: starting the level '%s' (%s) from the command line with %d players", name.c_str(),
                        level->path.c_str(), level->maxPlayers);
            return true;
        }
        dbTracefAux("AppObj: cannot start the level '%s' from the command line: %s", name.c_str(), why.c_str());
    }
    if (CmdLine::Get("startingLevel", value)) {
        MakeSureProfileExists();
        CampaignMan* campaigns = CampaignMan::Instance();
        std::string campaign;
        if (!CmdLine::Get("setCampaign", campaign) && campaigns != nullptr) {
            int index = campaigns->LocateLevel(value.c_str(), -1);
            if (index < 0)
                index = campaigns->GetTypedIndex(0);
            if (const CampaignEntry* entry = campaigns->GetCampaignEntry(static_cast<unsigned long>(index)))
                campaign = entry->name;
        }
        std::string why;
        if (!ChooseCampaignMission(campaign, value.c_str(), 0, why)) {
            dbTracefAux("AppObj: cannot start the campaign level '%s' from the command line: %s", value.c_str(),
                        why.c_str());
            return false;
        }
        Campaign* running = Campaign::Instance();
        std::string difficulty;
        if (CmdLine::Get("difficulty", difficulty))
            running->setLevelDifficulty(difficulty.c_str());
        SpaghettiFrontEnd::LoadScreenMaps();
        D().commandLineGame = true;
        running->ResumeCampaign();
        return true;
    }
    return false;
}

bool AppObj::ChooseCampaignMission(const std::string& campaign, const char* level, int index, std::string& why)
{
    MD5Hash rules;
    if (GameRulesLibrary* library = GameRulesLibrary::Instance())
        library->GetDefaultRules(rules);
    GameSettings::Restart(rules, true);
    if (GameSettings::Started())
        GameSettings::Instance()->addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
    CampaignMan* campaigns = CampaignMan::Instance();
    // A name the catalogue does not list is refused before it is opened: its missing file would be
    // a fatal report, which ends the start-up entry that a first choice runs in.
    if (campaigns != nullptr && !campaign.empty() && campaigns->GetCampaignIndex(campaign.c_str()) < 0) {
        why = "no campaign '" + campaign + "' is in the campaign list";
        return false;
    }
    if (campaigns != nullptr)
        campaigns->SetCampaign(campaign);
    Campaign* running = Campaign::Instance();
    if (!running->IsOpen()) {
        why = campaign.empty() ? "no campaign holds it" : "the campaign '" + campaign + "' does not open";
        return false;
    }
    if (level != nullptr) {
        // A name that is no mission of the campaign would leave the mission unknown, and the
        // progress written from it would name the campaign's last mission.
        if (running->GetLevelIndexFromName(level) < 0) {
            why = "the campaign '" + campaign + "' has no mission of the level '" + level + "'";
            running->CloseCampaign();
            return false;
        }
        running->setLevelName(level);
    } else {
        running->setLevelIndex(index);
    }
    return true;
}

Lobby* AppObj::GetLobby() { return &D().lobby; }
void AppObj::SetLoadedCampaign(LoadedCampaign campaign) { D().loadedCampaign = campaign; }
AppObj::LoadedCampaign AppObj::GetLoadedCampaign() const { return D().loadedCampaign; }

void AppObj::KeyBinderCallBack(uint32_t id, const wchar_t* format, wchar_t* out, uint32_t size)
{
    if (out == nullptr || size == 0 || s_instance == nullptr)
        return;
    const KeyBinding* binding = s_instance->D().keyBindings.findBindId(static_cast<int32_t>(id));
    const std::wstring fixed = VRK::Game::GetFixedWideFormat(format != nullptr ? format : L"");
    const std::string key = "key binding " + std::to_string(id);
    FormatCheckedInto(out, size, fixed.c_str(), {binding != nullptr ? binding->keyComboText.c_str() : L" "},
                      "the interface's key texts", key.c_str());
}

void AppObj::OnScreenshotRequested() { s_bTakeSteamScreenshot = true; }

void AppObj::OnLobbyJoinRequested(uint64_t lobby)
{
    D().lobbyJoinPending = true;
    D().lobbyJoinPendingId = lobby;
    NetworkFuncs::RequestLobbyData(CSteamID(lobby));
}

void AppObj::OnLobbyDataUpdated(uint64_t lobby) { LobbyDataReturned(lobby); }

void AppObj::LobbyDataReturned(uint64_t lobby)
{
    // Updates of other lobbies (the chat room, a listed game) arrive meanwhile: they must not
    // restart the program into the wrong lobby.
    if (!D().lobbyJoinPending || lobby != D().lobbyJoinPendingId)
        return;
    D().lobbyJoinPending = false;
    std::string mods;
    for (int i = 0;; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "modfile%d", i);
        const char* value = NetworkFuncs::GetLobbyData(CSteamID(lobby), key);
        if (value == nullptr || value[0] == '\0')
            break;
        // The lobby's host chose these names: a name that could reach a file outside the data
        // folder is refused here, before it becomes an option of the next start.
        if (!AppInitNS::IsSafeModName(value)) {
            dbTracefAux("AppObj: refused the lobby's mod name '%s': mod names are plain file names", value);
            continue;
        }
        if (!mods.empty())
            mods += ",";
        mods += value;
    }
    if (mods.empty()) {
        CmdLine::Remove("mod");
    } else {
        CmdLine::Remove("mod");
        CmdLine::Add("mod", mods.c_str());
    }
    char lobbyText[32];
    std::snprintf(lobbyText, sizeof(lobbyText), "%llu", static_cast<unsigned long long>(lobby));
    CmdLine::Remove("connect_lobby");
    CmdLine::Add("connect_lobby", lobbyText);
    SpaghettiFrontEnd::g_skipIntroMovie = true;

    char exe[1024] = "";
    if (SysUtilInterface::i() == nullptr || !SysUtilInterface::i()->getExeFilename(exe, sizeof(exe)))
        return;
    int count = 0;
    char** args = CmdLine::GetArgList(exe, &count);
    s_exec(exe, args);
    // Still here: the restart failed and the program simply goes on.
    for (int i = 0; i <= count; ++i)
        delete[] args[i];
    delete[] args;
}

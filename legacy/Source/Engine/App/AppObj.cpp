#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/AppObjData.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "Compat/Steam/steam_api.h"
#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Engine/App/AppGameOptions.h"
#include "Source/Engine/App/AppInitDataPath.h"
#include "Source/Engine/App/AppInitInput.h"
#include "Source/Engine/App/AppLastFrame.h"
#include "Source/Engine/App/AppLevelPlay.h"
#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/LoadingScreenRenderer.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyAutoFill.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/Engine/Menus/LuaMenuSupport.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/OptionsScreen.h"
#include "Source/Engine/Menus/SaveLoadDialog.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Camera/CameraControl.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/movieRecorder.h"
#include "Source/Engine/SetupInterfaces.h"
#include "Source/Engine/Sound/SoundTask.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/FileIO/ConfigFile.h"
#include "Source/Platform/NamedInterface.h"
#include "Source/Profile/StatMonitor.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/Util/QV2Box.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CampaignMan.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/conin.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/Engine/DockQueue.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/LocalizerDirectory.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/region.h"
#include "Source/Engine/renderer.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/ArchiveManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/CoreInventory.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Material.h"
#include "Source/Render/Objects/RenderTexture.h"
#include "Source/Render/Objects/memtracker.h"
#include "Source/SteamLobby/SteamFuncs.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/Util/LogFile.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Public/Emu/Win/VRK.WinFileAPI.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"
#include "src/Shared/Cross/Debug/PopUpError.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/PC/Video/WebMVideoInterface.h"

AppObj* AppObj::s_instance = nullptr;

namespace {

// The one static initialiser of the legacy program's start: the application object exists before
// the process entry runs. (Two initialisers in different files would run in an order the language
// leaves open.)
// It starts the eight platform interfaces first and has them stopped, in reverse, at exit.
struct AppObjCreator {
    AppObjCreator()
    {
        gPlatSpawn();
        std::atexit(gPlatDestroy);
        WindowManageImpl::s_errorBox = PopUpError;
        AppObj::Initialize();
    }
} sAppObjCreator;

// The application instance registered by "App Instance" under the class "qv2", while it is up.
HINSTANCE gAppInstance = nullptr;

// The game window, while "Open Window" is up, and whether the renderer is attached to it.
struct GameWindow {
    bool attached = false;
    // "-saveLastFrame=FILE": where the last frame shown goes when the window closes; empty: nowhere.
    std::string lastFramePath;
} gWindow;

// "Screen res": the current profile's screen resolution for the window "Open Window" makes next;
// without a current profile the renderer keeps its own.
bool SetScreenResolution()
{
    if (PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile())
        return profile->GetGameOptions().ApplyScreenResolution();
    return true;
}

// "Start AppSystems" and "Start App": the application object's own. While its systems are up, the
// games it starts register their script libraries in its Lua state.
bool StartupSystems()
{
    GameInit::setGameLuaHooks(GameLua::Initialize, GameLua::Shutdown);
    // Every script state made from here on ("Scripting" makes the first) gets the interface's
    // tuning values, which the scripts' tuning file sets.
    SimHooks::interface().registerTweaks = &muiRegisterTweaks;
    // And the subtitles' (the shortest card, the scroll dwell times).
    SimHooks::session().registerSubtitleTweaks = &subtitleRegisterTweaks;
    // The in-game chat screen sends and reads its lines through the game's chat ring.
    ChatMsg::installChatScreenService();
    return AppObj::Instance()->SetupSystems();
}
bool CleanupSystems()
{
    GameInit::setGameLuaHooks(nullptr, nullptr);
    SimHooks::interface().registerTweaks = SimHooks::Interface().registerTweaks;
    SimHooks::session().registerSubtitleTweaks = nullptr;
    return AppObj::Instance()->CleanupSystems();
}
bool CleanupApp() { return AppObj::Instance()->Cleanup(); }

// "App Instance": the main interface's instance handle registered with the window manager under
// the class "qv2"; the window opens on it.
bool SetupAppInstance()
{
    WindowInterface* windows = WindowInterface::i();
    if (windows == nullptr || MainInterface::i() == nullptr)
        return false;
    const HINSTANCE instance = MainInterface::i()->getInstanceHandle();
    if (!windows->registerInstance(instance, "qv2"))
        return false;
    gAppInstance = instance;
    return true;
}

bool ShutdownAppInstance()
{
    WindowInterface* windows = WindowInterface::i();
    if (windows == nullptr || !windows->unregisterInstance(gAppInstance, "qv2"))
        return false;
    gAppInstance = nullptr;
    return true;
}

// The build's names and the data folder "Data path" chose.
bool DisplayBuildInfo()
{
    AppObj::BuildInfo& info = AppObj::Instance()->GetBuildInfo();
    std::snprintf(info.dataPath, sizeof info.dataPath, "%s", AppInitNS::DataFolder().c_str());
    dbTracefAux("Build name: %s\n", info.buildName);
    dbTracefAux("Built by  : %s\n", info.builderName);
    dbTracefAux("Data path : %s\n", info.dataPath);
    return true;
}

// "imageInterface": the image services the game renderer's start registered; without them the
// interface's pictures could not be read, so the start-up stops here.
void* gImageInterface = nullptr;

bool ImageInterfaceStartup()
{
    NamedInterface* registry = NamedInterface::i();
    gImageInterface = registry != nullptr ? registry->interfaceGet("image") : nullptr;
    return gImageInterface != nullptr;
}

// "Console Input": a line typed into the debug console runs in the application's Lua state ("+name"
// calls name(1), "-name" name(0), "=text" prints, "?topic" asks help, a bare name is called).
bool ConsoleInputStartup() { return coninStartup() != 0; }
bool ConsoleInputShutdown() { return coninShutdown() != 0; }

// "Basic Tasks": the region tree's update and draw, once a frame each, in that order.
bool StartBasicTasks() { return regTasksStart(); }

// The speech and music archives only fill in what the data folder's own archives lack.
constexpr int kSoundArchivePriority = 50;


// The scripts' alerts (a mission script's _ALERT and its traces' stack reports among them) go to
// the log; what they print goes there only with -luatrace. A script's text is data, never a format.
void LuaTextToLog(const char* text) { dbTracefAux("%s", text != nullptr ? text : ""); }

void LuaTextNowhere(const char*) {}

bool SetupLuaPrintFunction()
{
    LuaSetErrorFunc(LuaTextToLog);
    LuaSetPrintFunc(CmdLine::Exist("luatrace") ? LuaTextToLog : LuaTextNowhere);
    return true;
}

// The special attacks of data:scripts\SpecialAttacks.lua, named in the log once read.
bool SpecialAttackStoreStartup()
{
    const bool loaded = SpecialAttackManager::startup();
    std::string names;
    if (const SpecialAttackManager* store = SpecialAttackManager::instance()) {
        for (const SpecialAttackManager::Attack& attack : store->attacks())
            names += (names.empty() ? "" : ", ") + attack.name;
        dbTracefAux("SpecialAttackStore: %u special attacks (%s)", static_cast<unsigned>(store->attacks().size()),
                    names.c_str());
    }
    return loaded;
}

// The command table's icons: a missing or broken icon file is traced and the commands go without
// icons, as they do until an interface installs the icon hooks; the program runs on.
bool StartupCommandIcons()
{
    commandIconsStartup();
    return true;
}

// "Start App": the race table, then the current profile. A race file that does not load, or an
// entry that lacks a value, is a fatal report that ends the start-up.
bool StartupApp() { return AppObj::Instance()->Setup(); }

// The models read by the static data: none at start, dropped at program end (after the statics
// that share them, which "Ent Statics" frees first).
bool StaticModelRegStartup()
{
    staticModelsClear();
    return true;
}
bool StaticModelRegShutdown()
{
    staticModelsClear();
    return true;
}

// Steam's screenshot key, heard while Steam is up: the next pass takes a picture for Steam alone.
bool gSteamScreenshotAsked = false;
struct SteamScreenshots {
    SteamScreenshots() : asked(this, &SteamScreenshots::Asked) {}
    void Asked(ScreenshotRequested_t*) { gSteamScreenshotAsked = true; }
    CCallback<SteamScreenshots, ScreenshotRequested_t> asked;
};
std::unique_ptr<SteamScreenshots> gSteamScreenshots;

// Steam is there or not: the program runs either way, hooking the screenshots Steam is asked for
// when it is.
bool InitializeSteam()
{
    if (SteamFuncs::Startup()) {
        SteamFuncs::HookScreenshots(true);
        gSteamScreenshots = std::make_unique<SteamScreenshots>();
    }
    return true;
}
bool ShutdownSteam()
{
    gSteamScreenshots.reset();
    return SteamFuncs::Shutdown();
}

bool SetupDebugLogfile()
{
    dbOutputHandlerAdd(consoleWriteFile);
    return true;
}

bool ShutdownDebugLogFile()
{
    // The last line of a run's log: every entry after this one has already gone.
    dbTracefAux("LogFile: closing the log");
    dbOutputHandlerRmv(consoleWriteFile);
    return true;
}

// The debug drawing's one implementation, registered while "DebugRender" is up.
DebugRenderProxyImp* gDebugRender = nullptr;

bool StartupDebugRender()
{
    gDebugRender = new DebugRenderProxyImp;
    DebugRender::Register(gDebugRender);
    dbTracefAux("DebugRender: up");
    return true;
}

bool ShutdownDebugRender()
{
    DebugRender::Unregister(gDebugRender);
    delete gDebugRender;
    gDebugRender = nullptr;
    dbTracefAux("DebugRender: down");
    return true;
}

// The static data live for the whole run, across games: freed only at program end.
bool CloseStatics()
{
    staticClose();
    dbTracefAux("Ent Statics: closed");
    return true;
}

bool StartupMemoryTracking()
{
    memtracker::GameMemoryUsage::Startup();
    // The static data's models report their meshes to it while the option asks for it.
    SimHooks::drawing().dumpMeshMemory = &memtracker::GameMemoryUsage::DumpMemoryUsage;
    dbTracefAux("mem memory tracking: up");
    return true;
}

// The reports of the meshes dumped since start-up, when there are any.
bool ShutdownMemoryTracking()
{
    SimHooks::drawing().dumpMeshMemory = SimHooks::Drawing().dumpMeshMemory;
    memtracker::GameMemoryUsage::Shutdown();
    dbTracefAux("mem memory tracking: down");
    return true;
}

// The rules catalogue, each set it found traced.
bool StartupGameRules()
{
    GameRulesLibrary::Startup();
    const GameRulesLibrary::Map& rules = GameRulesLibrary::Instance()->rules();
    dbTracefAux("GameRules: %d sets", static_cast<int>(rules.size()));
    for (const auto& entry : rules)
        dbTracefAux("GameRules: '%s' from '%s'", entry.second.name.c_str(), entry.second.path.c_str());
    return true;
}

bool ShutdownGameRules()
{
    GameRulesLibrary::Shutdown();
    return true;
}

bool StartupOsMainCallbacks()
{
    MainInterface::i()->setActivateCallback(AppInitNS::ActivateApp);
    MainInterface::i()->setDeactivateCallback(AppInitNS::DeactivateApp);
    return true;
}

// Every finished frame read back before the next one shows it, while a last frame is to be saved.
void CaptureFrame() { AppLastFrame::capture(g_windowWidth, g_windowHeight); }

bool CloseWindow()
{
    WindowInterface* windows = WindowInterface::i();
    if (gWindow.attached) {
        gameRendererUnregisterEndFrameCB(CaptureFrame);
        if (!gWindow.lastFramePath.empty())
            AppLastFrame::save(gWindow.lastFramePath.c_str());
        // The renderer puts the gamma back and lets its context go while the window still exists.
        gameRendererDetachFromWindow();
        gWindow.attached = false;
    }
    bool closed = true;
    if (windows != nullptr && gameRendererGetWindow() != nullptr)
        closed = windows->deleteWindow(gameRendererGetWindow(), gAppInstance);
    gameRendererForgetWindow();
    return closed;
}

// The renderer library "GL" (identifier 3) through the platform's library table, its first device
// selected.
bool StartupRenderer()
{
    if (!gameRendererLoad(3)) {
        dbTracefAux("Renderer: the library GL could not be loaded or has no usable device");
        return false;
    }
    const RndDeviceList* devices = gl.enumerateDevices();
    if (devices != nullptr && !devices->empty())
        dbTracefAux("Renderer: device %u, %s (%s)", devices->front().id, devices->front().name.c_str(),
                    devices->front().libraryFile.c_str());
    return true;
}

bool ShutdownRenderer()
{
    if (gameRendererLibrary() == nullptr)
        return true;
    gl.freeDevice();
    gameRendererClose();
    return true;
}

// The game window (the options' size, depth and display mode) shown, with the renderer attached to
// it: colour, depth and stencil bits on a compatibility-profile context (the legacy renderer draws
// with the fixed-function pipeline).
bool OpenAndShowWindow()
{
    WindowInterface* windows = WindowInterface::i();
    if (windows == nullptr || MainInterface::i() == nullptr)
        return false;
    if (!gameRendererOpenWindow(gAppInstance, "qv2", "Quorvane2") ||
        !windows->showWindow(gameRendererGetWindow(), true) || !gameRendererAttachToWindow()) {
        CloseWindow();
        return false;
    }
    gWindow.attached = true;
    gWindow.lastFramePath.clear();
    CmdLine::Get("saveLastFrame", gWindow.lastFramePath);
    AppLastFrame::clear();
    if (!gWindow.lastFramePath.empty())
        gameRendererRegisterEndFrameCB(CaptureFrame);
    dbTracefAux("GL Version: %s", gl.getString(versionString));
    return true;
}

// The current profile's game options pushed into the running systems, the effect levels traced.
// Without a current profile the default profile's levels apply, so the program draws shadows where
// the renderer can.
bool ApplyProfileGameOptionsEntry()
{
    if (PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile())
        return profile->GetGameOptions().Apply();
    if (gfxOptionsManager::instance() != nullptr)
        dbTracefAux("Game options: %s", AppGameOptions::Apply(ProfileFXLevels()).c_str());
    return true;
}

// The current profile's last multiplayer rules, asked by the rules catalogue.
bool LastMultiplayerRules(MD5Hash& out)
{
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    return profile != nullptr && profile->GetLastMPGameRules(out);
}

// The profiles folder and its profiles; none is opened here.
bool StartupPlayerProfiles()
{
    SimHooks::session().lastMultiplayerRules = &LastMultiplayerRules;
    AppObj* app = AppObj::Instance();
    PlayerProfileGameOptions::SetKeyBindings(&app->GetKeyBindingList(), &app->GetDefaultKeyBindingList());
    return PlayerProfileMan::Initialize();
}

bool ShutdownPlayerProfiles()
{
    SimHooks::session().lastMultiplayerRules = nullptr;
    PlayerProfileGameOptions::SetKeyBindings(nullptr, nullptr);
    return PlayerProfileMan::Shutdown();
}

// The game renderer's start-up, with what it made traced.
bool StartupGameRenderer()
{
    if (!gameRendererStartup())
        return false;
    const gfxOptionsManager* options = gfxOptionsManager::instance();
    const RenderTextureManager* textures = RenderTextureManager::m_instance;
    dbTracefAux("Game Renderer: hyperspace %.0f x %.0f, shadow %.0f x %.0f, %s", options->hyperspaceWidth,
                options->hyperspaceHeight, options->shadowWidth, options->shadowHeight,
                options->useVBO ? "vertex buffer objects" : "client vertex arrays");
    dbTracefAux("Game Renderer: render textures: colour %s, depth %s",
                textures->get(RenderTextureManager::HyperspacePosition) != nullptr ? "made" : "none",
                textures->get(RenderTextureManager::ShadowPosition) != nullptr ? "made" : "none");
    dbTracefAux("Game Renderer: %d x %d, near %g, far %g, field of view %g, aspect %.4f", g_windowWidth,
                g_windowHeight, g_pViewportState->nearClip, g_pViewportState->farClip,
                g_pViewportState->verticalFOV, g_pViewportState->aspect);
    return true;
}

bool ShutdownGameRenderer() { return gameRendererShutdown(); }

// The fonts the legacy data names (legacy/data/UI/Font): "default", and "title" of the interface's
// style sheet.
const FontSystem::FontNameMap gFontNames = {{"default", FontSystem::s_defaultFilename},
                                            {"title", "data:UI\\Font\\title.tgf"}};

bool StartupLoadFont()
{
    FontSystem* fonts = FontSystem::instance();
    fonts->setResolution(g_windowWidth, g_windowHeight);
    fonts->setFontNameMap(&gFontNames);
    fonts->loadBitmapFont("default");
    const Typeface* normal = fonts->currentTypeface();
    dbTracefAux("LoadFont: 'default' from '%s', %s", FontSystem::s_defaultFilename,
                normal != nullptr ? normal->name().c_str() : "no typeface");
    return true;
}

bool ShutdownLoadFont()
{
    FontSystem::instance()->setFontNameMap(nullptr);
    dbTracefAux("LoadFont: fonts released");
    return true;
}

// The frame's clear colour; the region tree's update and draw run as the tasks of "Basic Tasks",
// which the game renderer's frame hooks bracket.
void SetClearColour()
{
    if (!gWindow.attached)
        return;
    gl.setClearColour(vector4(AppObj::kClearColour[0] / 255.0f, AppObj::kClearColour[1] / 255.0f,
                              AppObj::kClearColour[2] / 255.0f, 1.0f));
}

// The tactics icons: a missing or broken icon file is traced and the tactics go without icons.
bool StartupTacticsIcons()
{
    tacticsIconsStartup();
    return true;
}
bool ShutdownTacticsIcons() { return tacticsIconsShutdown(); }

// The tactical overlay's settings, read when it is made.
bool StartupTacticalOverlay() { return toStartup(); }
bool ShutdownTacticalOverlay() { return toShutdown(); }

// "front end": with "-Init=SCRIPT" the scripted front end plays that script; the game the command
// line asks for, else the front end from the application start. "-inputScript=FILE" plays its
// scripted input on the main loop's passes.
void RequestCampaignGame() { AppObj::Instance()->Request(AppObj::Request_StartGame); }

// A campaign resumed from its most recent save loads that save among the campaign's saves.
void RequestCampaignLoad(const std::string& file)
{
    AppObj::Instance()->Request(AppObj::Request_LoadGame,
                                file.find(':') != std::string::npos ? file : "Campaign:" + file);
}

// The rules format a game result gives its game: 0 campaign, 1 skirmish, 2 multiplayer.
int32_t ResultRulesFormat()
{
    const GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return 1;
    switch (settings->getGameRubric()) {
    case GameSettings::GR_CAMPAIGN: return 0;
    case GameSettings::GR_MULTIPLAYER: return 2;
    default: return 1;
    }
}

// The in-game screens' questions to the running game, and the game's lag check to the lagging
// notice the game's screen map loaded.
bool InGameMenuDueAfterGameOver()
{
    return GameObj::Instance() != nullptr && GameObj::Instance()->getState() == GameObj::State_GameOverMenu;
}

bool InGamePlayerLagging(uint64_t id)
{
    return GameObj::Instance() != nullptr && id <= UINT32_MAX && GameObj::Instance()->IsPlayerLagging(static_cast<uint32_t>(id));
}

void InGameDropPlayer(uint64_t id)
{
    if (GameObj::Instance() != nullptr && id <= UINT32_MAX)
        GameObj::Instance()->DropPlayer(static_cast<uint32_t>(id));
}

UI::PlayerLaggingScreen* LoadedLaggingScreen()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::Existing();
    UI::NewUIScreen* screen = screens != nullptr ? screens->FindScreen("PlayerLaggingScreen", false) : nullptr;
    return dynamic_cast<UI::PlayerLaggingScreen*>(screen);
}

// "user interface": the interface over the application's Lua state with the menus' screen classes,
// the menus' script library in that state, the options screens' way to the key bindings and the
// restart, and what a game asks of the interface: its main
// screen, its in-game front end, the loading screen's progress and end, the lagging notice.
bool StartupUserInterfaceEntry()
{
    UI::SetGlobalLuaState(&AppObj::Instance()->GetGlobalLuaState());
    UI::MenuFactory::Install();
    UI::g_optionsScreenApp.keyBindings = [] { return &AppObj::Instance()->GetKeyBindingList(); };
    UI::g_optionsScreenApp.resetKeyBindings = &MainScreen::ResetKeyBindings;
    UI::g_optionsScreenApp.restoreDefaultKeyBindings = [] { AppObj::Instance()->RestoreDefaultKeyBindings(); };
    UI::g_optionsScreenApp.skipIntroMovie = &SpaghettiFrontEnd::g_skipIntroMovie;
    UI::g_optionsScreenApp.requestRestart = [] { AppObj::Instance()->Request(AppObj::Request_Restart); };
    UI::SaveLoadDialog::s_gameRunning = [] { return MainScreen::MainRegion() != nullptr; };
    UI::SaveLoadDialog::s_requestLoad = [](const std::string& path) {
        AppObj::Instance()->Request(AppObj::Request_LoadGame, path);
    };
    if (!UI::StartupUserInterface())
        return false;
    UI::LuaMenuSupportLib::instance();
    AppObj::Instance()->GetGlobalLuaState().RegisterLibrary(LUALIB_MENUSUPPORT);
    GameObj::Hooks& game = GameObj::hooks();
    game.startMainScreen = &MainScreen::Initialize;
    game.stopMainScreen = &MainScreen::Denitialize;
    game.startInGameFrontend = &SpaghettiFrontEnd::StartupInGameFrontend;
    game.stopInGameFrontend = &SpaghettiFrontEnd::ShutdownInGameFrontend;
    game.mainRegion = &MainScreen::MainRegion;
    game.loadingProgress = &LoadingScreenRenderer::UpdateCallback;
    game.hideLoadingScreen = &LoadingScreenRenderer::HideScreen;
    game.hasLaggingScreen = [] { return LoadedLaggingScreen() != nullptr; };
    game.showPlayerLagging = [](Player* player, uint32_t id) {
        if (UI::PlayerLaggingScreen* lagging = LoadedLaggingScreen())
            lagging->ShowPlayerLagging(player, id);
    };
    UI::g_inGameQueries.gameOverMenuDue = &InGameMenuDueAfterGameOver;
    UI::g_inGameQueries.playerLagging = &InGamePlayerLagging;
    UI::g_inGameQueries.dropPlayer = &InGameDropPlayer;
    return true;
}

bool ShutdownUserInterfaceEntry()
{
    const GameObj::Hooks unset;
    GameObj::Hooks& game = GameObj::hooks();
    game.startMainScreen = unset.startMainScreen;
    game.stopMainScreen = unset.stopMainScreen;
    game.startInGameFrontend = unset.startInGameFrontend;
    game.stopInGameFrontend = unset.stopInGameFrontend;
    game.mainRegion = unset.mainRegion;
    game.loadingProgress = unset.loadingProgress;
    game.hideLoadingScreen = unset.hideLoadingScreen;
    game.hasLaggingScreen = unset.hasLaggingScreen;
    game.showPlayerLagging = unset.showPlayerLagging;
    UI::g_inGameQueries = UI::InGameQueries{};
    AppObj::Instance()->GetGlobalLuaState().DeRegisterLibrary(LUALIB_MENUSUPPORT);
    const bool down = UI::ShutdownUserInterface();
    UI::SetGlobalLuaState(nullptr);
    return down;
}

bool StartupFrontEnd()
{
    Campaign::s_requestGame = &RequestCampaignGame;
    Campaign::s_requestLoad = &RequestCampaignLoad;
    Campaign::s_restartSettings = &GameSettings::Restart;
    AppObj::InstallCampaignAnswers();
    std::string script;
    if (CmdLine::Get("Init", script) && !script.empty())
        ScriptedFE::startup(script.c_str());
    if (!AppObj::Instance()->StartGameUsingCmdLineOptions())
        SpaghettiFrontEnd::StartupFrontend(FrontEnd::FESC_AppStart);
    InputScript::StartFromCommandLine();
    return true;
}

bool StopFrontEnd()
{
    InputScript::Stop();
    SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FESD_AppEnd);
    if (ScriptedFE::isActive())
        ScriptedFE::shutdown();
    Campaign::s_requestGame = nullptr;
    Campaign::s_requestLoad = nullptr;
    Campaign::s_restartSettings = nullptr;
    AppObj::UninstallCampaignAnswers();
    return true;
}

// The application start-up list: 75 entries in the legacy program's order. Entries with only a
// start-up or only a shut-down function keep that shape.
InitListEntry gAppList[] = {
    {"Start AppSystems", StartupSystems, CleanupSystems, nullptr, nullptr},
    {"Steam", InitializeSteam, ShutdownSteam, nullptr, nullptr},
    {"LogFile", SetupDebugLogfile, ShutdownDebugLogFile, nullptr, nullptr},
    {"Command line", commandLineEngineProcess, nullptr, nullptr, nullptr},
    {"App Instance", SetupAppInstance, ShutdownAppInstance, nullptr, nullptr},
    {"ArchiveManager", AppInitNS::SetupArchiveManager, AppInitNS::ShutdownArchiveManager, nullptr, nullptr},
    {"Data path", AppInitNS::SetupDataPath, AppInitNS::CleanupFilePath, nullptr, nullptr},
    {"AppMem", AppMem::Startup, AppMem::Shutdown, nullptr, nullptr},
    {"LuaPrintFunction", SetupLuaPrintFunction, nullptr, nullptr, nullptr},
    {"Localizer", Localizer::Initialize, Localizer::Shutdown, nullptr, nullptr},
    {"LocalizerData", LocalizerDirectory::Restart, LocalizerDirectory::Shutdown, nullptr, nullptr},
    {"RandomStream", initAllRandomStreams, shutdownAllRandomStreams, nullptr, nullptr},
    {"PlayerProfile", StartupPlayerProfiles, ShutdownPlayerProfiles, nullptr, nullptr},
    {"KeyBindings", AppInitNS::InitKeybindings, nullptr, nullptr, nullptr},
    {"LevelManager", nullptr, LevelManager::Shutdown, nullptr, nullptr},
    {"CampaignMan", CampaignMan::Initialize, CampaignMan::Shutdown, nullptr, nullptr},
    {"GameOptions", nullptr, GameOptions::Shutdown, nullptr, nullptr},
    {"GameSettings", nullptr, GameSettings::Shutdown, nullptr, nullptr},
    {"GameRules", StartupGameRules, ShutdownGameRules, nullptr, nullptr},
    {"EntFactory", nullptr, EntFactory::shutdown, nullptr, nullptr},
    {"SaveGameIO", GameIO::startup, GameIO::shutdown, nullptr, nullptr},
    {"ScreenShot", ScreenShot::Initialize, nullptr, nullptr, nullptr},
    {"Start App", StartupApp, CleanupApp, nullptr, nullptr},
    {"TimerMap", TimerMap::Initialize, TimerMap::Shutdown, nullptr, nullptr},
    {"Task Manager", taskStartup, taskShutdown, nullptr, nullptr},
    {"osMainCallback", StartupOsMainCallbacks, nullptr, nullptr, nullptr},
    {"Scripting", sctInitialize, sctDenitialize, nullptr, nullptr},
    {"Renderer", StartupRenderer, ShutdownRenderer, nullptr, nullptr},
    {"Screen res", SetScreenResolution, nullptr, nullptr, nullptr},
    {"Open Window", OpenAndShowWindow, CloseWindow, nullptr, nullptr},
    {"Sound Engine", AppInitNS::StartupSoundManager, AppInitNS::ShutdownSoundManager, nullptr, nullptr},
    {"DebugRender", StartupDebugRender, ShutdownDebugRender, nullptr, nullptr},
    {"Input", AppInitNS::InputStartup, AppInitNS::InputShutdown, nullptr, nullptr},
    {"System Input", AppInitNS::SysInStartup, nullptr, nullptr, nullptr},
    {"Region", regStartup, regShutdown, nullptr, nullptr},
    {"BuildInfo", DisplayBuildInfo, nullptr, nullptr, nullptr},
    {"Lobby", AppInitNS::StartupLobby, AppInitNS::ShutdownLobby, nullptr, nullptr},
    {"Game Renderer", StartupGameRenderer, ShutdownGameRenderer, nullptr, nullptr},
    {"imageInterface", ImageInterfaceStartup, nullptr, nullptr, nullptr},
    {"LoadFont", StartupLoadFont, ShutdownLoadFont, nullptr, nullptr},
    {"Cursor", cursorStartup, cursorShutdown, nullptr, nullptr},
    {"CommandIcons", StartupCommandIcons, commandIconsShutdown, nullptr, nullptr},
    {"TacticsIcons", StartupTacticsIcons, ShutdownTacticsIcons, nullptr, nullptr},
    {"Console Input", ConsoleInputStartup, ConsoleInputShutdown, nullptr, nullptr},
    {"Basic Tasks", StartBasicTasks, regTasksStop, nullptr, nullptr},
    {"MeshAnimation", madStartup, madShutdown, nullptr, nullptr},
    {"MadState", MadsSystem::Startup, MadsSystem::Shutdown, nullptr, nullptr},
    {"movieRecorder", movieRecorderStartup, movieRecorderShutdown, nullptr, nullptr},
    {"StatLogging", StatLogging::Initialize, StatLogging::Shutdown, nullptr, nullptr},
    {"video interface", VideoInterfaceStartup, VideoInterfaceShutdown, nullptr, nullptr},
    {"Game Renderer", gameRenderStartupApp, gameRenderShutdownApp, nullptr, nullptr},
    {"Subtitle", Subtitle::startSystem, Subtitle::endSystem, nullptr, nullptr},
    {"user interface", StartupUserInterfaceEntry, ShutdownUserInterfaceEntry, nullptr, nullptr},
    {"front end", StartupFrontEnd, StopFrontEnd, nullptr, nullptr},
    {"Recorder", nullptr, Recorder::shutdown, nullptr, nullptr},
    {"ChatMsg", nullptr, AppInitNS::ShutdownChat, nullptr, nullptr},
    {"Qv2Identify", Qv2Identify::Initialize, Qv2Identify::Shutdown, nullptr, nullptr},
    {"SpecialAttackStore", SpecialAttackStoreStartup, SpecialAttackManager::shutdown, nullptr, nullptr},
    {"ITweak", ITweak::initialize, ITweak::shutdown, nullptr, nullptr},
    {"FamilyListMrg", FamilyListMgr::startup, FamilyListMgr::shutdown, nullptr, nullptr},
    {"FX", FXManager::Initialize, FXManager::Shutdown, nullptr, nullptr},
    {"DecalRefMeshRegistry", DecalRefMeshRegistry::Startup, DecalRefMeshRegistry::Shutdown, nullptr, nullptr},
    {"formationPatternManager", formationPatternManagerStartup, formationPatternManagerShutdown, nullptr, nullptr},
    {"strikeGroupFormationManager", strikeGroupFormationManagerStartup, strikeGroupFormationManagerShutdown, nullptr,
     nullptr},
    {"flightManeuvers", FlightManeuverManager::startup, FlightManeuverManager::shutdown, nullptr, nullptr},
    {"LodFX", LodFX::Startup, LodFX::Shutdown, nullptr, nullptr},
    {"NavLight", navLightsStartup, navLightsShutdown, nullptr, nullptr},
    {"DotManager", DotManagerStartup, DotManagerShutdown, nullptr, nullptr},
    {"ParadeManager", ParadeManager::startup, ParadeManager::shutdown, nullptr, nullptr},
    {"TacticalOverlay", StartupTacticalOverlay, ShutdownTacticalOverlay, nullptr, nullptr},
    {"Ent Statics", nullptr, CloseStatics, nullptr, nullptr},
    {"dockQueue", dockQueueStartup, dockQueueShutdown, nullptr, nullptr},
    {"StaticModelReg", StaticModelRegStartup, StaticModelRegShutdown, nullptr, nullptr},
    {"ApplyProfileGameOptions", ApplyProfileGameOptionsEntry, nullptr, nullptr, nullptr},
    {"mem memory tracking", StartupMemoryTracking, ShutdownMemoryTracking, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof(gAppList) / sizeof(gAppList[0]) == 76, "75 entries and the end");

// The screenshots asked for since the last pass: Steam's (for Steam alone), then the key's.
void TakeAskedScreenshots()
{
    if (gSteamScreenshotAsked) {
        const bool previous = ScreenShot::ssSteamOnly(true);
        ScreenShot::Capture();
        ScreenShot::ssSteamOnly(previous);
        gSteamScreenshotAsked = false;
    }
    if (g_bTakeScreenshot) {
        ScreenShot::Capture();
        g_bTakeScreenshot = false;
    }
}

InitList gAppInit = {0, gAppList};
// The list Run walks.
InitList* gActiveList = &gAppInit;

// The game object's game, started new or from a save, with what the program adds to it: the
// libraries and hooks its level and scripts reach before it starts, the camera on the own fleet
// after. An empty text when it started, else why not.
std::string StartObjectGame()
{
    AppLevelPlay::BeforeGame();
    const bool started = GameObj::StartGame();
    AppLevelPlay::AfterStart(started);
    if (!started) {
        AppLevelPlay::AfterGame();
        const GameSettings* settings = GameSettings::Instance();
        const LevelDesc* level = settings != nullptr ? settings->getLevelDesc() : nullptr;
        return "the game object could not start the level" +
               (level != nullptr ? " " + std::string(level->path) : std::string(" (none chosen)"));
    }
    const LevelDesc* level = GameSettings::Instance() != nullptr ? GameSettings::Instance()->getLevelDesc() : nullptr;
    dbTracefAux("AppObj: level %s loaded: %u players", level != nullptr ? level->path : "",
                universe != nullptr ? universe->getPlayerCount() : 0u);
    return "";
}

// The game's end: its list shut down, then what the program added, then the object itself.
void EndObjectGame()
{
    GameObj* game = GameObj::Instance();
    if (game != nullptr && game->getState() != GameObj::State_Exited)
        game->ExitGame();
    AppLevelPlay::AfterGame();
    GameObj::End();
}

bool ObjectGameRunning() { return GameObj::Instance() != nullptr && GameObj::Instance()->getState() != GameObj::State_Exited; }

// The game that runs, started or loaded. True when there was one to end.
bool EndTheGame()
{
    bool ended = false;
    if (AppObj::gameHooks().running()) {
        AppObj::gameHooks().exit();
        ended = true;
    }
    // A game object left over (ended by itself, or beside a game of other hooks) goes too.
    if (GameObj::Instance() != nullptr) {
        EndObjectGame();
        ended = true;
    }
    return ended;
}

// A start or a load leaves the front end first, or ends the game that runs.
void LeaveCurrentState(int32_t state)
{
    if (state == AppObj::State_FrontEnd)
        SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FESD_ToGame);
    else if (state == AppObj::State_InGame)
        EndTheGame();
}

}  // namespace

// The keys a Mac keyboard lacks move to keys it has; some lose their binding.
const AppInitNS::KeyReassignment AppInitNS::kKeyReassignments[10] = {
    {{0x90}, 1, {}, 0},                    // Num Lock
    {{0x24}, 1, {0xBD}, 1},                // Home to minus
    {{0x60}, 1, {0xBA}, 1},                // numeric-pad 0 to semicolon
    {{0x21}, 1, {0x10, 0xBE}, 2},          // Page Up to Shift and full stop
    {{0x22}, 1, {0x10, 0xBC}, 2},          // Page Down to Shift and comma
    {{0x13}, 1, {0xBB}, 1},                // Pause to plus
    {{0x2D}, 1, {}, 0},                    // Insert
    {{0x2E}, 1, {}, 0},                    // Delete
    {{0x11, 0x74}, 2, {0x11, 0x10, 0x74}, 3},  // Ctrl+F5 to Ctrl+Shift+F5
    {{0x11, 0x77}, 2, {0x11, 0x10, 0x77}, 3},  // Ctrl+F8 to Ctrl+Shift+F8
};

bool AppInitNS::InitKeybindings()
{
    AppObj* app = AppObj::Instance();
    KeyBindingList& defaults = app->GetDefaultKeyBindingList();
    // A restart walks the list again: the defaults are read afresh, not added a second time.
    defaults.clear();
    defaults.load("locale:scripts/keybindings.lua", "keys");
    for (const KeyReassignment& change : kKeyReassignments)
        defaults.reassignKeyCombo(ComboOf(change.fromCount, change.from), ComboOf(change.toCount, change.to));
    app->RestoreDefaultKeyBindings();
    return true;
}

// "Sound Engine": the speech archive of the locale "Data path" took (English before it ran) and the
// music archive, below every other archive; then the sound manager on the driver folder (the
// working folder, with QV2_Drivers appended when it is set). A missing archive is reported by the
// mount and the sound starts without it.
bool AppInitNS::StartupSoundManager()
{
    char folder[351] = "";
    if (_getcwd(folder, sizeof folder) == nullptr)
        folder[0] = '\0';
    const std::string& kept = AppObj::Instance()->GetLocale();
    const std::string locale = kept.empty() ? "English" : kept;
    AddArchive(SpeechArchiveName(locale.c_str()).c_str(), kSoundArchivePriority, false);
    AddArchive(MusicArchiveName().c_str(), kSoundArchivePriority, false);
    std::string drivers = folder;
    if (const char* named = std::getenv("QV2_Drivers"))
        drivers += std::string("\\") + named;
    // The manager takes the window as a 32-bit number, as the devices name it.
    WindowInterface* windows = WindowInterface::i();
    int window = windows != nullptr ? static_cast<int>(reinterpret_cast<intptr_t>(windows->getOSWindowHandle())) : 0;
    const bool started = SoundManager::Initialize(drivers.c_str(), true, &window);
    dbTracefAux("Sound Engine: %s, drivers from '%s'", started ? "up" : "not started", drivers.c_str());
    if (!started)
        return false;
    // Once a frame the sound hears whether the front end (no game) is showing.
    soundTaskStartup([] { return AppObj::gameHooks().running != nullptr && AppObj::gameHooks().running(); });
    soundTask->startTask("SoundTask", 1.0f, TaskOncePerFrame);
    return true;
}

bool AppInitNS::ShutdownSoundManager()
{
    if (soundTask != nullptr)
        soundTask->stopTask();
    soundTaskShutdown();
    return SoundManager::Shutdown();
}

// The application's session hooks (the local player's slot) and its answers to the game object
// hold while the list is up.
const char* AppInit::Startup()
{
    SessionHooks::InstallApplication();
    AppObj::InstallGameObjAnswers();
    const char* error = initStartupSystems(gActiveList, nullptr);
    if (error != nullptr) {
        AppObj::UninstallGameObjAnswers();
        SessionHooks::UninstallApplication();
        return error;
    }
    taskReset();
    return nullptr;
}

const char* AppInit::Shutdown()
{
    const char* error = initShutdownSystems(gActiveList);
    AppObj::UninstallGameObjAnswers();
    SessionHooks::UninstallApplication();
    return error;
}

int AppInit::GetStartedCount() { return gActiveList->started; }

AppObj::GameHooks& AppObj::gameHooks()
{
    static GameHooks hooks{StartObjectGame, EndObjectGame, ObjectGameRunning};
    return hooks;
}

void AppObj::UseList(InitList* list) { gActiveList = list != nullptr ? list : &gAppInit; }

const InitList& AppObj::StartupList() { return gAppInit; }

const char* AppObj::Run()
{
    for (;;) {
        const char* result = AppInit::Startup();
        if (result != nullptr) {
            // The walk has shut the log down with everything else: the text goes to the standard
            // error.
            std::fprintf(stderr, "Quorvane2: %s\n", result);
            std::fflush(stderr);
        } else {
            dbTracefAux("AppObj: start-up list up: %d entries", AppInit::GetStartedCount());
            bool firstPass = true;
            while (!D().restart) {
                if (!MainInterface::i()->processMessages())
                    break;
                if (firstPass) {
                    dbTracefAux("AppObj: main loop running");
                    firstPass = false;
                }
                if (MainInterface::i()->shouldCloseApp())
                    SysUtilInterface::i()->shutdownMessagePost(0);
                SetClearColour();
                taskDispatch();
                Update();
                InputScript::Tick();
                // The Steam client's callbacks (the overlay, screenshots asked for) once a pass.
                if (SteamFuncs::IsSteamworksInitialized())
                    SteamAPI_RunCallbacks();
                TakeAskedScreenshots();
                if (gameHooks().running())
                    AppLevelPlay::Pass();
                // A pass a few milliseconds apart keeps an idle program off the processor.
                SDL_Delay(5);
            }
            dbTracefAux("AppObj: main loop ended; shutting the application down");
        }
        if (D().state == State_InGame && EndTheGame())
            dbTracefAux("AppObj: the game ended");
        // Said while the log is still open: the shut-down walk closes it.
        if (D().restart)
            dbTracefAux("AppObj: restarting");
        AppInit::Shutdown();
        if (D().restart) {
            // The state and the pending request carry over: the walk starts everything again.
            D().restart = false;
            continue;
        }
        // Everything the states stood for is down: a later Run starts from no state and starts
        // the application again.
        D().state = State_None;
        D().pendingRequest = Request_AppStart;
        return result;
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
    if (D().state == State_InGame)
        EndTheGame();
    // A game that ended without its own result ended as a finished game of its rules.
    if (GetGameResult().resultCode == GameResult::GR_None) {
        GetGameResult().resultCode = GameResult::GR_Ended;
        GetGameResult().rulesFormat = ResultRulesFormat();
    }
    D().state = State_FrontEnd;
    SpaghettiFrontEnd::StartupFrontend(FrontEnd::FESC_FromGame);
}

void AppObj::Transition_AppStart()
{
    char line[1024];
    CmdLine::GetEntireString(line, sizeof(line));
    dbTracefAux("CmdLine: %s", line);
    D().state = State_FrontEnd;
}

void AppObj::Transition_StartGame()
{
    if (D().state == State_FrontEnd) {
        SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FESD_ToGame);
    } else if (D().state == State_InGame) {
        // Ending a game clears the rubric: a game started again keeps the one it had.
        GameSettings* settings = GameSettings::Instance();
        const GameSettings::GameRubric rubric = settings != nullptr ? settings->getGameRubric() : GameSettings::GR_NONE;
        EndTheGame();
        if (GameSettings* kept = GameSettings::Instance())
            kept->setGameRubric(rubric);
    }
    ClearGameResult();
    if (!GameObj::OnPreLoad()) {
        // A campaign mission that did not prepare starts nothing: the front end comes back.
        GetGameResult().resultCode = GameResult::GR_FailedToStart;
        GetGameResult().rulesFormat = ResultRulesFormat();
        D().state = State_FrontEnd;
        SpaghettiFrontEnd::StartupFrontend(FrontEnd::FESC_FromGame);
        return;
    }
    // The loading screen shows the level's picture; a campaign mission's own title and description
    // over it when its campaign gives them.
    const GameSettings* settings = GameSettings::Instance();
    const LevelDesc* level = settings != nullptr ? settings->getLevelDesc() : nullptr;
    wchar_t title[AppLevelPlay::kLoadingTextSize] = L"";
    wchar_t description[AppLevelPlay::kLoadingTextSize] = L"";
    if (settings != nullptr && settings->getGameRubric() == GameSettings::GR_CAMPAIGN)
        AppLevelPlay::MissionLoadingTexts(title, description);
    // The main loop does not run while the game loads: the loading screen draws itself, and goes
    // when the game has started or refused to.
    SpaghettiFrontEnd::ShowLoadingScreen(level != nullptr ? level->path : nullptr,
                                         title[0] != L'\0' ? title : nullptr,
                                         description[0] != L'\0' ? description : nullptr);
    const std::string refused = gameHooks().start();
    if (refused.empty()) {
        D().state = State_InGame;
        return;
    }
    // A game that does not start returns to the front end.
    LoadingScreenRenderer::HideScreen();
    dbTracefAux("AppObj: the game did not start: %s", refused.c_str());
    GetGameResult().resultCode = GameResult::GR_FailedToStart;
    GetGameResult().rulesFormat = ResultRulesFormat();
    D().state = State_FrontEnd;
    SpaghettiFrontEnd::StartupFrontend(FrontEnd::FESC_FromGame);
}

void AppObj::Transition_LoadGame()
{
    const std::string path = D().savedGamePath;
    D().savedGamePath.clear();
    // Ending the running game is what a load costs: a file that is no whole save is refused before
    // that, so a damaged or foreign file never loses the game being played.
    if (D().state == State_InGame) {
        SaveGameData probe(path.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
        if (!probe.checkReadable()) {
            dbTracefAux("%s", probe.refusal().c_str());
            // The game goes on, so it keeps its result: a 9 left here would be shown as a failed
            // load when this game ends, long after.
            dbTracefAux("AppObj: the saved game %s is not loaded; the game goes on", path.c_str());
            return;
        }
    }
    LeaveCurrentState(D().state);
    // No picture and no titles: the saved game names its level only once it is read.
    LoadingScreenRenderer::ShowScreen(nullptr);
    // The level read again from the save names its sky: it loads into the game frame, as a level
    // started new does.
    AppLevelPlay::BeforeGame();
    const int loaded = GameIO::loadGame(path.c_str());
    AppLevelPlay::AfterStart(loaded == 0);
    if (loaded != 0) {
        EndTheGame();
        AppLevelPlay::AfterGame();
        D().gameResult.resultCode = GameResult::GR_LoadFailed;
        LoadingScreenRenderer::HideScreen();
        dbTracefAux("AppObj: the saved game %s did not load; back to the front end", path.c_str());
        D().state = State_FrontEnd;
        SpaghettiFrontEnd::StartupFrontend(FrontEnd::FESC_FromGame);
        return;
    }
    dbTracefAux("AppObj: the game '%s' loaded", path.c_str());
    D().state = State_InGame;
}

void AppObj::Request(RequestType type) { D().pendingRequest = type; }

Lobby* AppObj::GetLobby() { return &D().lobby; }

void AppObj::Request(RequestType type, const std::string& path)
{
    if (!FilePath::FileExists(path.c_str())) {
        dbTracefAux("AppObj: the saved game %s does not exist; nothing is loaded", path.c_str());
        return;
    }
    D().pendingRequest = type;
    D().savedGamePath = path;
}

bool AppObj::SetupSystems()
{
    setupInterfaces();
    dbgConsoleEnable("DCDefault");
    AppLua::Initialize(D().luaState);
    // The interface's handler texts and the console's lines run in it.
    UI::SetGlobalLuaState(&D().luaState);
    return QV2Box::Initialize(false, 2);
}

bool AppObj::CleanupSystems()
{
    UI::SetGlobalLuaState(nullptr);
    AppLua::Shutdown(D().luaState);
    D().localConfig.Save(nullptr);
    QV2Box::Shutdown();
    return true;
}

bool AppObj::Setup()
{
    // A race file that does not load, or an entry that lacks a value, is a fatal report that ends
    // the start-up. Then the profile local.ini names is opened.
    if (!Race::Init())
        return false;
    char name[257] = "";
    if (D().localConfig.GetString("CurrentProfile", name, sizeof(name))) {
        dbTracefAux("AppObj: current profile '%s'", name);
        PlayerProfileMan::Instance()->ProfileLoad(name);
    }
    return true;
}

// The current profile saved and its folder's name kept for the next start.
bool AppObj::Cleanup()
{
    if (PlayerProfileMan* profiles = PlayerProfileMan::Instance())
        if (const char* folder = profiles->ProfileSave())
            D().localConfig.SetString("CurrentProfile", folder);
    Race::Clear();
    return true;
}

bool AppObj::StartGameUsingCmdLineOptions()
{
    std::string value;
    if (CmdLine::Get("load", value)) {
        MakeSureProfileExists();
        // A skirmish of the default rules (the option GameRules, else the profile's last ones, else
        // Deathmatch) on a level of their Levels folder, which the restart has listed.
        MD5Hash rules;
        if (const GameRulesLibrary* library = GameRulesLibrary::Instance())
            library->GetDefaultRules(rules);
        GameSettings::Restart(rules);
        // A name that names no level of that folder starts nothing: traced by name, the front end
        // comes up.
        const std::string path = AppLevelPlay::LevelPath(value);
        LevelManager* levels = LevelManager::instance();
        LevelDesc* level = nullptr;
        if (!path.empty() && FilePath::FileExists(path.c_str()) && levels != nullptr && GameSettings::Started() &&
            AppLevelPlay::Listed(*levels, value))
            level = levels->GetLevel(LevelDesc::GameData, AppLevelPlay::LevelName(value).c_str());
        if (level == nullptr) {
            // A file the listing could not read was reported by name then; it is not read again.
            std::string reason = "not a level name";
            if (!path.empty())
                reason = !FilePath::FileExists(path.c_str())              ? path + " does not exist"
                         : levels == nullptr || !GameSettings::Started() ? "no rules to play it by"
                                                                          : path + " does not read as a level";
            dbTracefAux("AppObj: the level '%s' that the option load names cannot be loaded (%s); no game starts",
                        value.c_str(), reason.c_str());
            return false;
        }
        GameSettings& settings = *GameSettings::Instance();
        settings.setGameRubric(GameSettings::GR_SKIRMISH);
        settings.setLevel(level->hash, static_cast<unsigned int>(level->maxPlayers > 0 ? level->maxPlayers : 0));
        settings.addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
        // The other slots become computer players as the lobby fills them, with the level's races.
        Lobby_AutoFillGameSettings();
        Lobby_AutoSetRaceFromLevel();
        SpaghettiFrontEnd::LoadScreenMaps();
        Request(Request_StartGame);
        const GameRulesLibrary::GameRulesDescription* described =
            GameRulesLibrary::Instance() != nullptr ? GameRulesLibrary::Instance()->GetDescription(rules) : nullptr;
        dbTracefAux("AppObj: starting the level '%s' from the command line: a skirmish of the rules '%s', %u players",
                    value.c_str(), described != nullptr ? described->name.c_str() : "", settings.getMaxPlayers());
        return true;
    }
    if (CmdLine::Get("startingLevel", value)) {
        MakeSureProfileExists();
        std::string campaign = "evorant";
        std::string named;
        if (CmdLine::Get("campaign", named) && !named.empty())
            campaign = named;
        MD5Hash rules;
        if (const GameRulesLibrary* library = GameRulesLibrary::Instance())
            library->GetDefaultRules(rules);
        GameSettings::Restart(rules);
        SpaghettiFrontEnd::SetDefaultLevel();
        if (GameSettings* settings = GameSettings::Instance())
            settings->addPlayer(0, 0, GameSettings::PST_Human, L"NoName");
        if (CampaignMan* campaigns = CampaignMan::Instance())
            campaigns->SetCampaign(campaign);
        if (GameSettings* settings = GameSettings::Instance())
            settings->setGameRubric(GameSettings::GR_CAMPAIGN);
        Campaign::Instance()->setLevelName(value);
        SpaghettiFrontEnd::LoadScreenMaps();
        dbTracefAux("AppObj: resuming the campaign '%s' at its mission '%s' from the command line", campaign.c_str(),
                    value.c_str());
        // The campaign asks for its mission's game (or its last save) itself.
        Campaign::Instance()->ResumeCampaign();
        return true;
    }
    return false;
}

void AppObj::KeyBinderCallBack(unsigned int id, const wchar_t* text, wchar_t* out, unsigned int size)
{
    if (out == nullptr || size == 0)
        return;
    const KeyBinding* binding =
        s_instance != nullptr ? s_instance->D().keyBindings.findBindId(static_cast<int32_t>(id)) : nullptr;
    const wchar_t* keys = binding != nullptr ? binding->keyComboText.c_str() : L" ";
    if (text == nullptr)
        text = L"";
    // Plain buffers: text written into a buffer of `size`, always ended.
    size_t written = 0;
    auto put = [&](const wchar_t* from, size_t count) {
        for (size_t i = 0; i < count && from[i] != L'\0' && written + 1 < size; ++i)
            out[written++] = from[i];
    };
    const wchar_t* wide = std::wcsstr(text, L"%ls");
    const wchar_t* narrow = std::wcsstr(text, L"%s");
    const wchar_t* mark = wide != nullptr && (narrow == nullptr || wide < narrow) ? wide : narrow;
    if (mark == nullptr) {
        put(text, std::wcslen(text));
    } else {
        const size_t markLength = mark == wide ? 3 : 2;
        put(text, static_cast<size_t>(mark - text));
        put(keys, std::wcslen(keys));
        put(mark + markLength, std::wcslen(mark + markLength));
    }
    out[written] = L'\0';
}

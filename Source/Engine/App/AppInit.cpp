#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/CampaignMan.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "Source/Engine/Cursor.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Sound/SoundTask.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/Badge.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/DockQueue.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/conin.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/InterfaceHooks.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/KeyBinding.h"
#include "Source/Engine/LocalizerDirectory.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/Network/PyrelInterface.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/FxGL/FXDynamicsNewton.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Engine/SimView/SimView.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/movieRecorder.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/TimerMap.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Camera/Camera.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Engine/Network/HardwareReport.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Util/LogFile.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/PC/Video/WebMVideoInterface.h"

namespace {

HINSTANCE g_appInstance = nullptr;
FontSystem::FontNameMap* g_fontNameMap = nullptr;

// ---- The entries' own functions ----

// The view's hooks into the simulation come first and stay for the program's life: the script
// layer's start reads the interface's, the renderer's and the camera's tuning values through them.
bool StartupSystems()
{
    SimView::install();
    ChatMsg::installChatScreenService();
    return AppObj::Instance()->SetupSystems();
}
bool CleanupSystems()
{
    const bool done = AppObj::Instance()->CleanupSystems();
    SimView::uninstall();
    return done;
}
bool StartupApp() { return AppObj::Instance()->Setup(); }

bool ShutdownLevelManager() { return LevelManager::Shutdown() != 0; }

// The game renderer's application start-up, on the application's render statistics monitor.
bool GameRenderStartup()
{
    gameRenderSetStatMonitor(&AppObj::Instance()->GetStatMonRender());
    return gameRenderStartupApp();
}
bool StartupGameRules() { return GameRulesLibrary::Startup() != 0; }
bool ShutdownGameRules() { return GameRulesLibrary::Shutdown() != 0; }
bool StartupTweaks() { return ITweak::initialize() != 0; }

// The effects manager, with the gameplay tuning's point distances and wind.
bool FXStartup()
{
    const bool started = FXManager::Initialize();
    if (!started)
        return false;
    FXManager* effects = FXManager::Instance();
    effects->SetAlternateFOV(55.0f);
    if (const ITweak* tweaks = ITweak::i()) {
        effects->SetFadePointDistance(tweaks->FXInfo.fadePointDistance);
        effects->SetMaxPointDistance(tweaks->FXInfo.maxPointDistance);
        const float* wind = tweaks->FXInfo.windStrength;
        FXDynamicsNewton::SetWind(vector3(wind[0], wind[1], wind[2]));
    }
    return true;
}

bool FXShutdown() { return FXManager::Shutdown(); }
bool ShutdownTweaks() { return ITweak::shutdown() != 0; }
bool CleanupApp() { return AppObj::Instance()->Cleanup(); }

bool StartupSteam()
{
    NetworkFuncs::Startup();
    if (NetworkFuncs::IsSteamworksInitialized())
        NetworkFuncs::HookScreenshots(true);
    return true;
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

bool SetupAppInstance()
{
    dbTracefAux("Version %d.%d, Build Number %d, Changelist Number %d", 2, 1, 31, 1237961);
    const HINSTANCE instance = MainInterface::i()->getInstanceHandle();
    if (WindowInterface::i() == nullptr || !WindowInterface::i()->registerInstance(instance, "qvNX"))
        return false;
    g_appInstance = instance;
    return true;
}

bool ShutdownAppInstance()
{
    if (WindowInterface::i() == nullptr || !WindowInterface::i()->unregisterInstance(g_appInstance, "qvNX"))
        return false;
    g_appInstance = nullptr;
    return true;
}

bool SetupLuaPrintFunction()
{
    LuaSetErrorFunc(AppInitNS::App_luaTraceFunc);
    LuaSetPrintFunc(CmdLine::Exist("luatrace") ? AppInitNS::App_luaTraceFunc : AppInitNS::App_luaPrintFunc);
    return true;
}

bool InitKeybindings()
{
    AppObj* app = AppObj::Instance();
    KeyBindingList& defaults = app->GetDefaultKeyBindingList();
    // A restart walks the list again: the defaults are read afresh, not added a second time.
    defaults.clear();
    defaults.load("locale:scripts/keybindings.lua", "keys");
    // Keys a Mac keyboard lacks move to keys it has; the others lose their binding.
    const struct {
        int from;
        int to[2];
        uint32_t toCount;
    } kRemaps[] = {
        {144, {}, 0},         // Num Lock
        {36, {189}, 1},       // Home to minus
        {96, {186}, 1},       // keypad 0 to semicolon
        {33, {16, 190}, 2},   // Page Up to Shift and period
        {34, {16, 188}, 2},   // Page Down to Shift and comma
        {19, {80}, 1},        // Pause to P
        {45, {}, 0},          // Insert
        {46, {}, 0},          // Delete
        {145, {}, 0},         // Scroll Lock
    };
    for (const auto& remap : kRemaps)
        defaults.reassignKeyCombo(ComboOf(1, &remap.from), ComboOf(remap.toCount, remap.to));
    app->RestoreDefaultKeyBindings();
    return true;
}

bool StartupOsMainCallbacks()
{
    MainInterface::i()->setActivateCallback(AppInitNS::ActivateApp);
    MainInterface::i()->setDeactivateCallback(AppInitNS::DeactivateApp);
    return true;
}

// The profile's screen resolution comes with player profiles; without a profile the window opens
// at the renderer's own choice.
// The window opens at the current profile's screen size.
bool SetScreenResolution()
{
    PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    return profile == nullptr || profile->GetGameOptions().ApplyScreenResolution();
}

// The renderer's string of a name, "" while none is attached.
std::string RendererString(const char* name)
{
    const char* text = GFX_glGetStr(GFX_identGenStr(name, true));
    return text != nullptr ? text : "";
}

// Once the window and its renderer are up: the machine, the renderer and, with a current profile,
// its video options go to the online service (nothing when the processor cannot be identified).
void ReportHardwareInformation()
{
    DisplayFacts display;
    display.glVendor = RendererString("vendor");
    display.glVersion = RendererString("version");
    display.glRenderer = RendererString("renderer");
    display.glPartEx = RendererString("part_ex");
    if (PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile()) {
        const ProfileVideoOptions video = profile->GetGameOptions().GetVideoOptions();
        display.hasProfile = true;
        display.width = video.screenResolutionW;
        display.height = video.screenResolutionH;
        display.fullscreen = video.screenFullscreen;
    }
    RaiseHardwareReport(display);
}

bool StartBasicTasks()
{
    ReportHardwareInformation();
    return regTasksStart();
}

// The screenshots reach Steam through the application's session hooks (SessionHooks).
bool StartupScreenShot() { return ScreenShot::Initialize(); }

bool LoadRenderer() { return gameRendererLoad(0); }

// The speech and music archives, then the sound manager on the driver folder (the current folder,
// with QV2_Drivers appended when set) and its once-per-frame task.
bool StartupSoundEngine()
{
    std::string language = "English";
    // The application's locale (the option "locale") names the speech archive when asked to.
    if (CmdLine::Exist("useLocaleSpeech")) {
        char locale[64] = {};
        if (CmdLine::Get("locale", locale, sizeof locale) && locale[0] != '\0')
            language = locale;
    }
    const std::string speech = language + "Speech.big";
    AppInitNS::AddArchive(speech.c_str(), 50);
    AppInitNS::AddArchive(("Update" + speech).c_str(), 51, "updates:", "Update");
    AppInitNS::AddArchive("Music.big", 50);
    AppInitNS::AddArchive("UpdateMusic.big", 51, "updates:", "Update");
    char folder[1024] = {};
    if (getcwd(folder, sizeof folder) == nullptr)
        folder[0] = '\0';
    std::string driverFolder = folder;
    if (const char* drivers = std::getenv("QV2_Drivers"))
        driverFolder = driverFolder + "\\" + drivers;
    int window = 0;
    if (!SoundManager::Initialize(driverFolder.c_str(), true, &window))
        return false;
    soundTaskStartup(&GameObj::IsRunning);
    soundTask->startTask("SoundTask", 1.0f, TaskOncePerFrame);
    return true;
}

bool ShutdownSoundEngine()
{
    if (soundTask != nullptr)
        soundTask->stopTask();
    soundTaskShutdown();
    return SoundManager::Shutdown();
}

bool OpenAndShowWindow()
{
    return gameRendererOpenWindow(g_appInstance, "QuorvaneNexform", "qvNX") && gameRendererShowWindow(true) &&
           gameRendererAttachToWindow();
}

bool CloseWindow() { return gameRendererDetachFromWindow() && gameRendererCloseWindow(); }

bool DisplayBuildInfo()
{
    const AppObj::BuildInfo& info = AppObj::Instance()->GetBuildInfo();
    dbTracefAux("Build name: %s\n", info.buildName);
    dbTracefAux("Data path : %s\n", info.dataPath);
    return true;
}

DebugRenderProxyImp* g_debugRender = nullptr;

// The scene view nearest to a 3D debug text, as the cameras filled it this frame.
bool NearestSceneView(const vector3& position, matrix4& view, matrix4& projection, vector4& rect)
{
    const int index = Camera::calcNearView(position, 0);
    if (index < 0 || index >= Camera::kMaxSubviews)
        return false;
    const CameraInfo& info = Camera::m_subviewInfos[index];
    view = info.view;
    projection = info.projection;
    rect = info.viewport;
    return true;
}

bool LoadFonts()
{
    const int width = static_cast<int>(gameRendererGetWidth());
    const int height = static_cast<int>(gameRendererGetHeight());
    FontSystem::instance()->setResolution(width, height);
    const int size = std::min(width, height * 4 / 3);
    if (!gameRendererLoadFontMap(static_cast<uint32_t>(size)))
        return false;
    return FontSystem::instance()->loadBitmapFont("default");
}

bool UnloadFonts()
{
    FontSystem::instance()->setFontNameMap(nullptr);
    delete g_fontNameMap;
    g_fontNameMap = nullptr;
    return true;
}

// Lines typed into the debug console run as Lua.
bool ConsoleInputStartup() { return coninStartup() != 0; }
bool ConsoleInputShutdown() { return coninShutdown() != 0; }

// The interface: its handler texts run in the application's Lua state.
bool StartupUserInterfaceEntry()
{
    UI::SetGlobalLuaState(&AppObj::Instance()->GetGlobalLuaState());
    UI::MenuFactory::Install();
    return UI::StartupUserInterface();
}

bool ShutdownUserInterfaceEntry()
{
    UI::ShutdownUserInterface();
    UI::SetGlobalLuaState(nullptr);
    return true;
}

bool StartupFrontEnd()
{
    SpaghettiFrontEnd::ApplyProfileCursorSkin();
    std::string script;
    if (CmdLine::Get("Init", script))
        ScriptedFE::startup(script.c_str());
    if (!AppObj::Instance()->StartGameUsingCmdLineOptions())
        SpaghettiFrontEnd::StartupFrontend(FrontEnd::FESC_AppStart);
    // The demo's and the tests' scripted input plays on the main loop's passes.
    InputScript::StartFromCommandLine();
    return true;
}

bool StopFrontEnd()
{
    InputScript::Stop();
    SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FESD_AppEnd);
    if (ScriptedFE::isActive())
        ScriptedFE::shutdown();
    return true;
}

// The profile's options come with player profiles.
// The current profile's options reach the sound, the renderer and the interface once they are up.
bool ApplyProfileGameOptions()
{
    if (PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile()) {
        profile->GetGameOptions().VidInit();
        profile->GetGameOptions().Apply();
    }
    return true;
}

// The command icons are interface textures made from their entries of the icon file by the
// interface's hooks, which stay in until this entry ends (the tactics icons' entry comes after it).
bool StartupCommandIcons()
{
    installIconHooks();
    // A missing or broken icon file is traced and leaves the commands without icons; the
    // program runs on.
    commandIconsStartup();
    return true;
}

bool ShutdownCommandIcons()
{
    commandIconsShutdown();
    uninstallIconHooks();
    return true;
}

// The tactics icons likewise: a missing icon file is traced and the tactics go without icons.
bool StartupTacticsIcons()
{
    tacticsIconsStartup();
    return true;
}

bool ShutdownTacticsIcons()
{
    tacticsIconsShutdown();
    return true;
}

// ---- The list ----
//
// One row per entry, in start order; the shut-down walk runs it bottom-up. A subsystem that is
// not part of the build yet has a row without functions: filling in its functions is the one change
// its arrival makes here.
InitListEntry initModuleList[] = {
    {"Start AppSystems", StartupSystems, CleanupSystems, nullptr, nullptr},
    {"Steam", StartupSteam, NetworkFuncs::Shutdown, nullptr, nullptr},
    {"LogFile", SetupDebugLogfile, ShutdownDebugLogFile, nullptr, nullptr},
    {"Pyrel", PyrelStartup, PyrelShutdown, nullptr, nullptr},
    {"Command line", commandLineEngineProcess, nullptr, nullptr, nullptr},
    {"App Instance", SetupAppInstance, ShutdownAppInstance, nullptr, nullptr},
    {"ArchiveManager", AppInitNS::SetupArchiveManager, AppInitNS::ShutdownArchiveManager, nullptr, nullptr},
    {"Data path", AppInitNS::SetupDataPath, AppInitNS::CleanupFilePath, nullptr, nullptr},
    {"AppMem", AppMem::Startup, AppMem::Shutdown, nullptr, nullptr},
    {"LuaPrintFunction", SetupLuaPrintFunction, nullptr, nullptr, nullptr},
    {"Localizer", Localizer::Initialize, Localizer::Shutdown, nullptr, nullptr},
    {"LocalizerData", LocalizerDirectory::Restart, LocalizerDirectory::Shutdown, nullptr, nullptr},
    {"RandomStream", initAllRandomStreams, shutdownAllRandomStreams, nullptr, nullptr},
    {"PlayerProfile", PlayerProfileMan::Initialize, PlayerProfileMan::Shutdown, nullptr, nullptr},
    {"KeyBindings", InitKeybindings, nullptr, nullptr, nullptr},
    {"LevelManager", nullptr, ShutdownLevelManager, nullptr, nullptr},
    {"CampaignMan", CampaignMan::Initialize, CampaignMan::Shutdown, nullptr, nullptr},
    {"GameOptions", nullptr, GameOptions::Shutdown, nullptr, nullptr},
    {"GameSettings", nullptr, GameSettings::Shutdown, nullptr, nullptr},
    {"GameRules", StartupGameRules, ShutdownGameRules, nullptr, nullptr},
    {"EntFactory", nullptr, EntFactory::shutdown, nullptr, nullptr},
    {"SaveGameIO", GameIO::startup, GameIO::shutdown, nullptr, nullptr},
    {"ScreenShot", StartupScreenShot, nullptr, nullptr, nullptr},
    {"Start App", StartupApp, CleanupApp, nullptr, nullptr},
    {"TimerMap", TimerMap::Initialize, TimerMap::Shutdown, nullptr, nullptr},
    {"Task Manager", taskStartup, taskShutdown, nullptr, nullptr},
    {"osMainCallback", StartupOsMainCallbacks, nullptr, nullptr, nullptr},
    {"Scripting", sctInitialize, sctDenitialize, nullptr, nullptr},
    {"Renderer", LoadRenderer, gameRendererClose, nullptr, nullptr},
    {"Screen res", SetScreenResolution, nullptr, nullptr, nullptr},
    {"Open Window", OpenAndShowWindow, CloseWindow, nullptr, nullptr},
    {"Sound Engine", StartupSoundEngine, ShutdownSoundEngine, nullptr, nullptr},
    {"DebugRender", AppInitNS::DebugRenderStartup, AppInitNS::DebugRenderShutdown, nullptr, nullptr},
    {"Region", regStartup, regShutdown, nullptr, nullptr},
    {"BuildInfo", DisplayBuildInfo, nullptr, nullptr, nullptr},
    {"Lobby", AppInitNS::StartupLobby, AppInitNS::ShutdownLobby, nullptr, nullptr},
    {"Game Renderer", gameRendererStartup, gameRendererShutdown, nullptr, nullptr},
    {"LoadFont", LoadFonts, UnloadFonts, nullptr, nullptr},
    {"Cursor", cursorStartup, cursorShutdown, nullptr, nullptr},
    {"CommandIcons", StartupCommandIcons, ShutdownCommandIcons, nullptr, nullptr},
    {"TacticsIcons", StartupTacticsIcons, ShutdownTacticsIcons, nullptr, nullptr},
    {"Console Input", ConsoleInputStartup, ConsoleInputShutdown, nullptr, nullptr},
    {"Basic Tasks", StartBasicTasks, regTasksStop, nullptr, nullptr},
    {"MeshAnimation", madStartup, madShutdown, nullptr, nullptr},
    {"MadState", MadsSystem::Startup, MadsSystem::Shutdown, nullptr, nullptr},
    {"movieRecorder", movieRecorderStartup, movieRecorderShutdown, nullptr, nullptr},
    {"StatLogging", StatLogging::Initialize, StatLogging::Shutdown, nullptr, nullptr},
    {"video interface", VideoInterfaceStartup, VideoInterfaceShutdown, nullptr, nullptr},
    {"Game Renderer", GameRenderStartup, gameRenderShutdownApp, nullptr, nullptr},
    {"Subtitle", Subtitle::startSystem, Subtitle::endSystem, nullptr, nullptr},
    {"user interface", StartupUserInterfaceEntry, ShutdownUserInterfaceEntry, nullptr, nullptr},
    {"front end", StartupFrontEnd, StopFrontEnd, nullptr, nullptr},
    {"Recorder", nullptr, Recorder::shutdown, nullptr, nullptr},
    {"ChatMsg", nullptr, AppInitNS::ShutdownChat, nullptr, nullptr},
    {"Qv2Identify", Qv2Identify::Initialize, Qv2Identify::Shutdown, nullptr, nullptr},
    {"SpecialAttackStore", SpecialAttackManager::startup, SpecialAttackManager::shutdown, nullptr, nullptr},
    {"ITweak", StartupTweaks, ShutdownTweaks, nullptr, nullptr},
    {"FamilyListMrg", FamilyListMgr::startup, FamilyListMgr::shutdown, nullptr, nullptr},
    {"EntSubstitutionList", EntSubstitutionList::startup, EntSubstitutionList::shutdown, nullptr, nullptr},
    {"FX", FXStartup, FXShutdown, nullptr, nullptr},
    {"DecalRefMeshRegistry", DecalRefMeshRegistry::Startup, DecalRefMeshRegistry::Shutdown, nullptr, nullptr},
    {"strikeGroupFormationManager", StrikeGroupFormationManager::startup, StrikeGroupFormationManager::shutdown, nullptr, nullptr},
    {"flightManeuvers", FlightManeuverManager::startup, FlightManeuverManager::shutdown, nullptr, nullptr},
    {"LodFX", LodFX::Startup, LodFX::Shutdown, nullptr, nullptr},
    {"NavLight", NavLightManager::navLightStartup, NavLightManager::navLightShutdown, nullptr, nullptr},
    {"DotManager", DotManagerStartup, DotManagerShutdown, nullptr, nullptr},
    {"ParadeManager", ParadeManager::startup, ParadeManager::shutdown, nullptr, nullptr},
    {"TacticalOverlay", toStartup, toShutdown, nullptr, nullptr},
    {"dockQueue", dockQueueStartup, dockQueueShutdown, nullptr, nullptr},
    {"ApplyProfileGameOptions", ApplyProfileGameOptions, nullptr, nullptr, nullptr},
    {"CustomCodeManager", CustomCodeManager::Startup, CustomCodeManager::Shutdown, nullptr, nullptr},
    {"BadgeDownload", BadgeDownload::Startup, BadgeDownload::Shutdown, nullptr, nullptr},
    {"mem memory tracking", memtracker::GameMemoryUsage::Startup, memtracker::GameMemoryUsage::Shutdown, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof(initModuleList) / sizeof(initModuleList[0]) == 74, "73 entries and the terminator");

InitList initModule = {0, initModuleList};

}  // namespace

namespace AppInit {

const char* Startup()
{
    dbSetFullMiniDump(CmdLine::Exist("fullMiniDump"));
    SessionHooks::InstallApplication();
    // A fatal report fails the entry that made it, and a failed start-up ends the program.
    dbSetFatalEndsProgram(true);
    const char* error = initStartupSystems(&initModule, nullptr);
    dbSetFatalEndsProgram(false);
    if (error != nullptr) {
        SessionHooks::UninstallApplication();
        return error;
    }
    taskReset();
    // With Steam on, the display's info mark (the user's Steam id) comes with the rendering core.
    return nullptr;
}

const char* Shutdown()
{
    const char* error = initShutdownSystems(&initModule);
    SessionHooks::UninstallApplication();
    return error;
}

const InitListEntry* GetModuleList() { return initModuleList; }

int GetStartedCount() { return initModule.started; }

}  // namespace AppInit

void AppInitNS::ActivateApp(HWND window)
{
    ShowWindow_Win32(window, SW_RESTORE);
    if (CoreInput::i() != nullptr)
        CoreInput::i()->InputEnable(true);
    if (CmdLine::Exist("-bgNoSim"))
        taskUnpauseAll();
    if (SoundManager* sound = SoundManager::i())
        sound->SoundLostFocus(false, 0.5f);
    // The in-game interface's command reset comes with it.
}

void AppInitNS::DeactivateApp(HWND)
{
    if (CoreInput::i() != nullptr)
        CoreInput::i()->InputEnable(false);
    if (CmdLine::Exist("-bgNoSim"))
        taskPauseAll();
    if (CameraTuning::i() != nullptr)
        CameraTuning::i()->ResetPanStates();
    if (SoundManager* sound = SoundManager::i())
        sound->SoundLostFocus(true, 0);
}

void AppInitNS::App_luaTraceFunc(const char* text)
{
    // The script's text is data, never a format.
    dbTracefAux("%s", text != nullptr ? text : "");
}

void AppInitNS::App_luaPrintFunc(const char*) {}

bool gameRendererLoadFontMap(uint32_t size)
{
    LuaConfig config("");
    if (!config.LoadFile("locale:fontmap.lua")) {
        dbFatalfAux("Could not load locale:fontmap.lua");
        return false;
    }
    // The numbers of the top-level tables "FontMap<N>", in the order the walk meets them.
    std::vector<int> numbers;
    const int entries = config.CountEntry();
    LuaConfig::Iterator entry;
    for (int step = 0; step < entries && config.NextEntry(entry); ++step) {
        if (entry.type != LuaConfig::LT_Table || entry.name.compare(0, 7, "FontMap") != 0 || entry.name.size() == 7)
            continue;
        char* end = nullptr;
        const long number = std::strtol(entry.name.c_str() + 7, &end, 10);
        if (*end == '\0' && number >= INT_MIN && number <= INT_MAX)
            numbers.push_back(static_cast<int>(number));
    }
    auto* map = new FontSystem::FontNameMap;
    if (!numbers.empty()) {
        // The largest map that does not exceed the size; when all do, the last one met.
        int chosen = numbers.back();
        bool fits = false;
        for (const int number : numbers) {
            if (number <= static_cast<int>(size) && (!fits || number > chosen)) {
                chosen = number;
                fits = true;
            }
        }
        char table[32];
        std::snprintf(table, sizeof(table), "FontMap%d", chosen);
        config.PushTable(table);
        const int fonts = config.CountEntry();
        LuaConfig::Iterator font;
        for (int step = 0; step < fonts && config.NextEntry(font); ++step) {
            char file[351];
            if (config.GetString(font.name.c_str(), file, sizeof(file)))
                (*map)[font.name] = file;
        }
        config.PopTable();
    }
    FontSystem::instance()->setFontNameMap(map);
    delete g_fontNameMap;
    g_fontNameMap = map;
    return true;
}

bool AppInitNS::DebugRenderStartup()
{
    if (g_debugRender == nullptr)
        g_debugRender = new DebugRenderProxyImp;
    DebugRender::Register(g_debugRender);
    DebugRender::SetNearViewFinder(NearestSceneView);
    return true;
}

bool AppInitNS::DebugRenderShutdown()
{
    DebugRender::Unregister(g_debugRender);
    DebugRender::SetNearViewFinder(nullptr);
    delete g_debugRender;
    g_debugRender = nullptr;
    return true;
}

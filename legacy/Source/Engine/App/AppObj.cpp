#include "Source/Engine/App/AppObj.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Engine/App/AppGameOptions.h"
#include "Source/Engine/App/AppInitInput.h"
#include "Source/Engine/App/AppLastFrame.h"
#include "Source/Engine/App/AppLevelPlay.h"
#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/Decal/DecalRefMeshRegistry.h"
#include "Source/Engine/DockQueue.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameIO.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/PlayerProfile.h"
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
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/TimerMap.h"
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
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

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

// The game window, while "Open Window" is up, and whether the renderer is attached to it.
struct GameWindow {
    HINSTANCE instance = nullptr;
    bool attached = false;
    // "-saveLastFrame=FILE": where the last frame shown goes when the window closes; empty: nowhere.
    std::string lastFramePath;
} gWindow;

// stand-in: qv_engine_app_prevel
bool EntryStandIn() { return true; }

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

// The profile that local.ini names, opened with the legacy front end's profiles.
// stand-in: qv_frontend_prevel
bool OpenCurrentProfile() { return true; }

// The command table's icons: a missing or broken icon file is traced and the commands go without
// icons, as they do until an interface installs the icon hooks; the program runs on.
bool StartupCommandIcons()
{
    commandIconsStartup();
    return true;
}

// "Start App": the race table, then the current profile. A race file that does not load, or an
// entry that lacks a value, is a fatal report that ends the start-up.
bool StartupApp() { return Race::Init() && OpenCurrentProfile(); }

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

// Steam is there or not: the program runs either way, hooking the screenshots Steam is asked for
// when it is.
bool SteamStartup()
{
    if (SteamFuncs::Startup())
        SteamFuncs::HookScreenshots(true);
    return true;
}
bool SteamShutdown() { return SteamFuncs::Shutdown(); }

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

bool StartupArchiveManager()
{
    ArchiveManager::Startup();
    return true;
}

bool ShutdownArchiveManager()
{
    ArchiveManager::Shutdown();
    return true;
}

// A read-only folder under an alias when it exists; one that cannot be set up is traced.
void AddFolderAliasIfPresent(const char* alias, const char* name, const std::string& path)
{
    if (GetFileAttributesA(path.c_str()) == 0xFFFFFFFF)
        return;
    FilePathHD* source = FilePathHD::Create(path.c_str(), SM_Read);
    if (source == nullptr || !FilePath::AddAlias(alias, name, 99, source)) {
        delete source;
        dbTracefAux("Data path: the alias '%s' for '%s' could not be set up", alias, path.c_str());
    }
}

// stand-in: qv_engine_app_prevel
// The data folder ("data" holding Anchor.txt, in the working folder or one above it, or the
// option "datapath") under the alias "data", its folder "builtin" under "builtin" (the images
// every installation has, such as the default badge "builtin:badges\default.tga"; this edition
// builds none into the program), and the documents' GameRules folder under "gamerules"; the
// language archives and the other aliases come with the legacy data path.
bool SetupDataPath()
{
    char folder[350] = "";
    std::string option;
    if (CmdLine::Get("datapath", option) && !option.empty()) {
        std::snprintf(folder, sizeof folder, "%s", option.c_str());
        for (char* p = folder; *p != '\0'; ++p)
            if (*p == '/')
                *p = '\\';
        if (GetFileAttributesA(folder) == 0xFFFFFFFF) {
            dbTracefAux("Data path: the folder named by the option datapath, '%s', does not exist", folder);
            return false;
        }
    } else {
        char cwd[350];
        if (_getcwd(cwd, sizeof cwd) == nullptr)
            return false;
        std::string base = cwd;
        for (;;) {
            const std::string candidate = base + "\\data";
            _finddata_t found;
            const intptr_t search = _findfirst((candidate + "\\Anchor.txt").c_str(), &found);
            if (search != -1) {
                _findclose(search);
                std::snprintf(folder, sizeof folder, "%s", candidate.c_str());
                break;
            }
            const size_t slash = base.rfind('\\');
            if (slash == std::string::npos) {
                dbTracefAux("Data path: no folder 'data' holding 'Anchor.txt' in '%s' or above it", cwd);
                return false;
            }
            base.erase(slash);
        }
    }
    const size_t length = std::strlen(folder);
    if (length > 0 && length + 1 < sizeof folder && folder[length - 1] != '\\')
        std::strcat(folder, "\\");
    const struct {
        const char* alias;
        const char* name;
        const char* folder;
        StreamMode access;
    } aliases[] = {
        {"data", "Raw HD Data", folder, SM_Read},
        {"gamerules", "gamerules", "{kDocumentsFolderType}\\GameRules\\", SM_ReadWrite},
    };
    for (const auto& alias : aliases) {
        FilePathHD* source = FilePathHD::Create(alias.folder, alias.access);
        if (source == nullptr || !FilePath::AddAlias(alias.alias, alias.name, 99, source)) {
            delete source;
            dbTracefAux("Data path: the alias '%s' for '%s' could not be set up", alias.alias, alias.folder);
            return false;
        }
    }
    // The images every installation has, in the data folder's "builtin": a data folder without it
    // leaves the alias out, and a file asked of it is reported missing by name.
    AddFolderAliasIfPresent("builtin", "Raw HD Builtin", std::string(folder) + "builtin\\");
    // The program's read-only folder "bin" beside the data folder (the renderer's driver script);
    // without it the renderer keeps the features it detects.
    std::string bin = folder;
    bin.pop_back();
    const size_t parent = bin.rfind('\\');
    bin = parent == std::string::npos ? std::string("bin\\") : bin.substr(0, parent + 1) + "bin\\";
    AddFolderAliasIfPresent("bin", "bin", bin);
    // The language's texts and scripts beside the data (the front end's keys among them): English
    // until the settings name a language; without the folder the scripts read from it are missing.
    AddFolderAliasIfPresent("locale", "Raw HD Locale", std::string(folder) + "locale\\English\\");
    dbTracefAux("Data path: %s", folder);
    return true;
}

bool ShutdownDataPath()
{
    FilePath::RemoveAllAliases();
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
    if (windows != nullptr && gameRendererGetWindow() != nullptr) {
        closed = windows->deleteWindow(gameRendererGetWindow(), gWindow.instance);
        windows->unregisterInstance(gWindow.instance, "qv2");
    }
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
    gWindow.instance = MainInterface::i()->getInstanceHandle();
    if (!windows->registerInstance(gWindow.instance, "qv2"))
        return false;
    if (!gameRendererOpenWindow(gWindow.instance, "qv2", "Quorvane2") ||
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

// The current profile's game options as far as the graphics options and the detail switches take
// them, traced. Without a current profile the default profile's levels apply, so the program draws
// shadows where the renderer can.
// stand-in: qv_frontend_prevel
bool ApplyProfileGameOptionsEntry()
{
    if (gfxOptionsManager::instance() == nullptr)
        return true;
    const PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile();
    const ProfileFXLevels levels = profile != nullptr ? profile->GetFXLevels() : ProfileFXLevels();
    dbTracefAux("Game options: %s", AppGameOptions::Apply(levels).c_str());
    return true;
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

// One frame: the region tree's walk and its draw, which the game renderer's frame hooks bracket:
// the window cleared to the fixed colour through the renderer's frame.
void DrawPass()
{
    if (!gWindow.attached)
        return;
    gl.setClearColour(vector4(AppObj::kClearColour[0] / 255.0f, AppObj::kClearColour[1] / 255.0f,
                              AppObj::kClearColour[2] / 255.0f, 1.0f));
    regUpdate(0.0f);
    regFunctionsDraw();
}

// The application start-up list: 75 entries in the legacy program's order. Entries with only a
// start-up or only a shut-down function keep that shape.
InitListEntry gAppList[] = {
    {"Start AppSystems", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"Steam", SteamStartup, SteamShutdown, nullptr, nullptr},
    {"LogFile", SetupDebugLogfile, ShutdownDebugLogFile, nullptr, nullptr},
    {"Command line", commandLineEngineProcess, nullptr, nullptr, nullptr},
    {"App Instance", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"ArchiveManager", StartupArchiveManager, ShutdownArchiveManager, nullptr, nullptr},
    {"Data path", SetupDataPath, ShutdownDataPath, nullptr, nullptr},
    {"AppMem", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"LuaPrintFunction", SetupLuaPrintFunction, nullptr, nullptr, nullptr},
    {"Localizer", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"LocalizerData", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"RandomStream", initAllRandomStreams, shutdownAllRandomStreams, nullptr, nullptr},
    {"PlayerProfile", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"KeyBindings", EntryStandIn, nullptr, nullptr, nullptr},
    {"LevelManager", nullptr, LevelManager::Shutdown, nullptr, nullptr},
    {"CampaignMan", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"GameOptions", nullptr, EntryStandIn, nullptr, nullptr},
    {"GameSettings", nullptr, GameSettings::Shutdown, nullptr, nullptr},
    {"GameRules", StartupGameRules, ShutdownGameRules, nullptr, nullptr},
    {"EntFactory", nullptr, EntFactory::shutdown, nullptr, nullptr},
    {"SaveGameIO", GameIO::startup, GameIO::shutdown, nullptr, nullptr},
    {"ScreenShot", EntryStandIn, nullptr, nullptr, nullptr},
    {"Start App", StartupApp, EntryStandIn, nullptr, nullptr},
    {"TimerMap", TimerMap::Initialize, TimerMap::Shutdown, nullptr, nullptr},
    {"Task Manager", taskStartup, taskShutdown, nullptr, nullptr},
    {"osMainCallback", StartupOsMainCallbacks, nullptr, nullptr, nullptr},
    {"Scripting", sctInitialize, sctDenitialize, nullptr, nullptr},
    {"Renderer", StartupRenderer, ShutdownRenderer, nullptr, nullptr},
    {"Screen res", EntryStandIn, nullptr, nullptr, nullptr},
    {"Open Window", OpenAndShowWindow, CloseWindow, nullptr, nullptr},
    {"Sound Engine", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"DebugRender", StartupDebugRender, ShutdownDebugRender, nullptr, nullptr},
    {"Input", AppInitNS::InputStartup, AppInitNS::InputShutdown, nullptr, nullptr},
    {"System Input", AppInitNS::SysInStartup, nullptr, nullptr, nullptr},
    {"Region", regStartup, regShutdown, nullptr, nullptr},
    {"BuildInfo", EntryStandIn, nullptr, nullptr, nullptr},
    {"Lobby", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"Game Renderer", StartupGameRenderer, ShutdownGameRenderer, nullptr, nullptr},
    {"imageInterface", EntryStandIn, nullptr, nullptr, nullptr},
    {"LoadFont", StartupLoadFont, ShutdownLoadFont, nullptr, nullptr},
    {"Cursor", cursorStartup, cursorShutdown, nullptr, nullptr},
    {"CommandIcons", StartupCommandIcons, commandIconsShutdown, nullptr, nullptr},
    {"TacticsIcons", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"Console Input", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"Basic Tasks", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"MeshAnimation", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"MadState", MadsSystem::Startup, MadsSystem::Shutdown, nullptr, nullptr},
    {"movieRecorder", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"StatLogging", StatLogging::Startup, StatLogging::Shutdown, nullptr, nullptr},
    {"video interface", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"Game Renderer", gameRenderStartupApp, gameRenderShutdownApp, nullptr, nullptr},
    {"Subtitle", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"user interface", UI::StartupUserInterface, UI::ShutdownUserInterface, nullptr, nullptr},
    {"front end", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"Recorder", nullptr, EntryStandIn, nullptr, nullptr},
    {"ChatMsg", nullptr, EntryStandIn, nullptr, nullptr},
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
    {"TacticalOverlay", EntryStandIn, EntryStandIn, nullptr, nullptr},
    {"Ent Statics", nullptr, CloseStatics, nullptr, nullptr},
    {"dockQueue", dockQueueStartup, dockQueueShutdown, nullptr, nullptr},
    {"StaticModelReg", StaticModelRegStartup, StaticModelRegShutdown, nullptr, nullptr},
    {"ApplyProfileGameOptions", ApplyProfileGameOptionsEntry, nullptr, nullptr, nullptr},
    {"mem memory tracking", StartupMemoryTracking, ShutdownMemoryTracking, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof(gAppList) / sizeof(gAppList[0]) == 76, "75 entries and the end");

InitList gAppInit = {0, gAppList};

}  // namespace

// The platform's WinMain runs what this gives.
AppInterface* AppInterface::Factory() { return AppObj::Instance(); }

bool AppObj::Initialize()
{
    if (s_instance == nullptr)
        s_instance = new AppObj;
    return true;
}

AppObj::~AppObj()
{
    if (s_instance == this)
        s_instance = nullptr;
}

const char* AppObj::Run()
{
    const char* error = initStartupSystems(&gAppInit, nullptr);
    if (error != nullptr) {
        // The walk has shut the log down with everything else: the text goes to the standard error.
        std::fprintf(stderr, "Quorvane2: %s\n", error);
        std::fflush(stderr);
        return error;
    }
    dbTracefAux("AppObj: start-up list up: %d entries", gAppInit.started);
    // "-load=": a level played at once, without a front end; one that does not start ends the run.
    const std::string refused = AppLevelPlay::Start();
    if (!refused.empty()) {
        static std::string message;
        message = "the level did not start: " + refused;
        dbTracefAux("AppObj: %s", message.c_str());
        initShutdownSystems(&gAppInit);
        std::fprintf(stderr, "Quorvane2: %s\n", message.c_str());
        std::fflush(stderr);
        return message.c_str();
    }
    bool firstPass = true;
    while (MainInterface::i()->processMessages()) {
        if (firstPass) {
            dbTracefAux("AppObj: main loop running");
            firstPass = false;
        }
        if (MainInterface::i()->shouldCloseApp())
            SysUtilInterface::i()->shutdownMessagePost(0);
        AppLevelPlay::Frame();
        DrawPass();
        // Nothing else runs yet: a pass a few milliseconds apart keeps an idle program off the
        // processor.
        SDL_Delay(5);
    }
    dbTracefAux("AppObj: main loop ended; shutting the application down");
    AppLevelPlay::Stop();
    initShutdownSystems(&gAppInit);
    return nullptr;
}

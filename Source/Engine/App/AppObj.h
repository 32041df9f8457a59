// The application: one object, created before the program's entry runs, that owns the
// application-wide state (configuration files, key bindings, the application Lua state, the render
// statistics monitor, the result of the last game) and runs the main loop.
//
// Run brings the application start-up list up, then loops: window messages, the close check, the
// task dispatch, the pending state change and the application Lua rules, Steam callbacks and
// screenshots. The application is in one of three states (none, front end, in game) and changes
// state only between passes, on requests that any part of the program may make during a pass; the
// last request made before the next pass's update wins. A restart request shuts the list down and
// brings it up again inside the same Run.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Platform/PlatInterfaces.h"

class ConfigFile;
class KeyBindingList;
class Lobby;
class LuaConfig;
class StatMonitor;
struct GameResult;

// Set by the Steam screenshot request; the next pass takes a Steam-only screenshot.
extern bool s_bTakeSteamScreenshot;
// Whether the main menu's multiplayer button has been enabled (on the first pass).
extern bool gEnabledMultiplayerButton;

class AppObj : public AppInterface {
public:
#include "Source/Engine/App/AppObj_kinds.h"
    enum LoadedCampaign : int32_t { Campaign_None = 0, Campaign_QV1 = 1, Campaign_QV2 = 2, Campaign_Other = 3 };

    struct BuildInfo {
        const char* buildName = "Quorvane2";
        char dataPath[352] = "";
    };

    // Creates the object and stores it as the singleton (a static initialiser calls it).
    static bool Initialize();
    static AppObj* Instance() { return s_instance; }

    ~AppObj() override;

    // Null after a normal quit, else the text of a failed application start-up or of the
    // failure the program quit on (QuitWithFailure); valid until the next Run.
    const char* Run() override;
    // One pass's pending transition, then the application Lua rules unless tasks are paused.
    void Update();
    void DoTransition();
    void Transition_AppStart();
    void Transition_StartGame();
    // The loading screen of the game the settings describe: the picture named after its level file
    // and, for a campaign mission, the mission's two loading titles (each only when it has one).
    static void ShowGameLoadingScreen();
    void Transition_LoadGame();
    // Request 5: the game ended, the front end started from the game.
    void Transition_ExitToFrontEnd();

    // Replaces any request not yet carried out.
    void Request(RequestType type);
    // A load request: only when the saved game exists.
    void Request(RequestType type, const std::string& path);
    // Posts the quit message; the loop ends at the next message pump.
    void Quit();
    // Quits as a failure: `why` (naming the file) is logged and written to standard error in one
    // line, and Run returns it, so that the program's exit status is 1 (the first, when there are several).
    void QuitWithFailure(const std::string& why);

    // The bodies of the start-up entries "Start AppSystems" and "Start App".
    bool SetupSystems();
    bool CleanupSystems();
    bool Setup();
    bool Cleanup();

    // Sets up a game from the command line and requests its start; true when it did. "load=<level>"
    // (".level" and what follows cut off) starts that level of the level lists: slot 0 the local
    // human, the other slots computer players, races from the level. A level that is not listed or
    // whose file is missing or broken is reported (naming the file) and starts nothing.
    // "loadScenario" starts a game setup's scenario; "startingLevel" (with "setCampaign" and
    // "difficulty") a campaign's mission through ChooseCampaignMission and the campaign's resume.
    // There is no menu behind a game asked for this way: when it does not start, or the saved game
    // its campaign resumes from does not load, the program quits as a failure naming the file.
    bool StartGameUsingCmdLineOptions();
    // Every road into a campaign mission (the command line, the scripted front end) takes it this
    // way: fresh game settings under the default rules with the human player in slot 0, `campaign`
    // opened (its own rules replace the default ones), its mission chosen by the level name `level`
    // when one is given, else by its index from 1 (`index`; out of the table the campaign starts at
    // its first mission). False when the campaign is not in the campaign list, does not open or has
    // no mission of that level, with `why` saying so.
    static bool ChooseCampaignMission(const std::string& campaign, const char* level, int index, std::string& why);
    // With no current profile: the first profile becomes current, "CmdLineFE" made when none exists.
    void MakeSureProfileExists();

    BuildInfo& GetBuildInfo();
    LuaConfig& GetGlobalLuaState();
    GameResult& GetGameResult();
    Lobby* GetLobby();
    StatMonitor& GetStatMonRender();
    const std::string& GetLocale() const;
    void SetLocale(const char* locale);
    KeyBindingList& GetKeyBindingList();
    KeyBindingList& GetDefaultKeyBindingList();
    void SetLoadedCampaign(LoadedCampaign campaign);
    LoadedCampaign GetLoadedCampaign() const;
    // Empties the current key bindings and copies the defaults into them.
    void RestoreDefaultKeyBindings();
    ConfigFile& GetLocalConfig();

    int32_t GetState() const;
    RequestType GetPendingRequest() const;

    // The interface elements' key-binder: the format applied to the text of the keys of binding
    // `id` (a blank when it has none).
    static void KeyBinderCallBack(uint32_t id, const wchar_t* format, wchar_t* out, uint32_t size);

    // The Steam client's callbacks.
    void OnScreenshotRequested();
    void OnLobbyJoinRequested(uint64_t lobby);
    void OnLobbyDataUpdated(uint64_t lobby);
    // After an invitation was accepted: the lobby's mods become the option "mod" and the program
    // starts afresh to join it.
    void LobbyDataReturned(uint64_t lobby);

    // How the program restarts itself: execv, replaceable by tests. Returns only on failure.
    typedef int (*ExecFunction)(const char* path, char* const* args);
    static ExecFunction s_exec;

private:
    AppObj();

    struct Data;
    Data& D() const;

    static AppObj* s_instance;
    mutable Data* m_data = nullptr;
};

// The legacy program's application object: one instance for the whole run, made by the one static
// initialiser of its source file before the process entry runs. It owns the program's
// configuration files, its Lua state, the two key-binding lists and the pending request.
//
// Run walks the application start-up list (75 entries), runs the main loop until the program is
// asked to quit, and takes the list down in reverse; a restart request ends the loop, takes the
// list down and walks it again inside the same Run. The application is in one of three states
// (none, front end, in game) and changes state only between passes, on requests that any part of
// the program may make during a pass: the last request made before the next pass wins.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Platform/PlatInterfaces.h"

class ConfigFile;
struct GameResult;
class KeyBindingList;
class Lobby;
class LuaConfig;
class StatMonitor;
struct InitList;

class AppObj : public AppInterface {
public:
#include "Source/Engine/App/AppObj_kinds.h"

    struct BuildInfo {
        const char* buildName = "Quorvane2Prevel";
        const char* builderName = "corvaskbuilder";
        char dataPath[352] = "";
    };

    // What a game is to the application: started, ended and asked after through these. By default
    // the game object's (GameObj::StartGame with the program's side of it, AppLevelPlay.h); a test
    // may install games of its own.
    struct GameHooks {
        // Empty when the game started, else why not (naming the level or its file).
        std::string (*start)();
        void (*exit)();
        bool (*running)();
    };
    static GameHooks& gameHooks();
    // What the game object asks of the application: the record its result goes into, the
    // transition that leaves a game, whether a scripted front end runs. Answered while the
    // start-up list is up.
    static void InstallGameObjAnswers();
    static void UninstallGameObjAnswers();
    // What the campaign asks of the front end: its animatics on the movie screens and the game's
    // dictionaries reloaded after a restore. Answered while the front end is up.
    static void InstallCampaignAnswers();
    static void UninstallCampaignAnswers();

    // Creates the object and stores it as the singleton (the static initialiser calls it).
    static bool Initialize();
    static AppObj* Instance() { return s_instance; }

    ~AppObj() override;

    // Null, or the text of the last failed start-up ("Error starting up <entry>. ").
    const char* Run() override;
    // One pass's pending transition, when there is one.
    void Update();
    void DoTransition();
    void Transition_AppStart();
    // Request 2: the front end shut down (or the running game ended, its rubric kept), the
    // campaign's level prepared, the loading screen shown with the level's picture (and a campaign
    // mission's title and description), then the game object's start; a start that fails hides
    // the loading screen and brings the front end back (code 1).
    void Transition_StartGame();
    void Transition_LoadGame();
    // Request 5: the game ended, the front end started from the game.
    void Transition_ExitToFrontEnd();

    // Replaces any request not yet carried out.
    void Request(RequestType type);
    // A load request: only when the saved game exists.
    void Request(RequestType type, const std::string& path);
    // Posts the quit message; the loop ends at the next message pump.
    void Quit();
    // The last game's outcome (its result code, its rules' format, a text to show).
    GameResult& GetGameResult();
    // No result: a game is about to start.
    void ClearGameResult();

    // The bodies of the start-up entries "Start AppSystems" and "Start App".
    bool SetupSystems();
    bool CleanupSystems();
    bool Setup();
    bool Cleanup();

    // Sets up the game the command line asks for and requests its start; true when it did.
    // "load=<level>" (which wins over "startingLevel") starts that level; a name that names no
    // level file is traced by name and starts nothing, so the front end comes up.
    // "startingLevel=<mission>" resumes the campaign "evorant" (or the option "campaign") at that
    // mission: the default rules and level, the local human "NoName", rubric 1, then the campaign
    // asks for its game.
    bool StartGameUsingCmdLineOptions();
    // With no current profile: the profile "CmdLineFE" made when there is none, then the first
    // profile made current (so that "player:" names a folder).
    void MakeSureProfileExists();

    BuildInfo& GetBuildInfo();
    LuaConfig& GetGlobalLuaState();
    ConfigFile& GetLocalConfig();
    StatMonitor& GetStatMonRender();
    // The application's lobby, owned by the record (ApplicationLobby gives it to the game).
    Lobby* GetLobby();
    const std::string& GetLocale() const;
    void SetLocale(const char* locale);
    KeyBindingList& GetKeyBindingList();
    KeyBindingList& GetDefaultKeyBindingList();
    // Empties the key bindings in use and copies the defaults into them.
    void RestoreDefaultKeyBindings();

    int32_t GetState() const;
    RequestType GetPendingRequest() const;

    // The interface elements' key-binder: `text` with its first "%s" (or "%ls") replaced by the
    // keys of binding `id` (a blank when it has none). The text is data: it is never a format.
    static void KeyBinderCallBack(unsigned int id, const wchar_t* text, wchar_t* out, unsigned int size);

    // The list Run walks: the application's own, unless a test hands it another (null: the own).
    static void UseList(InitList* list);
    // The program's own start-up list (75 rows, then the end), whichever list Run walks.
    static const InitList& StartupList();

    // The colour every pass clears the window to (red, green, blue, each 0 to 255).
    static constexpr unsigned char kClearColour[3] = {51, 102, 153};

private:
    AppObj();

    struct Data;
    Data& D() const;

    static AppObj* s_instance;
    mutable Data* m_data = nullptr;
};

namespace AppInit {

// Walks the list (no progress callback): null, or "Error starting up <entry>. " with the started
// entries shut down again in reverse. When everything is up, the task timers start afresh.
const char* Startup();
// The shut-down walk, in reverse.
const char* Shutdown();
int GetStartedCount();

}  // namespace AppInit

namespace AppInitNS {

// "KeyBindings": the default list read from "locale:scripts/keybindings.lua" (table "keys"), the
// keys this keyboard lacks moved to keys it has, then copied into the list in use. True.
bool InitKeybindings();
// The reassignments InitKeybindings makes, in order: a from-combination of one or two keys, a
// to-combination of none (the binding loses its key), one or two keys. Windows key codes.
struct KeyReassignment {
    int from[2];
    uint32_t fromCount;
    int to[3];
    uint32_t toCount;
};
extern const KeyReassignment kKeyReassignments[10];

// "Sound Engine": the speech archive ("<locale>SpeechQV2Prevel.big" with the option "prevel", else
// "<locale>Speech.big"; the locale English until one is set) and the music archive
// ("MusicQV2Prevel.big" or "Music.big"), then the sound manager on the driver folder: the working
// folder, with a backslash and QV2_Drivers appended when that is set. Its result.
bool StartupSoundManager();
bool ShutdownSoundManager();

}  // namespace AppInitNS

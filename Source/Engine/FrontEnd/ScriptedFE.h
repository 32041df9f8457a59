// The scripted front end: with the option "Init=<script>", a Lua script chooses, sets up and
// starts games one after another instead of the menus (automated runs). The script defines
// SCRIPT_Before (true: play another game), SCRIPT_Connect, SCRIPT_GameStart and SCRIPT_After
// (true: go on) and sets games up through 19 native functions. Any failure quits the application.
// Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/ScriptedFEScenarios.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class LuaConfig;

// A front end: entered with a start-up code, left for a game.
class FrontEndInterface {
public:
    virtual ~FrontEndInterface() = default;
    virtual void StartFrontEnd(FrontEnd::FEStartupCode code) = 0;
    virtual void ShutdownFrontEnd() = 0;
};

class ScriptedFE : public FrontEndInterface {
public:
    // Where the script is: 0 choosing a game, 1 connecting, 2 a game started or loaded, 3 after a
    // game.
    enum ScriptState : int32_t { SS_Before = 0, SS_Connect = 1, SS_GameStarted = 2, SS_After = 3 };

    static void startup(const char* script);
    static void shutdown();
    static ScriptedFE* i() { return s_instance; }
    static bool isActive() { return s_instance != nullptr; }

    explicit ScriptedFE(const char* file);
    ~ScriptedFE() override;

    void StartFrontEnd(FrontEnd::FEStartupCode code) override;
    void ShutdownFrontEnd() override;

    int32_t GetScriptState() const { return m_scriptState; }
    const std::string& GetScriptPath() const { return m_scriptPath; }
    // The script's own state.
    LuaConfig& GetLua() const { return *m_lua; }

    // ---- the native functions of the script ----
    int GetMPScenarioCount();
    const char* GetMPScenarioName(int index);
    void SetSkirmishLevel(const char* name);
    void SetSkirmishLoad(const char* file);
    void SetCampaignLevel(const char* campaign, const char* level);
    void SetCampaignLevelIndex(const char* campaign, int index);
    void SetCampaignLoad(const char* file);
    void SetRecordedGame(const char* file);
    int GetPlayerLocalIndex();
    int GetPlayerCount();
    void SetPlayerToHuman(int slot);
    void SetPlayerToAI(int slot);
    void SetPlayerTeam(int slot, int team);
    void SetPlayerColour(int slot, int colour);
    void SetPlayerName(int slot, const char* name);
    void SetPlayerRaceID(int slot, int race);
    void SetPlayerReady(int slot);
    void SetGameType(const char* rules);
    void SetGameOption(const char* option, const char* value);

private:
    bool Initialize();
    bool InitLua();
    // Binds the 19 natives in the script's state (InitLua).
    void BindNatives();
    // The whole script file into `buffer`; false when it does not open.
    bool ReadScript(std::vector<char>& buffer) const;
    // Refills the multiplayer scenario list from the level manager (an edition whose script lists
    // levels of its own keeps that list; the other lists the level manager's directly).
    bool InitScenarios();
    void OnBefore();
    void OnConnect();
    void GameStart();
    void OnAfter();
    // Calls a script function that answers true or false; false when the call fails.
    bool CallBool(const char* name, bool& answer);
    // Loads a saved game as the script's game (SetSkirmishLoad, SetCampaignLoad).
    void LoadSavedGame(const char* file);
    // Sets up the campaign mission of SetCampaignLevel (by level name) or SetCampaignLevelIndex
    // (`level` null: by index).
    void ChooseCampaignMission(const char* campaign, const char* level, int index);
    void Quit();

    static ScriptedFE* s_instance;

    int32_t m_scriptState = SS_Before;
    std::string m_scriptPath;
    bool m_initialised = false;
    // The script's choice of this game failed and the run ends: no game is connected or started.
    bool m_choiceFailed = false;
    std::unique_ptr<LuaConfig> m_lua;
    std::vector<LuaBinding::Obj> m_bindings;
    // The multiplayer levels the script chooses from, by name and level id, where the edition
    // keeps them.
    ScriptedFEScenarios m_scenarios;
    // The last level name handed to the script (valid until the next call).
    std::string m_scenarioName;
};

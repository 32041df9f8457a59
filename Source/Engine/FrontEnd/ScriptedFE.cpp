/*
 * Plays games one after another as a Lua script directs. StartFrontEnd sets the script up on its
 * first call, then enters the round at OnBefore or, after a game, at OnAfter; a round runs from
 * OnBefore through OnConnect to GameStart. The natives run inside those script calls and report
 * back through m_scriptState and m_choiceFailed, which OnBefore reads once the script has
 * returned.
 */
#include "Source/Engine/FrontEnd/ScriptedFE.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/DiskFileStream.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

ScriptedFE* ScriptedFE::s_instance = nullptr;

void ScriptedFE::startup(const char* script)
{
    // The application's start asks again for the same option; the running script keeps its
    // state.
    if (s_instance != nullptr)
        return;
    // Only the path is kept and an empty Lua state made here; the script is read and run at the
    // first StartFrontEnd.
    s_instance = new ScriptedFE(script);
}

// Clearing the pointer makes isActive answer false and lets a later startup create a new front
// end; a call with none running does nothing.
void ScriptedFE::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
}

// The script is looked for from the parent of the working directory: "auto\run.lua" becomes
// "..\auto\run.lua".
ScriptedFE::ScriptedFE(const char* file)
    : m_scriptPath(std::string("..\\") + (file != nullptr ? file : "")), m_lua(std::make_unique<LuaConfig>("ScriptedFE"))
{
}

ScriptedFE::~ScriptedFE()
{
    // The bindings leave their state before it goes.
    m_bindings.clear();
    m_lua.reset();
}

// Only passes the request on, and does nothing without an application object, so callers return
// right after it instead of counting on it to stop them.
void ScriptedFE::Quit()
{
    if (AppObj* app = AppObj::Instance())
        app->Quit();
}

void ScriptedFE::StartFrontEnd(FrontEnd::FEStartupCode code)
{
    dbTracefAux("GAME -- Beginning FE");
    if (!m_initialised) {
        // Set before the attempt, so the set-up runs at most once for each object, even when it
        // fails.
        m_initialised = true;
        if (!Initialize()) {
            dbTracefAux("FE -- (script error) failed to initialize");
            Quit();
            return;
        }
    }
    // Code 0 begins a round and 1 picks up after a game; 2 and 3 end the run, and other codes
    // leave everything as it is.
    switch (static_cast<int32_t>(code)) {
    case 0: OnBefore(); break;
    case 1: OnAfter(); break;
    case 2:
    case 3: Quit(); break;
    default: break;
    }
}

void ScriptedFE::ShutdownFrontEnd() { dbTracefAux("GAME -- Ending FE"); }

// `answer` is written only when the call succeeded, so the caller's starting value survives a
// failure.
bool ScriptedFE::CallBool(const char* name, bool& answer)
{
    LuaBinding::Call<bool> call;
    if (!call.Execute(m_lua.get(), name))
        return false;
    answer = call.GetValue();
    return true;
}

void ScriptedFE::OnBefore()
{
    // Both are reset before the script is called, because natives called from SCRIPT_Before set
    // them; a reset after the call would wipe out a loaded game or a failed choice.
    m_scriptState = SS_Before;
    m_choiceFailed = false;
    bool again = false;
    if (!CallBool("SCRIPT_Before", again)) {
        dbTracefAux("FE -- (script error) 'SCRIPT_Before' failure (%s)", m_scriptPath.c_str());
        Quit();
        return;
    }
    // A failed campaign choice ends the run even when the script answered true.
    if (!again || m_choiceFailed) {
        Quit();
        return;
    }
    if (!PlayerProfileMan::Instance()->ProfileIsValid()) {
        dbTracefAux("FE -- (script error) started with no valid player profile");
        Quit();
        return;
    }
    // SCRIPT_Before went for a saved game through LoadSavedGame, which sets this state, so
    // connecting and starting a new one is skipped. The script must still answer true after a
    // load, or the test above has already quit.
    if (m_scriptState == SS_GameStarted)
        return;
    OnConnect();
}

void ScriptedFE::OnConnect()
{
    m_scriptState = SS_Connect;
    LuaBinding::Call<void> call;
    // SCRIPT_Connect gives no answer, so only a call that fails keeps GameStart from running.
    if (!call.Execute(m_lua.get(), "SCRIPT_Connect")) {
        dbTracefAux("FE -- (script error) 'SCRIPT_Connect' failure (%s)", m_scriptPath.c_str());
        Quit();
        return;
    }
    GameStart();
}

void ScriptedFE::OnAfter()
{
    m_scriptState = SS_After;
    bool again = false;
    if (!CallBool("SCRIPT_After", again)) {
        dbTracefAux("FE -- (script error) 'SCRIPT_After' failure (%s)", m_scriptPath.c_str());
        Quit();
        return;
    }
    // The next round begins within this same call. OnBefore does not lead back here: the end of
    // that next game has to arrive as a new StartFrontEnd with code 1.
    if (again)
        OnBefore();
    else
        Quit();
}

// The script's natives, bound under their names in this order; the bindings are kept.
void ScriptedFE::BindNatives()
{
    LuaConfig* L = m_lua.get();
    using LuaBinding::Bind;
    // Each entry ties a Lua name to a method of this object, so the bindings must not outlive it.
    // InitLua calls this before it runs the script, so even the script's top-level code can use
    // the natives.
    m_bindings = {
        Bind(L, "GetMPScenarioCount", "GetMPScenarioCount()", this, &ScriptedFE::GetMPScenarioCount),
        Bind(L, "GetMPScenarioName", "GetMPScenarioName(index)", this, &ScriptedFE::GetMPScenarioName),
        Bind(L, "SetSkirmishLevel", "SetSkirmishLevel(name)", this, &ScriptedFE::SetSkirmishLevel),
        Bind(L, "SetSkirmishLoad", "SetSkirmishLoad(file)", this, &ScriptedFE::SetSkirmishLoad),
        Bind(L, "SetCampaignLevel", "SetCampaignLevel(campaign, level)", this, &ScriptedFE::SetCampaignLevel),
        Bind(L, "SetCampaignLevelIndex", "SetCampaignLevelIndex(campaign, index)", this,
             &ScriptedFE::SetCampaignLevelIndex),
        Bind(L, "SetCampaignLoad", "SetCampaignLoad(file)", this, &ScriptedFE::SetCampaignLoad),
        Bind(L, "SetRecordedGame", "SetRecordedGame(file)", this, &ScriptedFE::SetRecordedGame),
        Bind(L, "GetPlayerLocalIndex", "GetPlayerLocalIndex()", this, &ScriptedFE::GetPlayerLocalIndex),
        Bind(L, "GetPlayerCount", "GetPlayerCount()", this, &ScriptedFE::GetPlayerCount),
        Bind(L, "SetPlayerToHuman", "SetPlayerToHuman(slot)", this, &ScriptedFE::SetPlayerToHuman),
        Bind(L, "SetPlayerToAI", "SetPlayerToAI(slot)", this, &ScriptedFE::SetPlayerToAI),
        Bind(L, "SetPlayerTeam", "SetPlayerTeam(slot, team)", this, &ScriptedFE::SetPlayerTeam),
        Bind(L, "SetPlayerColour", "SetPlayerColour(slot, colour)", this, &ScriptedFE::SetPlayerColour),
        Bind(L, "SetPlayerName", "SetPlayerName(slot, name)", this, &ScriptedFE::SetPlayerName),
        Bind(L, "SetPlayerRaceID", "SetPlayerRaceID(slot, race)", this, &ScriptedFE::SetPlayerRaceID),
        Bind(L, "SetPlayerReady", "SetPlayerReady(slot)", this, &ScriptedFE::SetPlayerReady),
        Bind(L, "SetGameType", "SetGameType(rules)", this, &ScriptedFE::SetGameType),
        Bind(L, "SetGameOption", "SetGameOption(option, value)", this, &ScriptedFE::SetGameOption),
    };
}

// ---- the natives both editions' scripts share ----

void ScriptedFE::SetSkirmishLoad(const char* file)
{
    // Unlike SetCampaignLoad, which goes straight to the load, this puts the default level in
    // place first.
    SpaghettiFrontEnd::SetDefaultLevel();
    LoadSavedGame(file);
}

void ScriptedFE::SetCampaignLevel(const char* campaign, const char* level)
{
    // A null level means "choose by index" to ChooseCampaignMission, so a missing name is passed
    // as an empty one; otherwise it would quietly select index 0.
    ChooseCampaignMission(campaign, level != nullptr ? level : "", 0);
}

void ScriptedFE::SetCampaignLevelIndex(const char* campaign, int index)
{
    ChooseCampaignMission(campaign, nullptr, index);
}

int ScriptedFE::GetPlayerLocalIndex()
{
    // Without settings the answer is 0, which a script cannot tell from a real local index 0.
    GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->GetLocalPlayerIndex() : 0;
}

int ScriptedFE::GetPlayerCount()
{
    GameSettings* settings = GameSettings::Instance();
    // This is the same limit that SettingsWithSlot tests: with 4 here, the slot natives accept 0
    // to 3 and ignore other slots.
    return settings != nullptr ? static_cast<int>(settings->getMaxPlayers()) : 0;
}

void ScriptedFE::SetGameOption(const char* option, const char* value)
{
    if (GameSettings* settings = GameSettings::Instance())
        settings->setSetting(option, value);
}

void ScriptedFE::SetPlayerColour(int, int) {}

void ScriptedFE::SetPlayerReady(int) {}

// Byte mode: the script's bytes as they are on disk, read in blocks of 1024.
bool ScriptedFE::ReadScript(std::vector<char>& buffer) const
{
    std::unique_ptr<DiskFileStream> file(DiskFileStream::TryOpen(m_scriptPath.c_str(), SM_Read));
    if (!file)
        return false;
    char piece[1024];
    uint32_t read = 0;
    // Each block is appended at the size actually read: 2500 bytes come as 1024, 1024 and 452, and
    // the next read of 0 ends the loop. An empty file still counts as read.
    while ((read = file->Read(piece, sizeof(piece))) > 0)
        buffer.insert(buffer.end(), piece, piece + read);
    return true;
}

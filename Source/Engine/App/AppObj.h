// The application object: created before the program's entry runs, it runs the application
// start-up list and the main loop. So far it holds the loop, the pending request, the state, the
// lobby, the result of the last game and the application Lua state; with no front end yet, the
// application ends once it has started.
#pragma once

#include <cstdint>
#include <memory>

#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Platform/PlatInterfaces.h"

class Lobby;
class LuaConfig;

class AppObj : public AppInterface {
public:
    enum RequestType : int32_t {
        Request_None = 0,
        Request_AppStart = 1,
        Request_StartGame = 2,
        Request_LoadGame = 4,
        Request_ExitToFrontEnd = 5,
        Request_Restart = 6,
    };

    static bool Initialize();
    static AppObj* Instance() { return s_instance; }

    const char* Run() override;
    void Update();
    void DoTransition();
    void Transition_AppStart();
    void Request(RequestType type) { m_request = type; }
    void Quit();

    int32_t GetState() const { return m_state; }
    GameResult& GetGameResult() { return m_gameResult; }
    // The lobby, or null.
    Lobby* GetLobby() const { return m_lobby.get(); }
    // The application's Lua state (made on first use).
    LuaConfig* GetGlobalLuaState();

private:
    AppObj();
    ~AppObj() override;

    static AppObj* s_instance;
    RequestType m_request = Request_AppStart;
    int32_t m_state = 0;
    bool m_restart = false;
    GameResult m_gameResult;
    std::unique_ptr<Lobby> m_lobby;
    std::unique_ptr<LuaConfig> m_globalLuaState;
};

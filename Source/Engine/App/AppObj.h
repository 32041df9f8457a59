// The application object: created before the program's entry runs, it runs the application
// start-up list and the main loop. So far it holds the loop, the pending request and the state;
// with no front end yet, the application ends once it has started.
#pragma once

#include <cstdint>

#include "Source/Platform/PlatInterfaces.h"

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

private:
    AppObj() = default;

    static AppObj* s_instance;
    RequestType m_request = Request_AppStart;
    int32_t m_state = 0;
    bool m_restart = false;
};

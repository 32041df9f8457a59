// A test's listener of the game events: registered while it lives, with the event system started
// for that time when none runs (and shut down again by it). A suite derives and says in OnEvent
// what it keeps of each event.
#pragma once

#include "Source/Engine/GameEventSys.h"

namespace SimKit {

class GameEventListener : public GameEventSys::Listener {
public:
    GameEventListener()
    {
        if (GameEventSys::Instance() == nullptr) {
            GameEventSys::Initialize();
            m_owns = true;
        }
        GameEventSys::Instance()->RegisterClient(this);
    }
    ~GameEventListener() override
    {
        GameEventSys::Instance()->UnregisterClient(this);
        if (m_owns)
            GameEventSys::Shutdown();
    }
    GameEventListener(const GameEventListener&) = delete;
    GameEventListener& operator=(const GameEventListener&) = delete;

private:
    bool m_owns = false;
};

}  // namespace SimKit

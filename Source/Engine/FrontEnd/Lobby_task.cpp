// The lobby's task: started and stopped with the start-up list's "Lobby" entry, it pumps the
// lobby every 0.05 s outside the simulation.
#include "Source/Engine/FrontEnd/Lobby.h"

int LobbyTask::taskFunction(float)
{
    if (lobby != nullptr) {
        if (LobbyNetwork* network = lobby->GetNetwork())
            network->Think();
        lobby->Update();
    }
    return 0;
}

void Lobby::Initialize()
{
    m_task.lobby = this;
    m_task.startTask("Lobby", 0.05f, TaskNonDeterministic);
}

void Lobby::Shutdown()
{
    m_task.lobby = nullptr;
    m_task.stopTask();
}

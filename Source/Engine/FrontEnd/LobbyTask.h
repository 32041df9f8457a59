// The lobby's task, which both editions' lobbies start and stop (Lobby_task.cpp).
#pragma once

#include "Source/Engine/Task.h"

class Lobby;

// Pumps the lobby every 0.05 s while started: the back-end's Think, then Update.
class LobbyTask : public Task {
public:
    int taskFunction(float deltaTime) override;
    Lobby* lobby = nullptr;
};

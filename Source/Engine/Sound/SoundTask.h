// The sound manager's once-per-frame task ("SoundTask"): updates the manager with the frame time,
// telling it whether the front end (no game) is showing.
#pragma once

#include "Source/Engine/Task.h"

class SoundTask : public Task {
public:
    // `gameRunning` answers whether a game runs (the session's game object, above this floor).
    explicit SoundTask(bool (*gameRunning)()) : m_gameRunning(gameRunning) {}
    int taskFunction(float frameTime) override;

private:
    bool (*m_gameRunning)();
};

extern SoundTask* soundTask;
bool soundTaskStartup(bool (*gameRunning)());
bool soundTaskShutdown();

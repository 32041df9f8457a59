/*
 * Creates and deletes the one sound task, whose function updates the sound manager each time it
 * runs; a missing callback counts as no game running.
 */
#include "Source/Engine/Sound/SoundTask.h"

#include "Source/SoundManager/SoundManager.h"

SoundTask* soundTask = nullptr;

int SoundTask::taskFunction(float frameTime)
{
    if (SoundManager* manager = SoundManager::i())
        manager->Update(frameTime, m_gameRunning == nullptr || !m_gameRunning());
    return 0;
}

bool soundTaskStartup(bool (*gameRunning)())
{
    delete soundTask;
    soundTask = new SoundTask(gameRunning);
    return true;
}

bool soundTaskShutdown()
{
    delete soundTask;
    soundTask = nullptr;
    return true;
}

// The front end's helpers that its flow and its shared operations both use: the screen manager
// while it is up, a screen added on top by name, the front-end music.
#pragma once

#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace {

inline UI::NewUIScreenManager* Screens()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    return screens != nullptr && screens->IsCreated() ? screens : nullptr;
}

inline void Add(const char* name)
{
    if (UI::NewUIScreenManager* screens = Screens())
        screens->ActivateScreen(name, UI::ST_Add);
}

inline void StartFrontEndMusic()
{
    if (SoundManager* sound = SoundManager::i())
        sound->MusicStartFE();
}

}  // namespace

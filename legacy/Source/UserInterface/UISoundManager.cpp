// Least form (the legacy sound, chatter and movies replace this least manager).
#include "Source/UserInterface/UISoundManager.h"

namespace UI {

void (*UISoundManager::ms_playObserver)(const char* name) = nullptr;

UISoundManager* UISoundManager::Instance()
{
    static UISoundManager manager;
    return &manager;
}

void UISoundManager::Startup() { Instance()->SetVolume(1.0f); }

void UISoundManager::Shutdown() { Instance()->SetVolume(1.0f); }

bool UISoundManager::PlaySoundA(const char* name)
{
    if (name != nullptr && name[0] != '\0' && ms_playObserver != nullptr)
        ms_playObserver(name);
    return false;
}

}  // namespace UI

#include "Source/UserInterface/NewUIScreenManager.h"

#include "Source/Engine/StandIn.h"

namespace UI {

NewUIScreenManager* NewUIScreenManager::i()
{
    static NewUIScreenManager manager;
    return &manager;
}

void NewUIScreenManager::UnloadAllScreens()
{
    StandIn::record("NewUIScreenManager::UnloadAllScreens");
    m_loaded.clear();
}

void NewUIScreenManager::Flush() { StandIn::record("NewUIScreenManager::Flush"); }

void NewUIScreenManager::LoadScreenMap(const ScreenMap& screens)
{
    StandIn::record("NewUIScreenManager::LoadScreenMap", static_cast<uint32_t>(screens.size()));
    m_loaded = screens;
}

void NewUIScreenManager::ActivateScreenMap(const ScreenMap& screens)
{
    StandIn::record("NewUIScreenManager::ActivateScreenMap", static_cast<uint32_t>(screens.size()));
}

}  // namespace UI

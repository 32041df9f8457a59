#include "Source/UserInterface/NewUIScreenManager.h"

#include <algorithm>

#include "Source/Engine/StandIn.h"

namespace UI {

std::wstring NewUIScreen::GetLabelText(const char* label) const
{
    auto it = m_labels.find(label);
    return it != m_labels.end() ? it->second : std::wstring();
}

NewUIScreenManager* NewUIScreenManager::i()
{
    static NewUIScreenManager manager;
    return &manager;
}

// stand-in: qv_uitoolkit
void NewUIScreenManager::UpdateFunction(float) { StandIn::record("NewUIScreenManager::UpdateFunction"); }

// stand-in: qv_uitoolkit
void NewUIScreenManager::DrawFunction() { StandIn::record("NewUIScreenManager::DrawFunction"); }

// stand-in: qv_uitoolkit
void NewUIScreenManager::UnloadAllScreens()
{
    StandIn::record("NewUIScreenManager::UnloadAllScreens");
    m_loaded.clear();
}

// stand-in: qv_uitoolkit
void NewUIScreenManager::Flush() { StandIn::record("NewUIScreenManager::Flush"); }

// stand-in: qv_uitoolkit
void NewUIScreenManager::LoadScreenMap(const ScreenMap& screens)
{
    StandIn::record("NewUIScreenManager::LoadScreenMap", static_cast<uint32_t>(screens.size()));
    m_loaded = screens;
}

// stand-in: qv_uitoolkit
void NewUIScreenManager::ActivateScreenMap(const ScreenMap& screens)
{
    StandIn::record("NewUIScreenManager::ActivateScreenMap", static_cast<uint32_t>(screens.size()));
}

// stand-in: qv_uitoolkit
void NewUIScreenManager::UnloadScreenMap(const ScreenMap& screens)
{
    StandIn::record("NewUIScreenManager::UnloadScreenMap", static_cast<uint32_t>(screens.size()));
}

NewUIScreen* NewUIScreenManager::FindScreen(const char* name, bool)
{
    for (NewUIScreen* screen : m_screens) {
        if (screen->GetName() == name)
            return screen;
    }
    return nullptr;
}

void NewUIScreenManager::AddScreen(NewUIScreen* screen) { m_screens.push_back(screen); }

void NewUIScreenManager::RemoveScreen(NewUIScreen* screen)
{
    m_screens.erase(std::remove(m_screens.begin(), m_screens.end(), screen), m_screens.end());
}

}  // namespace UI

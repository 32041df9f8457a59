// Least form (the legacy event routing and screen manager replace this least manager).
#include "Source/UserInterface/NewUIScreenManager.h"

#include <algorithm>

#include "Source/UserInterface/NewUIScreen.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace UI {

NewUIScreenManager* NewUIScreenManager::s_instance = nullptr;
InterfaceElement* NewUIScreenManager::ms_topLevelElement = nullptr;

NewUIScreenManager* NewUIScreenManager::i() { return s_instance != nullptr ? s_instance : (s_instance = new NewUIScreenManager); }

void NewUIScreenManager::Destroy() { delete s_instance, s_instance = nullptr; }

NewUIScreen* NewUIScreenManager::FindScreen(const char* name, bool warn)
{
    auto it = std::find_if(m_screens.begin(), m_screens.end(),
                           [name](const NewUIScreen* s) { return name != nullptr && s->GetName() == name; });
    if (it != m_screens.end())
        return *it;
    if (warn && name != nullptr)
        dbTracefAux("Warning, screen with name %s does not exist", name);
    return nullptr;
}

void NewUIScreenManager::RemoveScreen(NewUIScreen* screen)
{
    m_screens.erase(std::remove(m_screens.begin(), m_screens.end(), screen), m_screens.end());
}

void NewUIScreenManager::OnElementDestruction(InterfaceElement* element)
{
    ms_topLevelElement = ms_topLevelElement == element ? nullptr : ms_topLevelElement;
}

}  // namespace UI

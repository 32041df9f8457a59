// The legacy flush: the queued unloads, loads, deactivations and activations, each list in the
// order it was queued.
#include "Source/UserInterface/NewUIScreenManager.h"

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/ScreenListOps.h"
#include "legacy/Source/UserInterface/ScreenCalls.h"

namespace UI {

using namespace screenlist;

namespace {

// The first queued entry, taken off the queue.
NewUIScreen* TakeFirst(std::vector<NewUIScreen*>& queue)
{
    NewUIScreen* screen = queue.front();
    queue.erase(queue.begin());
    return screen;
}

}  // namespace

void NewUIScreenManager::Flush()
{
    const bool wasFlushing = m_isFlushing;
    m_isFlushing = true;
    while (!m_toUnload.empty()) {
        NewUIScreen* screen = TakeFirst(m_toUnload);
        if (screen == nullptr)
            continue;
        Erase(m_loadedScreens, screen);
        Erase(m_activeScreens, screen);
        Erase(m_toActivate, screen);
        Erase(m_toDeactivate, screen);
        DeleteScreen(screen);
    }
    while (!m_toLoad.empty()) {
        NewUIScreen* screen = TakeFirst(m_toLoad);
        if (!Contains(m_loadedScreens, screen))
            m_loadedScreens.push_back(screen);
    }
    while (!m_toDeactivate.empty()) {
        NewUIScreen* screen = TakeFirst(m_toDeactivate);
        ScreenCalls::OnFocus(*screen, false);
        Erase(m_activeScreens, screen);
        ScreenCalls::SetActive(*screen, false);
        if (ms_topLevelElement != nullptr && ms_topLevelElement->GetScreen() == screen)
            ms_topLevelElement = nullptr;
        ScreenCalls::OnPostActivate(*screen, false);
        if (!m_activeScreens.empty())
            ScreenCalls::OnFocus(*m_activeScreens.back(), true);
    }
    while (!m_toActivate.empty()) {
        NewUIScreen* screen = TakeFirst(m_toActivate);
        if (!screen->Root()->GetEnabled())
            continue;
        ScreenCalls::SetActive(*screen, true);
        Erase(m_activeScreens, screen);
        m_activeScreens.push_back(screen);
        ScreenCalls::OnPostActivate(*screen, true);
        ScreenCalls::OnFocus(*screen, true);
    }
    m_isFlushing = wasFlushing;
}

}  // namespace UI

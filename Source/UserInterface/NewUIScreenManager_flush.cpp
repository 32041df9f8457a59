// The screen manager's one point a frame where queued screen changes take effect: unloads, loads
// and deactivations, each taken last-queued first, then activations in queue order.
#include "Source/UserInterface/NewUIScreenManager.h"

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/ScreenListOps.h"

namespace UI {

using namespace screenlist;

// Works each queue until it is empty rather than over a copy, so a request that a callback adds to
// the queue being drained, or to a later one, is still met in this call. Unloads come first and
// strip the screen from the other lists, so no later loop meets a deleted pointer.
void NewUIScreenManager::Flush()
{
    // Restored at the end rather than cleared, so a nested flush does not end the outer one's
    // flag, which GetTopLevelScreen reads.
    const bool wasFlushing = m_isFlushing;
    m_isFlushing = true;
    while (!m_toUnload.empty()) {
        NewUIScreen* screen = TakeLast(m_toUnload);
        if (screen == nullptr)
            continue;
        Erase(m_loadedScreens, screen);
        Erase(m_activeScreens, screen);
        Erase(m_toActivate, screen);
        Erase(m_toDeactivate, screen);
        DeleteScreen(screen);
    }
    while (!m_toLoad.empty()) {
        NewUIScreen* screen = TakeLast(m_toLoad);
        if (!Contains(m_loadedScreens, screen))
            m_loadedScreens.push_back(screen);
    }
    while (!m_toDeactivate.empty()) {
        NewUIScreen* screen = TakeLast(m_toDeactivate);
        screen->OnFocus(false);
        Erase(m_activeScreens, screen);
        screen->SetActive(false);
        if (ms_topLevelElement != nullptr && ms_topLevelElement->GetScreen() == screen)
            ms_topLevelElement = nullptr;
        screen->OnPostActivate(false);
        if (!m_activeScreens.empty())
            m_activeScreens.back()->OnFocus(true);
    }
    while (!m_toActivate.empty()) {
        NewUIScreen* screen = m_toActivate.front();
        m_toActivate.erase(m_toActivate.begin());
        // A disabled root drops the request for good; enabling it later does not bring the
        // activation back.
        if (!screen->Root()->GetEnabled())
            continue;
        screen->SetActive(true);
        // An already active screen moves to the back, the top position, without a second entry.
        Erase(m_activeScreens, screen);
        m_activeScreens.push_back(screen);
        screen->OnPostActivate(true);
        screen->OnFocus(true);
    }
    m_isFlushing = wasFlushing;
}

}  // namespace UI

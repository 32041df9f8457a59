// The legacy flush: the queued unloads, loads, deactivations and activations, each queue drained
// from its front, so that every change takes effect in the order it was asked for.
#include "Source/UserInterface/NewUIScreenManager.h"

#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/ScreenListOps.h"

namespace UI {

using namespace screenlist;

namespace {

// Hands each queued screen to the step, first queued first; the queue is read again after each
// step, which may have changed it.
template <class Step>
void Drain(std::vector<NewUIScreen*>& queue, Step step)
{
    while (!queue.empty()) {
        NewUIScreen* next = queue.front();
        queue.erase(queue.begin());
        step(next);
    }
}

}  // namespace

void NewUIScreenManager::Flush()
{
    const bool outer = !m_isFlushing;
    m_isFlushing = true;
    Drain(m_toUnload, [this](NewUIScreen* gone) {
        // A screen its destructor already took off the lists leaves a null entry.
        if (gone == nullptr)
            return;
        for (std::vector<NewUIScreen*>* list : {&m_loadedScreens, &m_activeScreens, &m_toActivate, &m_toDeactivate})
            Erase(*list, gone);
        DeleteScreen(gone);
    });
    Drain(m_toLoad, [this](NewUIScreen* loaded) {
        if (!Contains(m_loadedScreens, loaded))
            m_loadedScreens.push_back(loaded);
    });
    Drain(m_toDeactivate, [this](NewUIScreen* hidden) {
        hidden->OnFocus(false);
        Erase(m_activeScreens, hidden);
        hidden->SetActive(false);
        if (ms_topLevelElement != nullptr && ms_topLevelElement->GetScreen() == hidden)
            ms_topLevelElement = nullptr;
        hidden->OnPostActivate(false);
        if (!m_activeScreens.empty())
            m_activeScreens.back()->OnFocus(true);
    });
    Drain(m_toActivate, [this](NewUIScreen* shown) {
        // A root disabled since the activation was asked for drops it.
        if (!shown->Root()->GetEnabled())
            return;
        shown->SetActive(true);
        Erase(m_activeScreens, shown);
        m_activeScreens.push_back(shown);
        shown->OnPostActivate(true);
        shown->OnFocus(true);
    });
    if (outer)
        m_isFlushing = false;
}

}  // namespace UI

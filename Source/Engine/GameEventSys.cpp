#include "Source/Engine/GameEventSys.h"

#include <algorithm>

GameEventSys* GameEventSys::s_instance = nullptr;

bool GameEventSys::Event::GetString(wchar_t*, unsigned long) const { return false; }

bool GameEventSys::Initialize()
{
    if (s_instance == nullptr)
        s_instance = new GameEventSys;
    return true;
}

bool GameEventSys::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

void GameEventSys::UnregisterClient(Listener* listener)
{
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return;
    if (m_publishing > 0) {
        // The walk in progress must not see the list move under it: leave a hole, compact later.
        *it = nullptr;
        m_removedDuringPublish = true;
    } else {
        m_listeners.erase(it);
    }
}

bool GameEventSys::IsClientRegistered(const Listener* listener) const
{
    return listener != nullptr && std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void GameEventSys::PublishEvent(const Event& event)
{
    ++m_publishing;
    // Listeners registered during this publication are told from the next one on.
    const size_t count = m_listeners.size();
    for (size_t i = 0; i < count; ++i) {
        if (Listener* listener = m_listeners[i])
            listener->OnEvent(event);
    }
    if (--m_publishing == 0 && m_removedDuringPublish) {
        m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), nullptr), m_listeners.end());
        m_removedDuringPublish = false;
    }
}

#include "Source/Engine/GameEvents.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

bool GameEventLocalisedText(wchar_t* out, unsigned long size, int32_t stringId)
{
    // The event has a text whether or not the string tables know the id (which then reads as its
    // reference "$id").
    Localizer::GetString(out, static_cast<uint32_t>(size), stringId);
    return true;
}

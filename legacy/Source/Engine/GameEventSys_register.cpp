// Registering a listener appends it as often as it asks: one registered twice hears each event
// twice, as the legacy edition's listeners expect.
#include "Source/Engine/GameEventSys.h"

void GameEventSys::RegisterClient(Listener* listener)
{
    if (listener != nullptr)
        m_listeners.push_back(listener);
}

// Registering a listener: once, however often it asks.
#include "Source/Engine/GameEventSys.h"

void GameEventSys::RegisterClient(Listener* listener)
{
    if (listener == nullptr || IsClientRegistered(listener))
        return;
    m_listeners.push_back(listener);
}

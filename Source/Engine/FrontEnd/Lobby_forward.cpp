// The forwarding operations both editions' lobbies share: each does nothing, or answers false,
// without a back-end.
#include "Source/Engine/FrontEnd/Lobby.h"

void Lobby::Think()
{
    if (m_network != nullptr)
        m_network->Think();
}

void Lobby::PlayerSetPlaying(bool playing)
{
    if (m_network != nullptr)
        m_network->PlayerSetPlaying(playing);
}

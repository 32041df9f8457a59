// This edition lists an announced game at once, unless it is listed or was announced directly
// already; a game announced directly leaves the direct map and keeps a listing it has.
#include "Source/Engine/Menus/Multiplayer/LobbyScreenDoc.h"

namespace UI {

void LobbyScreenDoc::OnSessionAdded(unsigned long long id, const LobbySessionDesc& description)
{
    if (m_shown.count(id) != 0 || m_pending.count(id) != 0)
        return;
    m_shown[id] = description;
}

void LobbyScreenDoc::OnSessionAddedDirect(unsigned long long id, const LobbySessionDesc& description)
{
    m_pending.erase(id);
    if (m_shown.count(id) == 0)
        m_shown[id] = description;
}

}  // namespace UI

// An announced game waits until it is updated (or until it is announced directly), so that the
// list shows only games whose description was read.
#include "Source/Engine/Menus/Multiplayer/LobbyScreenDoc.h"

namespace UI {

void LobbyScreenDoc::OnSessionAdded(unsigned long long id, const LobbySessionDesc& description)
{
    if (m_pending.count(id) != 0)
        return;
    auto shown = m_shown.find(id);
    if (shown != m_shown.end())
        shown->second = description;
    else
        m_pending[id] = description;
}

void LobbyScreenDoc::OnSessionAddedDirect(unsigned long long id, const LobbySessionDesc& description)
{
    m_pending.erase(id);
    m_shown[id] = description;
}

}  // namespace UI

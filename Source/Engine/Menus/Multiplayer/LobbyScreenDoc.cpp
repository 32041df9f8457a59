/*
 * Keeps lobby games in two maps keyed by session id: an update moves a pending game to the shown
 * ones, and a delete or clear takes it out of both. The join test reads a description's text
 * parameters and answers true at the first requirement that fails.
 */
#include "Source/Engine/Menus/Multiplayer/LobbyScreenDoc.h"

#include <string>

#include "Source/Engine/GameRulesLibrary.h"

namespace UI {

void LobbyScreenDoc::OnSessionUpdated(unsigned long long id, const LobbySessionDesc& description)
{
    auto shown = m_shown.find(id);
    if (shown != m_shown.end()) {
        shown->second = description;
        return;
    }
    auto pending = m_pending.find(id);
    if (pending == m_pending.end())
        return;
    m_pending.erase(pending);
    m_shown[id] = description;
}

void LobbyScreenDoc::OnSessionDeleted(unsigned long long id)
{
    m_shown.erase(id);
    m_pending.erase(id);
}

void LobbyScreenDoc::Clear()
{
    m_shown.clear();
    m_pending.clear();
}

bool LobbyScreenGameDisabled::Test(const LobbySessionDesc& description)
{
    const wchar_t* mode = description.FindParam("gamemode");
    if (mode == nullptr)
        return true;
    GameRulesLibrary* rules = GameRulesLibrary::Instance();
    const MD5Hash* guid = rules != nullptr ? rules->GetGuid(mode) : nullptr;
    // A missing rules library also ends here with a null guid, so rules needs no further test
    // below.
    if (guid == nullptr)
        return true;
    const wchar_t* url = description.FindParam("url");
    if (url == nullptr || *url == L'\0' || std::wstring(url) == L"0.0.0.0")
        return true;
    return rules->GetDescription(*guid) == nullptr;
}

}  // namespace UI

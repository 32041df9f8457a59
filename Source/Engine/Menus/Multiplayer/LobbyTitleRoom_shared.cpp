// The members both editions' title rooms share: making and finding the screen, its message numbers,
// the wait box on activation, the lost lobby, the double click, and the rooms' names and cells.
#include "Source/Engine/Menus/Multiplayer/LobbyTitleRoom.h"

#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/Table.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// The chat object exists from construction on, which is why the members dereference m_chat without
// a test.
LobbyTitleRoom::LobbyTitleRoom(const char* name) : NewUIScreen(name), m_chat(std::make_unique<ChatUI>()) {}

// Takes back the callback if it still points here, since the lobby would otherwise call a
// destroyed screen. The body stands where ChatUI is a complete type, as m_chat's unique_ptr needs
// to delete it.
LobbyTitleRoom::~LobbyTitleRoom()
{
    if (Lobby* lobby = ApplicationLobby())
        if (lobby->GetEventCallback() == this)
            lobby->SetEventCallback(nullptr);
}

LobbyTitleRoom* LobbyTitleRoom::Find()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    return screens != nullptr ? dynamic_cast<LobbyTitleRoom*>(screens->FindScreen(NAME, false)) : nullptr;
}

void LobbyTitleRoom::OnPreLoadFile(LuaConfig& config)
{
    // Defined before the screen's file is loaded, so that the file can refer to the messages by
    // these names.
    config.SetNumber("LM_Joining", LM_Joining);
    config.SetNumber("LM_CouldNotJoinRoom", LM_CouldNotJoinRoom);
    config.SetNumber("LM_Disconnected", LM_Disconnected);
}

// The box stays up until OnLobbyRoomJoinedResult or OnLobbyDisconnected hides it.
void LobbyTitleRoom::OnPostActivate(bool active)
{
    if (active)
        WaitMessage::Show(Message(LM_Joining).c_str(), false);
}

void LobbyTitleRoom::OnLobbyDisconnected(const wchar_t* reason)
{
    WaitMessage::Hide();
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens != nullptr)
        screens->Flush();
    if (Lobby* lobby = ApplicationLobby())
        lobby->SetNetwork(nullptr);
    // After GoBack the disconnect was wanted, so the screen changes at once; otherwise the change
    // waits until the player accepts the error box.
    if (m_leaving) {
        if (screens != nullptr) {
            screens->DeactivateScreen(this);
            screens->ActivateScreen("ConnectionType", ST_Add);
        }
        return;
    }
    std::wstring text = Message(LM_Disconnected) + L"\n" + std::wstring(reason != nullptr ? reason : L"").substr(0, kRoomNameMax);
    ShowError(text);
}

void LobbyTitleRoom::OnRowDoubleClicked(InterfaceElement* element, int, int, unsigned int) { OnJoinClicked(element); }

std::string LobbyTitleRoom::RoomNameNarrow(const std::wstring& name)
{
    std::string out;
    for (wchar_t c : name.substr(0, kRoomNameMax))
        out.push_back(c > 0 && c < 128 ? static_cast<char>(c) : '?');
    return out;
}

void LobbyTitleRoom::WriteRoomCell(TableRow& row, unsigned int column, const std::wstring& text)
{
    TableCell* cell = row.GetCellAt(column);
    if (auto* label = cell != nullptr ? dynamic_cast<NewTextLabel*>(cell->FindNamedElement("lblDefaultCell")) : nullptr)
        label->SetText(text.c_str(), false);
}

}  // namespace UI

/*
 * Connects a lobby screen's elements and lobby events to a ChatUI. The functions keep no state:
 * each works on the panel its caller passes in. ReadFormats needs the config at the screen's
 * section, HandOver needs the loaded elements, and the remaining calls pass single events or
 * requests on to the panel.
 */
#include "Source/Engine/Menus/Multiplayer/LobbyChatPanel.h"

#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {
namespace LobbyChatPanel {

// The position counts, not only the name: ReadFormats passes entry i as argument i of
// SetChatFormats, so a key moved here changes which format it sets.
const char* const kFormatKeys[13] = {
    "sayFormatID",         "whisperFormatID",    "whisperEchoFormatID", "replyFormatID",     "replyEchoFormatID",
    "playerJoinedFormatID", "playerLeftFormatID", "inviteFormatID",      "inviteEchoFormatID", "playerNameFormatID",
    "playerAFKFormatID",   "playerInLobbyFormatID", "playerInGameFormatID",
};

void ReadFormats(ChatUI& chat, LuaConfig& config)
{
    unsigned long ids[13] = {};
    for (size_t i = 0; i < 13; ++i) {
        int id = 0;
        config.GetInt(kFormatKeys[i], id, 0);
        // The step through unsigned int keeps a negative id from being sign-extended where long
        // has 64 bits: -1 becomes 4294967295.
        ids[i] = static_cast<unsigned long>(static_cast<unsigned int>(id));
    }
    chat.SetChatFormats(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7], ids[8], ids[9], ids[10], ids[11],
                        ids[12]);
}

// An element the screen file lacks, or has with another type, reaches the panel as a null pointer.
void HandOver(ChatUI& chat, NewUIScreen& screen, void (*send)(InterfaceElement*))
{
    auto button = [&screen](const char* name) { return dynamic_cast<NewButton*>(screen.FindNamedElement(name)); };
    chat.SetFrameRoot(screen.FindNamedElement("frmRootLobbycht"));
    chat.SetListPlayers(dynamic_cast<NewListBox*>(screen.FindNamedElement("lstBoxPlayers")));
    chat.SetListPlayersTemplate(dynamic_cast<ListBoxItem*>(screen.FindNamedElement("lstBoxPlayersTemplate")));
    chat.SetListMessages(dynamic_cast<NewListBox*>(screen.FindNamedElement("lstBoxmainChat")), false);
    chat.SetListMessagesTemplate(dynamic_cast<ListBoxItem*>(screen.FindNamedElement("lstBoxmainChatTemplate")));
    chat.SetButtonWhisper(button("btnWhisper"));
    chat.SetButtonWhisperToList(button("btnWhisperToList"));
    chat.SetButtonBroadcast(button("btnToAll"));
    chat.SetButtonSuppress(button("btnSuppress"));
    NewButton* sendButton = button("txtBtnSEND");
    chat.SetButtonSend(sendButton);
    InterfaceElement* input = screen.FindNamedElement("txtInputChat");
    // The destination input is tried first and the plain one only when that cast fails. An input
    // that is neither is not handed over at all.
    if (auto* destinations = dynamic_cast<DestinationTextInput*>(input))
        chat.SetInputChat(destinations, false);
    else if (auto* plain = dynamic_cast<NewTextInput*>(input))
        chat.SetInputChat(plain);
    // Contains keeps the button from sending a line twice when the elements are handed over again.
    if (sendButton != nullptr && !sendButton->m_clickSignal.Contains(send))
        sendButton->m_clickSignal.Connect(send);
    if (auto* typed = dynamic_cast<NewTextInput*>(input))
        typed->ConnectOnAccept(send);
}

void Activate(ChatUI& chat, bool active) { chat.Activate(active); }

void SetVisible(ChatUI& chat, bool visible) { chat.SetVisible(visible); }

void ClearInput(ChatUI& chat) { chat.ClearChatInput(); }

void Send(ChatUI& chat) { chat.SendChatLobby(0); }

// A quiet arrival enters the player list without a line in the chat. Departures have no such
// choice and are always announced.
void PlayerConnect(ChatUI& chat, const wchar_t* name, bool quiet)
{
    chat.LobbyPlayerConnect(name);
    if (!quiet)
        chat.LobbyPlayerConnectMessage(name, true);
}

void PlayerDisconnect(ChatUI& chat, const wchar_t* name)
{
    chat.LobbyPlayerDisconnect(name);
    chat.LobbyPlayerConnectMessage(name, false);
}

void PlayerChanged(ChatUI& chat, const wchar_t* name) { chat.LobbyPlayerChanged(name); }

void Receive(ChatUI& chat, LobbyChatType type, const wchar_t* from, const wchar_t* text)
{
    chat.ReceiveMessage(type, from, nullptr, text, 0, false);
}

void AddLine(ChatUI& chat, const std::wstring& line) { chat.AddMessage(line.c_str(), 0, false); }

// The lines are returned as copies, so the caller can still use them after the chat's screen has
// closed.
std::vector<std::wstring> SavedLines(const ChatUI& chat)
{
    std::vector<std::wstring> lines;
    chat.SaveChatMessages(lines, ChatUI::ChatList_Current);
    return lines;
}

}  // namespace LobbyChatPanel
}  // namespace UI

#include "Source/Engine/Menus/Multiplayer/LobbyChatPanel.h"

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {
namespace LobbyChatPanel {

const char* const kFormatKeys[13] = {
    "sayFormatID",         "whisperFormatID",    "whisperEchoFormatID", "replyFormatID",     "replyEchoFormatID",
    "playerJoinedFormatID", "playerLeftFormatID", "inviteFormatID",      "inviteEchoFormatID", "playerNameFormatID",
    "playerAFKFormatID",   "playerInLobbyFormatID", "playerInGameFormatID",
};

void ReadFormats(ChatUI& chat, LuaConfig& config)
{
    std::vector<std::wstring> formats;
    for (const char* key : kFormatKeys) {
        int id = 0;
        config.GetInt(key, id, 0);
        formats.push_back(std::to_wstring(id));
    }
    chat.SetChatFormats(formats);
}

void HandOver(ChatUI& chat, NewUIScreen& screen, void (*send)(InterfaceElement*))
{
    auto* input = dynamic_cast<NewTextInput*>(screen.FindNamedElement("txtInputChat"));
    auto* sendButton = dynamic_cast<NewButton*>(screen.FindNamedElement("txtBtnSEND"));
    chat.SetChatParts(screen.FindNamedElement("frmRootLobbycht"), dynamic_cast<NewListBox*>(screen.FindNamedElement("lstBoxmainChat")),
                      screen.FindNamedElement("lstBoxmainChatTemplate"), input, sendButton,
                      dynamic_cast<NewButton*>(screen.FindNamedElement("btnSuppress")));
    if (sendButton != nullptr && !sendButton->m_clickSignal.Contains(send))
        sendButton->m_clickSignal.Connect(send);
    if (input != nullptr)
        input->ConnectOnAccept(send);
}

void Activate(ChatUI& chat, bool active)
{
    if (active)
        chat.Activate();
    else
        chat.Deactivate();
}

void SetVisible(ChatUI& chat, bool visible)
{
    if (InterfaceElement* root = chat.Root())
        root->SetVisible(visible);
}

void ClearInput(ChatUI& chat)
{
    if (NewTextInput* input = chat.Input())
        input->ClearInput();
}

void Send(ChatUI& chat)
{
    NewTextInput* input = chat.Input();
    if (input == nullptr || input->GetRealText().empty())
        return;
    AppObj* app = AppObj::Instance();
    if (Lobby* lobby = app != nullptr ? app->GetLobby() : nullptr)
        lobby->ChatSendMessage(0, input->GetRealText().c_str());
    input->ClearInput();
}

void PlayerConnect(ChatUI&, const wchar_t*, bool) {}

void PlayerDisconnect(ChatUI&, const wchar_t*) {}

void PlayerChanged(ChatUI&, const wchar_t*) {}

void Receive(ChatUI& chat, LobbyChatType, const wchar_t* from, const wchar_t* text)
{
    std::wstring line = from != nullptr && *from != L'\0' ? std::wstring(from) + L": " : std::wstring();
    line += text != nullptr ? text : L"";
    chat.AddChatMessage(line);
}

void AddLine(ChatUI& chat, const std::wstring& line) { chat.AddChatMessage(line); }

std::vector<std::wstring> SavedLines(const ChatUI& chat) { return chat.Messages(); }

}  // namespace LobbyChatPanel
}  // namespace UI

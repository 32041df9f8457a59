#include "Source/Engine/FrontEnd/ChatUI.h"

#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/TextInput.h"

namespace UI {

void ChatUI::SetChatParts(InterfaceElement* root, NewListBox* list, InterfaceElement* rowTemplate, NewTextInput* input,
                          NewButton* send, NewButton* suppress)
{
    m_root = root;
    m_list = list;
    m_rowTemplate = rowTemplate;
    m_input = input;
    m_send = send;
    m_suppress = suppress;
    if (m_rowTemplate != nullptr)
        m_rowTemplate->SetVisible(false);
}

void ChatUI::SetChatFormats(const std::vector<std::wstring>& formats)
{
    m_formats = formats;
    m_formats.resize(kFormats);
}

void ChatUI::Activate() { m_active = true; }

void ChatUI::Deactivate() { m_active = false; }

void ChatUI::ToggleChatList(bool players) { m_showsPlayers = players; }

void ChatUI::AddChatMessage(const std::wstring& line)
{
    m_messages.push_back(line);
    if (m_list == nullptr || m_rowTemplate == nullptr)
        return;
    auto* row = dynamic_cast<ListBoxItem*>(m_rowTemplate->clone());
    if (row == nullptr)
        return;
    row->SetVisible(true);
    MenuSupport::SetElementText(row, line.c_str());
    row->m_customDataWString = line;
    m_list->InsertListBoxItem(row, false);
}

bool ChatUI::SendChatNoLobby(const StagingArea* staging, unsigned long long to)
{
    if (staging == nullptr || m_input == nullptr || m_input->GetRealText().empty())
        return false;
    staging->SendChatMessage(m_input->GetRealText().c_str(), to);
    m_input->ClearInput();
    return true;
}

}  // namespace UI

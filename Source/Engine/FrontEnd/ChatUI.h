// The chat panel that the game setup screen embeds: its frame, message list with the row template,
// typed input, send and suppress buttons, the thirteen message formats, and the lines shown. The
// setup screen creates it with itself, hands it its parts after loading, shows it with itself and
// sends what is typed through the staging area. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class StagingArea;

namespace UI {

class InterfaceElement;
class NewButton;
class NewListBox;
class NewTextInput;

// stand-in: qv_lobby
class ChatUI {
public:
    static constexpr int kFormats = 13;

    void SetChatParts(InterfaceElement* root, NewListBox* list, InterfaceElement* rowTemplate, NewTextInput* input,
                      NewButton* send, NewButton* suppress);
    // Say, whisper, whisper echo, reply, reply echo, joined, left, invite, invite echo, player
    // name, away, in a lobby, in a game.
    void SetChatFormats(const std::vector<std::wstring>& formats);
    void Activate();
    void Deactivate();
    bool IsActive() const { return m_active; }
    // false: the panel's own message list; true: the lobby's player list in its place.
    void ToggleChatList(bool players);
    bool ShowsPlayers() const { return m_showsPlayers; }
    // A line in the message list (a copy of the row template).
    void AddChatMessage(const std::wstring& line);
    // The typed text goes to `to` (0: everybody) through the staging area, and the input empties;
    // nothing without a staging area or with nothing typed. Whether a line was sent.
    bool SendChatNoLobby(const StagingArea* staging, unsigned long long to);
    // The lines shown, kept when the screen is left.
    const std::vector<std::wstring>& Messages() const { return m_messages; }
    void SaveChatMessages() { m_saved = m_messages; }
    const std::vector<std::wstring>& SavedMessages() const { return m_saved; }
    const std::vector<std::wstring>& Formats() const { return m_formats; }
    InterfaceElement* Root() const { return m_root; }
    NewTextInput* Input() const { return m_input; }

private:
    InterfaceElement* m_root = nullptr;
    NewListBox* m_list = nullptr;
    InterfaceElement* m_rowTemplate = nullptr;
    NewTextInput* m_input = nullptr;
    NewButton* m_send = nullptr;
    NewButton* m_suppress = nullptr;
    std::vector<std::wstring> m_formats;
    std::vector<std::wstring> m_messages;
    std::vector<std::wstring> m_saved;
    bool m_active = false;
    bool m_showsPlayers = false;
};

}  // namespace UI

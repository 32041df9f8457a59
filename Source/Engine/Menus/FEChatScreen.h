// The front end's chat window, the screen "FEChatScreen": one tab per chat channel (a platform
// lobby, a chat room, or the chat of a game set up without the platform lobby), each tab with its
// own chat panel (players with their status, the channel's lines), and below the tabs one chat
// line that the screen edits itself.
//
// The chat line is a list of typed segments (a command word, a player name being completed or
// confirmed, colour and style tags, plain text), so that a line beginning with "/" can carry a
// command (whisper, reply, invite, mute, unmute, away) whose fixed part cannot be edited while the
// message after it can. Whispers, replies and invitations travel as ordinary channel lines with a
// short prefix naming the target ("w<id>/h...", "r<id>/h...", "i<id>:<lobby>/h...", "/h..." for a
// line said to the channel); every member of the channel receives them and each client decides
// from the prefix whether to show them. They are therefore not private.
//
// The lobby back-ends, the staging area, the game setup screen and the connection agent find the
// screen by its name and call the channel and player operations; it sends through the lobby, or
// through the game setup screen in a game set up without the platform lobby. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/LobbyNetwork.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class ContextMenu;
class NewButton;
class NewTextInput;
class NewTextLabel;
class TabControl;
class TabPage;
class ListBoxItem;

// One segment of the chat line.
struct ChatSubStrInfo {
    enum Kind : int32_t {
        K_New = 0,
        K_CommandTyping = 1,
        K_Command = 2,
        K_TagTyping = 3,
        K_Colour = 4,
        K_Style = 5,
        K_Text = 6,
        K_Name = 7,
        K_NameConfirmed = 8,
        K_Separator = 9,
    };

    // What was typed here, or the markup, separator or confirmed name the editor put here.
    std::wstring typed;
    // Shown instead of the typed text when not empty: the proposed full name of a name being
    // completed.
    std::wstring shown;
    int32_t kind = K_New;
    // The cursor's place inside this segment; -1 when the cursor is elsewhere.
    int32_t cursor = -1;
    // The segment and everything before it belong to a completed command and cannot be edited.
    bool fixed = false;

    const std::wstring& Displayed() const { return shown.empty() ? typed : shown; }
};

class FEChatScreen : public NewUIScreen {
public:
    static constexpr const char* NAME = "FEChatScreen";
    // The wire marker before the message of every line sent.
    static constexpr const wchar_t* c_hiddenTextToken = L"/h";
    static constexpr const wchar_t* c_defaultChatColor = L"<c=ffffff>";
    static constexpr const wchar_t* c_autoCompleteColor = L"<c=808080>";
    static constexpr const wchar_t* c_confirmedWhisperColor = L"<c=ff80ff>[";
    static constexpr const wchar_t* c_confirmedInviteColor = L"<c=ffBDC0>[";
    static constexpr const wchar_t* c_nameSeperator = L"]: ";
    static constexpr const wchar_t* c_whisperTextStr = L"whisper";
    static constexpr const wchar_t* c_replyTextStr = L"reply";
    static constexpr const wchar_t* c_inviteTextStr = L"invite";
    static constexpr const wchar_t* c_muteTextStr = L"mute";
    static constexpr const wchar_t* c_unmuteTextStr = L"unmute";
    static constexpr const wchar_t* c_afkTextStr = L"afk";
    // The longest line shown in the input and the longest message taken from a received line.
    static constexpr size_t kMaxLine = 255;
    // The chat panel's formats, in the order the panel takes them.
    static constexpr int kChatFormats = 13;

    enum ChatCommandType : int32_t {
        CCT_None = 0,
        CCT_Whisper = 1,
        CCT_Reply = 2,
        CCT_Invite = 3,
        CCT_Mute = 4,
        CCT_Unmute = 5,
        CCT_Away = 6,
    };

    // The localisation ids of the screen's own lines, read from its section.
    enum Format : int32_t {
        F_PlayerJoinedGame,
        F_PlayerLeftGame,
        F_PlayerMuted,
        F_PlayerUnmuted,
        F_PlayerIsAFK,
        F_InvalidCommand,
        F_YouAreNowAFK,
        F_YouAreNoLongerAFK,
        F_ErrorMuteInvalidID,
        F_Count,
    };

    explicit FEChatScreen(const char* name);
    ~FEChatScreen() override;

    // The loaded screen of that name, or null.
    static FEChatScreen* Find();

    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    // ---- channels ----
    // Opens a channel (its name or a "$" localisation id, its id, game-lobby type when true).
    void JoinChatChannel(const wchar_t* name, unsigned long long id, bool gameLobby);
    void LeaveChatChannel(unsigned long long id);
    void LeaveAllChatChannels();
    void AddPlayerToChannel(unsigned long long channel, unsigned long long player, const wchar_t* name, unsigned int status);
    void RemovePlayerFromChannel(unsigned long long channel, unsigned long long player);
    // A member's data changed (member == channel: the channel's own data).
    void LobbyDataUpdated(unsigned long long channel, unsigned long long member, const wchar_t* memberName);
    void ReceiveMessage(LobbyChatType type, unsigned long long channel, unsigned long long sender, const wchar_t* senderName,
                        const wchar_t* text, bool toSecondList);
    // Sets (0), clears (1) or toggles (2) bits of the local player's status word in the lobby.
    static void ChangePlayerStatus(unsigned int status, ChatUI::PlayerStatusChangeType changeType);
    // A chat line of the game being set up (channel 0) or of a lobby channel, to the loaded screen.
    static void ReceiveChat(LobbyChatType type, unsigned long long channel, unsigned long long sender, const wchar_t* from,
                            const wchar_t* text, bool toSecondList);
    // A chat line as it travels: letters naming its kind with their ids ("w<id>", "r<id>",
    // "i<id>:<lobby>"), then the marker and the message. A plain line is the marker and the message.
    struct WireLine {
        LobbyChatType type = LobbyChat_Channel;
        unsigned long long target = 0;
        unsigned long long gameLobby = 0;
        bool isPrivate = false;
        // A whisper or a reply: the private-message sound is played for it.
        bool whisperOrReply = false;
        std::wstring message;
    };
    // Reads a received line from `sender` (a line said as `type`); false for a malformed line,
    // which is not shown. An echo type is given when the local player is the sender.
    static bool ReadWireLine(LobbyChatType type, unsigned long long sender, const wchar_t* text, WireLine& out);
    // Whether the local player is one of the ids (0 is nobody).
    static bool IsLocalPlayer(unsigned long long id);
    // Whether the line may be shown here: a private line concerns only its target and its sender.
    static bool ConcernsLocalPlayer(const WireLine& line, unsigned long long sender);
    // A private line's other party as the game set up without the platform or the platform names it
    // (empty when neither knows the id).
    static std::wstring OtherPartyName(unsigned long long id);
    // The sender and text of the last line handed to ReceiveChat.
    static std::wstring s_lastChatFrom;
    static std::wstring s_lastChatText;
    // Whether chat notifications are shown; the profile's interface options set it. On at start.
    static void SetNotifications(bool on);
    static bool GetNotifications();

    // ---- sending, muting ----
    void SendChat(unsigned long long channel);
    void HandleMute(unsigned long long player, bool mute);

    // ---- the chat line editor ----
    void ProcessChatText(wchar_t character);
    void ProcessBackspaceKey();
    void ProcessDeleteKey();
    void ProcessHomeKey();
    void ProcessEndKey();
    void ProcessEscapeKey();
    // Moves the cursor by `delta` (or to `delta` itself when `absolute`).
    void UpdateCursorPosition(int delta, bool absolute);
    void ProcessChatTextEdited();
    bool AutoCompletePlayerName(ChatSubStrInfo& segment);
    void SetAutoCompleteMemberName(const wchar_t* name);
    void ClearAutoCompleteMemberName();
    void FinishAutoComplete();
    void GetNextPlayerMatch(bool previous);
    void ClearAutoComplete();
    void DisplayChatTextLine();
    void ClearChatText();
    void AddChatTextToMessage(std::wstring& message) const;
    void ConstructChatCommand(ChatCommandType command, unsigned long long player);
    // A key by its Windows virtual-key code; repeats act only for Backspace, Left, Right, Delete.
    void HandleChatKey(int key, bool repeat);

    // ---- element handlers ----
    static void OnSendClicked(InterfaceElement* element);
    static void OnChatCharTyped(InterfaceElement* element, wchar_t character);
    static void OnChatTextEdited(InterfaceElement* element);
    static void OnChatTextKeyPressed(InterfaceElement* element, int key, int modifier);
    static void OnChatTextKeyRepeat(InterfaceElement* element, int key, int modifier);
    static void OnChatMouseCursorUpdate(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnContextHelpItemClicked(InterfaceElement* item);
    static void OnContextWhisperClicked(InterfaceElement* item);
    static void OnContextInviteClicked(InterfaceElement* item);
    static void OnContextMuteClicked(InterfaceElement* item);
    static void OnContextUnMuteClicked(InterfaceElement* item);
    static void OnPlayerMenuOpening(InterfaceElement* menu);
    static void OnPlayerMenuClosing(InterfaceElement* menu);

    // ---- state, for the screen's users and tests ----
    struct Channel {
        TabPage* page = nullptr;
        std::unique_ptr<ChatUI> panel;
        unsigned long long id = 0;
        uint8_t type = 0;
        std::wstring title;
    };
    const std::vector<std::unique_ptr<Channel>>& Channels() const { return m_channels; }
    Channel* FindChannel(unsigned long long id) const;
    Channel* SelectedChannel() const;
    ChatUI* SelectedPanel() const;
    const std::vector<ChatSubStrInfo>& Segments() const { return m_segments; }
    ChatCommandType Command() const { return m_command; }
    int CursorPosition() const { return m_cursorPosition; }
    const std::wstring& ShownLine() const { return m_shownLine; }
    unsigned long long TargetId() const { return m_targetId; }
    void SetTargetId(unsigned long long id);
    unsigned long long LastCorrespondent() const { return m_lastCorrespondent; }
    const std::vector<unsigned long long>& MuteList() const { return m_muteList; }
    bool HelpMenuShown() const;
    // The local player's ids: the platform user id, and the game setup's local id when a game is
    // set up without the platform lobby (0 otherwise).
    static unsigned long long LocalPlatformId();
    static unsigned long long LocalSetupId();
    NewTextInput* Input() const { return m_input; }

private:
    std::wstring FormatName(uint32_t id, const wchar_t* name) const;
    std::wstring LocalisedFormat(Format which, const wchar_t* name) const;
    void AddSystemLine(Channel* channel, const std::wstring& line);
    void AddSystemLine(const std::wstring& line) { AddSystemLine(SelectedChannel(), line); }
    void ShowError(const char* reason);
    void UpdatePlayerCounts();
    void WireElements();
    void RaiseCommandEvent(const std::wstring& message) const;
    void SendWire(unsigned long long channel, const std::wstring& wire);

    // Editor helpers.
    int CursorSegment() const;
    void SetCursor(size_t segment, int offset);
    void ClearCursors();
    int LastFixedSegment() const;
    void PlaceCursorAt(int position, int direction);
    void InsertCharacter(wchar_t character);
    void RecogniseCommand(ChatSubStrInfo& word);
    void CompleteCommandWord(size_t index);
    void EndTag(size_t index);
    void StartTag(size_t index);
    void DeleteAt(bool before);
    void RemoveEmptySegment(size_t index);
    void ShowHelpMenu(bool show);
    void AppendNameSeparator();
    const wchar_t* ColourFor(ChatCommandType command) const;

    std::vector<std::unique_ptr<Channel>> m_channels;
    uint32_t m_chatFormats[kChatFormats];
    uint32_t m_formats[F_Count];
    TabControl* m_tabs = nullptr;
    TabPage* m_pageTemplate = nullptr;
    NewTextInput* m_input = nullptr;
    NewButton* m_send = nullptr;
    ListBoxItem* m_messageTemplate = nullptr;
    ListBoxItem* m_playerTemplate = nullptr;
    ContextMenu* m_playerMenu = nullptr;
    ContextMenu* m_helpMenu = nullptr;
    InterfaceElement* m_muteItem = nullptr;
    InterfaceElement* m_unmuteItem = nullptr;

    std::vector<unsigned long long> m_muteList;
    unsigned long long m_lastCorrespondent = 0;

    std::vector<ChatSubStrInfo> m_segments;
    ChatCommandType m_command = CCT_None;
    int m_cursorPosition = 0;
    int m_lineLength = 0;
    int m_separatorIndex = -1;
    unsigned long long m_targetId = 0;
    std::wstring m_shownLine;
    bool m_helpShown = false;
};

}  // namespace UI

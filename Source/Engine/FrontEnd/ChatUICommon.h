// Inside the chat panel's class: the members both editions declare alike — making and ending it,
// the elements the owner hands it, showing and hiding, its lists, the players by name, the joined
// and left lines, the input's destinations, its parts for the owner and its elements. Read after
// the edition's own formats (kFormats). No include guard: read once, inside the class.
public:
    // A format not given.
    static constexpr uint32_t kNoFormat = 0xFFFFFFFFu;
    // The longest chat line built.
    static constexpr size_t kMaxLineLength = 4096;
    // The message list SaveChatMessages reads.
    enum ChatList : int32_t { ChatList_Second = 0, ChatList_Current = 1 };

    ChatUI();
    ~ChatUI();
    ChatUI(const ChatUI&) = delete;
    ChatUI& operator=(const ChatUI&) = delete;

    // ---- set-up, by the owner after its screen file is loaded ----
    uint32_t GetChatFormatID(int format) const;
    void SetFrameRoot(InterfaceElement* root);
    void SetListPlayers(NewListBox* list);
    void SetListPlayersTemplate(ListBoxItem* rowTemplate);
    void SetListMessagesTemplate(ListBoxItem* rowTemplate);
    // The first (and current) message list; with `withSecond` also a hidden copy of it named
    // "lstBoxLobbyChat" under the same parent: the second message list.
    void SetListMessages(NewListBox* list, bool withSecond);
    void SetButtonSend(NewButton* button);
    void SetButtonWhisper(NewButton* button);
    void SetButtonWhisperToList(NewButton* button);
    void SetButtonBroadcast(NewButton* button);
    void SetButtonSuppress(NewButton* button);
    // The input and whether the whisper list is its first destination; the input gets the prefix
    // "/", the destination format of "$2849" and the closing ">".
    void SetInputChat(DestinationTextInput* input, bool whisperListFirst);

    // ---- use ----
    // On true: empties both message lists and asks for the players again.
    void Activate(bool activate);
    void DoRefreshPlayers();
    void ClearChatInput();
    // Hides the current message list and shows the second one (true, when it exists) or the first.
    void ToggleChatList(bool second);
    void SetVisible(bool visible);
    // Appends the text of every row of the chosen list, in list order.
    void SaveChatMessages(std::vector<std::wstring>& out, ChatList list) const;

    // Players by name.
    void LobbyPlayerDisconnect(const wchar_t* name);
    void LobbyPlayerChanged(const wchar_t* name);
    int FindPlayerIndex(const wchar_t* name) const;
    // The joined (true) or left line of a player.
    void LobbyPlayerConnectMessage(const wchar_t* name, bool joined);
    // The input's destination names: "$3419" first when the whisper list is the first destination,
    // then every player row's name in list order.
    void UpdateChatDestinations();

    // ---- parts, for the owner ----
    InterfaceElement* Root() const { return m_root; }
    NewListBox* PlayerList() const { return m_players; }
    NewListBox* MessageList() const { return m_current; }
    NewListBox* FirstMessageList() const { return m_first; }
    NewListBox* SecondMessageList() const { return m_second; }
    bool WhisperListFirst() const { return m_whisperListFirst; }
    NewButton* ButtonSend() const { return m_send; }
    NewButton* ButtonWhisper() const { return m_whisper; }
    NewButton* ButtonWhisperToList() const { return m_whisperToList; }
    NewButton* ButtonBroadcast() const { return m_broadcast; }
    NewButton* ButtonSuppress() const { return m_suppress; }
    TouchListBoxItem* PlayerRow(int index) const;

private:
    static PlayerProfile* CurrentProfile();
    // Takes a row out of the player list and deletes it; the selection stays on the row it was on,
    // or none when that was the row.
    void DeletePlayerRow(int index);

    InterfaceElement* m_root = nullptr;
    NewListBox* m_players = nullptr;
    ListBoxItem* m_playerTemplate = nullptr;
    NewListBox* m_first = nullptr;
    NewListBox* m_second = nullptr;
    NewListBox* m_current = nullptr;
    ListBoxItem* m_messageTemplate = nullptr;
    NewButton* m_send = nullptr;
    NewButton* m_whisper = nullptr;
    NewButton* m_whisperToList = nullptr;
    NewButton* m_broadcast = nullptr;
    NewButton* m_suppress = nullptr;
    bool m_whisperListFirst = false;
    uint32_t m_formatIds[kFormats];

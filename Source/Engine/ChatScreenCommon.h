// Inside the in-game chat screen's class: the members both editions declare alike — making and
// ending it, the screen hooks, the chat key, sending, Tab's walk, the destination chosen and the
// input's handlers, the log list, the destination state and the formats of the screen file. No
// include guard: read once, inside the class.
public:
    // The longest line shown.
    static constexpr size_t kMaxLine = 4096;
    // Chosen destinations besides a player's index.
    static constexpr int32_t kToEveryone = -1;
    static constexpr int32_t kToAllies = -2;

    explicit ChatScreen(const char* name);
    ~ChatScreen() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnKeyPressed(unsigned char key, const KeyModifier& modifiers) override;
    virtual void UpdateChatDestinations();

    // The chat key: opens the loaded "ChatScreen" for typing, or gives its field the focus; only
    // closes it once the local player is out of the game; nothing in a campaign.
    static void Toggle();
    void SendChatMsg(const wchar_t* text, int32_t destination);
    void NextDest();

    static void OnChooseDest(InterfaceElement* item);
    static void OnChatAccept(InterfaceElement* input);
    static void OnChatCancel(InterfaceElement* input);

    static ChatScreen* ms_screen;

    NewListBox* m_chatList = nullptr;
    ListBoxItem* m_lineTemplate = nullptr;
    int32_t m_chosenDestination = kToEveryone;
    bool m_openedForTyping = false;
    bool m_chatAllowed = true;
    int32_t m_sayFormatID = 0;
    int32_t m_whisperFormatID = 0;
    int32_t m_whisperEchoFormatID = 0;
    int32_t m_whisperTeamEchoFormatID = 0;

private:
    DestinationTextInput* Input();

// The public members both editions' title rooms declare alike, read inside class LobbyTitleRoom
// (LobbyTitleRoom.h).

    static constexpr const char* NAME = "LobbyTitleRoom";
    // The order differs from the lobby screen's: 2 is the failed room, 3 the disconnect.
    enum Message { LM_Joining = 1, LM_CouldNotJoinRoom = 2, LM_Disconnected = 3 };
    static constexpr size_t kChatTitleMax = 2048;
    // Room names and reasons come from the lobby service: cut before they reach a label or a name.
    static constexpr size_t kRoomNameMax = 255;

    explicit LobbyTitleRoom(const char* name);
    ~LobbyTitleRoom() override;

    void Update(unsigned int ms) override { NewUIScreen::Update(ms); }
    void OnActivate(bool active) override;
    void OnPostActivate(bool active) override;
    void OnPreLoadFile(LuaConfig& config) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    void OnLobbyPlayerConnect(const wchar_t* name, bool quiet) override;
    void OnLobbyPlayerDisconnect(const wchar_t* name) override;
    void OnLobbyPlayerChanged(const wchar_t* name) override;
    void OnLobbyRoomAdded(unsigned long long room) override;
    void OnLobbyRoomJoinedResult(LobbyRoomType room, bool success) override;
    void OnLobbyDisconnected(const wchar_t* reason) override;

    static LobbyTitleRoom* Find();
    // A room's name as a row's name: cut, and '?' for every character beyond ASCII.
    static std::string RoomNameNarrow(const std::wstring& name);
    // The text of a row's cell, in its "lblDefaultCell" label.
    static void WriteRoomCell(TableRow& row, unsigned int column, const std::wstring& text);

    static void OnBackClicked(InterfaceElement* element);
    static void OnJoinClicked(InterfaceElement* element);
    static void OnRowDoubleClicked(InterfaceElement* element, int x, int y, unsigned int buttons);
    static void OnRefreshClicked(InterfaceElement* element);

    ChatUI* Chat() const { return m_chat.get(); }
    Table* Rooms() const { return m_tableRooms; }
    bool IsLeaving() const { return m_leaving; }
    const std::wstring& Message(Message id) const { return m_messages[id - 1]; }
    const std::string& ChatTitleID() const { return m_chatTitleId; }

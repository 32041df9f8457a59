// The members both editions' lobbies declare alike, read inside class Lobby (Lobby.h) at the end
// of its public part; it ends in the private part. Each forwarding operation does nothing, or
// answers false, without a back-end.

    // Deletes the installed back-end and installs this one (null: none).
    void SetNetwork(LobbyNetwork* network);
    LobbyNetwork* GetNetwork() const { return m_network.get(); }
    // Starts the non-deterministic task "Lobby" (every 0.05 s: the back-end's Think, then Update);
    // Shutdown stops it.
    void Initialize();
    void Shutdown();
    void SetEventCallback(LobbyEvent* receiver) { m_receiver = receiver; }
    LobbyEvent* GetEventCallback() const { return m_receiver; }
    // The back-end's periodic work (also called while a game loads and waits to start, when
    // messages are not pumped).
    void Think();
    // Delivers every queued message in order; a receiver that removes the back-end ends it.
    void Update();

    void SessionGetListStop();
    void RefreshRooms();
    // Publishes the hosted session: the description with "name", "url", "port" and "password"
    // (and this edition's own keys) from the session. Nothing without a session, its description
    // or a host URL.
    void SessionHost(Net::Session* session, const LobbySessionDesc& description);
    void SessionJoin(const wchar_t* name);
    void SessionCancel();
    void SessionStart();
    bool SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const;
    // Keeps the description as the hosted one, then hands it to the back-end.
    void SessionChangeSettings(const LobbySessionDesc& description, Net::Session* session);
    bool SessionIsCreateVisible() const;

    // The local player's name as the back-end knows it (empty without one).
    void PlayerGetName(std::wstring& name) const;
    bool PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description) const;
    void PlayerSetViewingRoom(LobbyRoomType room);
    void PlayerSetPlaying(bool playing);

    bool RoomGetDescription(unsigned int room, LobbyRoomDesc& description) const;
    bool RoomJoinTitle();
    bool RoomJoin(unsigned int room);
    bool RoomLeave();
    bool RoomLeaveTitle();
    // -1 before any room was joined.
    int RoomGetLastJoined() const { return m_lastRoom < -1 ? -1 : m_lastRoom; }

    // Leaves the lobby's chat.
    void ChatDisconnect();
    // The back-end's chat is connected (its status 1).
    bool HasChat() const;

    void GetHostLobbySessionDesc(LobbySessionDesc& description) const { description = m_hostDesc; }
    // The receiver a network game installs for its length.
    LobbyEvent* GetInGameLobbyEvent();

private:
    void Deliver(const BufferMessage& message);
    // The kinds both editions deliver alike; false for another kind.
    bool DeliverShared(const BufferMessage& message);
    // The hosted description's keys this edition adds to the shared ones.
    void SetHostOwnKeys(const Net::SessionDescription& session);

// The kinds and fields of a lobby message, read inside struct BufferMessage (LobbyNetwork.h) in
// both editions; each edition's header says the layout of every kind.

    enum Type : int32_t {
        None = 0,
        SessionAdded = 1,
        SessionDeleted = 2,
        SessionUpdated = 3,
        PlayerConnect = 4,
        PlayerDisconnect = 5,
        PlayerChanged = 6,
        ChatConnectResult = 7,
        Chat = 8,
        RoomAdded = 9,
        RoomJoined = 10,
        Disconnected = 12,
    };

    int32_t type = None;
    std::vector<uint8_t> data;

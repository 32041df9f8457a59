// The small records both editions' lobby back-ends hand the lobby: a room's kind, a room and a
// member.
#pragma once

#include <cstdint>
#include <string>

// 0 the title room, 1 the room that lists games, 2 a game's own room.
enum LobbyRoomType : int32_t { LobbyRoom_Title = 0, LobbyRoom_Games = 1, LobbyRoom_Game = 2 };

struct LobbyRoomDesc {
    std::wstring name;
    uint32_t games = 0;
    uint32_t players = 0;
};

struct LobbyPlayerDesc {
    std::wstring name;
    std::wstring secondText;
    int32_t status = 0;
};

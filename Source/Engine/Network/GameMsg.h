// Records that game messages carry between peers.
#pragma once

#include <cstdint>
#include <string>

// Who a chat line is for. 4 marks a copy that the sender keeps of its own private line.
enum ChatMsgType : int32_t {
    CMT_Player = 1,
    CMT_Team = 2,
    CMT_All = 3,
    CMT_PrivateCopy = 4,
    CMT_LocalNotice = 5,
};

// One chat line. In memory the kind is 32 bits; a chat order carries its low byte.
struct GameMsg_Chat {
    // The sending player's index.
    uint8_t from = 0;
    // The addressee's player index (kind 1), or a marker of a private copy (254, 255).
    uint8_t to = 0;
    ChatMsgType kind = CMT_All;
    std::wstring text;
};

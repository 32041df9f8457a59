// The chat message service as the in-game chat screen sees it: the session's chat (ChatMsg)
// installs these at the application's start-up, tests their own. Kinds: 1 a whisper, 2 to the
// allies, 3 to everyone, 4 the echo of one's own line (recipient -2 the allies, -1 everyone, else
// the player), 5 a system line. Without them nothing is sent and nothing received. Game thread only.
#pragma once

#include <cstdint>

namespace UI {

struct ChatService {
    // Prepares a line of that kind (2 or 3) from the local player.
    void (*initKind)(int32_t kind) = nullptr;
    // Prepares a whisper to that player.
    void (*initPlayer)(char player) = nullptr;
    // Sends the prepared line with the text.
    void (*send)(const wchar_t* text) = nullptr;
    // The next unread received line; false when none is left.
    bool (*receive)(const wchar_t** text, char* sender, int32_t* kind, char* recipient) = nullptr;
};
inline ChatService g_chatService;

}  // namespace UI

// The chat ring as far as the application's start-up list reaches it: this edition makes no chat
// yet (its ring reads the chat screen, which comes with the legacy lobby), so the list's shut-down
// has nothing to delete.
#include "Source/Engine/Network/ChatMsg.h"

// stand-in: qv_lobby_prevel
void ChatMsg::shutdown() {}

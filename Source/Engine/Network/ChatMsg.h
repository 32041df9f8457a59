// Chat: composes the local player's chat lines and keeps the received ones for the chat screen in
// a ring of 100 slots, of which the last 99 messages can be read. Outlives games: created on first
// use, deleted by shutdown(). Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Network/GameMsg.h"

class ChatMsg {
public:
    static constexpr int32_t kRingSize = 100;

    static ChatMsg* instance();
    static void shutdown();
    // Makes the in-game chat screen send and receive through this service (UI::g_chatService).
    static void installChatScreenService();

    // The line being composed goes to the local player's index with this kind.
    void initMessage(ChatMsgType kind);
    // The line being composed goes to one player.
    void initMessage(char playerIndex);
    // Sends the composed line as a chat order; nothing for an empty text or a line to oneself.
    void onAccept(const wchar_t* text);
    // A chat order executed: the line goes into the ring.
    void receiveMessage(const GameMsg_Chat* message);
    // The next unread message (its text stays owned by the ring); false when none is left.
    bool getReceivedMessage(const wchar_t** text, char* sender, ChatMsgType* kind, char* recipient);

    uint8_t getAddressee() const { return m_addressee; }
    ChatMsgType getKind() const { return m_kind; }
    int32_t getCount() const { return m_count; }
    int32_t getOldest() const { return m_oldest; }

private:
    ChatMsg();

    uint8_t m_addressee;
    ChatMsgType m_kind;
    std::wstring m_texts[kRingSize];
    uint8_t m_senders[kRingSize] = {};
    uint8_t m_recipients[kRingSize] = {};
    ChatMsgType m_kinds[kRingSize] = {};
    int32_t m_oldest = 0;
    int32_t m_count = 0;
    int32_t m_read = -1;
};

// The 16-byte build digest that peers compare when a player joins a session. The same in every
// copy of a build meant to play with the others.
class Authenticator {
public:
    Authenticator();
    void GetHash(unsigned char* out) const;

private:
    uint32_t m_digest[4];
};

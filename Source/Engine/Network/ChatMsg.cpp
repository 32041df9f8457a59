/*
 * Keeps the addressee and kind of the line being composed, and a ring of received lines, behind
 * one object made on demand. Composed text leaves through onAccept as a chat order; receiveMessage
 * stores an incoming one, and getReceivedMessage hands the stored lines out in order of arrival.
 * The counters for written, oldest and read lines keep rising and are reduced to a slot only on
 * access.
 */
#include "Source/Engine/Network/ChatMsg.h"

#include <cstring>
#include <memory>

#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/gameSettings.h"

namespace {

std::unique_ptr<ChatMsg> gChat;

// Missing settings or a negative index count as player 0.
uint8_t LocalIndex()
{
    const GameSettings* settings = GameSettings::Instance();
    const int32_t index = settings != nullptr ? settings->GetLocalPlayerIndex() : 0;
    return static_cast<uint8_t>(index >= 0 ? index : 0);
}

}  // namespace

ChatMsg::ChatMsg() : m_addressee(LocalIndex()), m_kind(CMT_Player) {}

ChatMsg* ChatMsg::instance()
{
    if (gChat == nullptr)
        gChat.reset(new ChatMsg);
    return gChat.get();
}

void ChatMsg::shutdown() { gChat.reset(); }

void ChatMsg::installChatScreenService()
{
    // Each callback asks for the instance when it runs, so after shutdown() the service goes on
    // with a new, empty one.
    UI::ChatService& service = UI::g_chatService;
    service.initKind = [](int32_t kind) { ChatMsg::instance()->initMessage(static_cast<ChatMsgType>(kind)); };
    service.initPlayer = [](char player) { ChatMsg::instance()->initMessage(player); };
    service.send = [](const wchar_t* text) { ChatMsg::instance()->onAccept(text); };
    service.receive = [](const wchar_t** text, char* sender, int32_t* kind, char* recipient) {
        ChatMsgType received = CMT_All;
        if (!ChatMsg::instance()->getReceivedMessage(text, sender, &received, recipient))
            return false;
        if (kind != nullptr)
            *kind = received;
        return true;
    };
}

void ChatMsg::initMessage(ChatMsgType kind)
{
    m_addressee = LocalIndex();
    m_kind = kind;
}

void ChatMsg::initMessage(char playerIndex)
{
    m_addressee = static_cast<uint8_t>(playerIndex);
    m_kind = CMT_Player;
}

void ChatMsg::onAccept(const wchar_t* text)
{
    if (text == nullptr || text[0] == L'\0')
        return;
    const uint8_t local = LocalIndex();
    // A kind other than CMT_Player passes, even though initMessage gave it the local index as
    // addressee.
    if (m_kind == CMT_Player && m_addressee == local)
        return;
    GameMsg_Chat chat;
    chat.from = local;
    chat.to = m_addressee;
    chat.kind = m_kind;
    chat.text = text;
    sendChatOrder(chat);
}

void ChatMsg::receiveMessage(const GameMsg_Chat* message)
{
    if (message == nullptr)
        return;
    const int32_t slot = m_count % kRingSize;
    m_texts[slot] = message->text;
    m_senders[slot] = message->from;
    m_recipients[slot] = message->to;
    m_kinds[slot] = message->kind;
    ++m_count;
    // The slot of the oldest message is the one the next message overwrites: retire it now.
    if (m_count - m_oldest == kRingSize)
        ++m_oldest;
}

bool ChatMsg::getReceivedMessage(const wchar_t** text, char* sender, ChatMsgType* kind, char* recipient)
{
    // Lifts the initial -1 to 0 and moves a reader that fell behind past the retired lines: after
    // 150 messages the oldest is 51, so reading resumes there.
    if (m_read < m_oldest)
        m_read = m_oldest;
    if (m_read == m_count)
        return false;
    const int32_t slot = m_read % kRingSize;
    // The pointer leads into the ring and holds only until that slot is written again.
    if (text != nullptr)
        *text = m_texts[slot].c_str();
    if (sender != nullptr)
        *sender = static_cast<char>(m_senders[slot]);
    if (kind != nullptr)
        *kind = m_kinds[slot];
    if (recipient != nullptr)
        *recipient = static_cast<char>(m_recipients[slot]);
    ++m_read;
    return true;
}

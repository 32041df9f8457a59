// Chat lines and diplomacy between peers of one match (networks in one process on a virtual clock,
// sharing one chat ring): a whisper reaches only its player, a line to everyone every other peer,
// both echoed once on the sender; an alliance request and a transfer run on the other peer in the
// lock step; a hostile peer's overlong, cut or forged chat line is refused naming that peer, and
// nothing of it reaches the ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SquadronList.h"
#include "tests/Source/Engine/Network/NetKit.h"

namespace {

using NetKit::Match;
using NetKit::Peer;

GameMsg_Chat Line(uint8_t from, uint8_t to, ChatMsgType kind, const std::wstring& text)
{
    GameMsg_Chat chat;
    chat.from = from;
    chat.to = to;
    chat.kind = kind;
    chat.text = text;
    return chat;
}

// Every received line of the ring, as "sender:kind:recipient:text".
std::vector<std::string> Drain()
{
    std::vector<std::string> lines;
    const wchar_t* text = nullptr;
    char sender = 0, recipient = 0;
    ChatMsgType kind = CMT_All;
    while (ChatMsg::instance()->getReceivedMessage(&text, &sender, &kind, &recipient))
        lines.push_back(std::to_string(static_cast<int>(sender)) + ":" + std::to_string(static_cast<int>(kind)) + ":" +
                        std::to_string(static_cast<int>(recipient)) + ":" + std::string(text, text + std::wcslen(text)));
    return lines;
}

TEST(ChatBetweenPeers, AWhisperReachesOnlyItsPlayerALineToEveryoneEveryPeer)
{
    Match match({10, 20, 30});
    ChatMsg::shutdown();
    match.Periods(3);
    Peer& a = match.peer(10);
    a.net->SendOrder(std::make_unique<ChatOrder>(Line(0, 1, CMT_Player, L"psst")), 0);
    match.Periods(3);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"0:4:1:psst", "0:1:1:psst"}))
        << "the sender's echo and the whisper on the one peer of slot 1, not on slot 2's";
    a.net->SendOrder(std::make_unique<ChatOrder>(Line(0, 0, CMT_All, L"gg")), 0);
    match.Periods(3);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"0:4:-1:gg", "0:3:0:gg", "0:3:0:gg"})) << "the echo, then both other peers";
    ChatMsg::shutdown();
}

TEST(ChatBetweenPeers, AnAllianceRequestAndATransferRunOnTheOtherPeer)
{
    Match match({10, 20});
    match.Periods(3);
    Peer& a = match.peer(10);
    a.net->SendOrder(std::make_unique<AllianceOrder>(0, 1, AOA_Form), 0);
    a.net->SendOrder(std::make_unique<AllianceTransferOrder>(0, 1, 500, SquadronList(SquadronList::SL_Transient)), 0);
    match.Periods(12);
    const std::vector<std::string>& executed = match.peer(20).executed;
    const auto ran = [&](OrderType type) {
        const std::string suffix = ":0:" + std::to_string(static_cast<int>(type));
        return std::any_of(executed.begin(), executed.end(), [&](const std::string& line) {
            return line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
        });
    };
    EXPECT_TRUE(ran(OrderType::Alliance)) << "slot 0's request ran on the other peer";
    EXPECT_TRUE(ran(OrderType::AllianceTransfer)) << "and its transfer";
}

TEST(ChatBetweenPeers, AHostilePeersBadLinesAreRefusedNamingIt)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const auto serialised = [](const GameMsg_Chat& chat) {
        std::ostringstream out;
        ChatOrder(chat).Serialize(out);
        return out.str();
    };
    const std::string whole = serialised(Line(0, 0, CMT_All, L"a line cut short"));
    const Case cases[] = {
        {"a text beyond the longest line", serialised(Line(0, 0, CMT_All, std::wstring(ChatOrder::kMaxText + 1, L'x'))),
         "an order that cannot be read"},
        {"a text cut short", whole.substr(0, whole.size() - 6), "an order that cannot be read"},
        {"a forged echo", serialised(Line(0, 255, CMT_PrivateCopy, L"not mine")), "a chat line of a kind peers do not send"},
        {"a forged system line", serialised(Line(0, 0, CMT_LocalNotice, L"you won")), "a chat line of a kind peers do not send"},
    };
    for (const Case& c : cases) {
        Match match({10, 20});
        ChatMsg::shutdown();
        match.Periods(3);
        Peer& hostile = match.peer(10);
        ASSERT_TRUE(hostile.session->SendTo(20, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), Net::PacketType::Data,
                                            Net::SendMode::Reliable, Net::SendPriority::Normal))
            << c.what;
        match.Periods(3);
        EXPECT_TRUE(match.peer(20).net->getRefusals().WasTold(10, c.reason)) << c.what;
        EXPECT_TRUE(Drain().empty()) << c.what << ": nothing reached the ring";
        // The match goes on: a sound line from the same peer still arrives.
        hostile.net->SendOrder(std::make_unique<ChatOrder>(Line(0, 0, CMT_All, L"ok")), 0);
        match.Periods(3);
        EXPECT_EQ(Drain().size(), 2u) << c.what;
        ChatMsg::shutdown();
    }
    // The longest line itself passes.
    Match match({10, 20});
    ChatMsg::shutdown();
    match.Periods(3);
    match.peer(10).net->SendOrder(std::make_unique<ChatOrder>(Line(0, 0, CMT_All, std::wstring(ChatOrder::kMaxText, L'y'))), 0);
    match.Periods(3);
    EXPECT_EQ(Drain().size(), 2u);
    ChatMsg::shutdown();
}

}  // namespace

// Session transport packets: the header layout, the CRC (checked against zlib's own), sequence
// numbers and optional times.
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

#include "Source/FileIO/CRC.h"
#include "Source/NetworkSession/source/NSPacket.h"
#include "Source/NetworkSession/source/NetTypes.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/WireKit.h"

using Net::NSPacket;
using Net::NSPacketHeader;
using WireKit::Bytes;
using WireKit::hex;
using WireKit::toHex;

namespace {

// Builds a packet with a matching CRC. The sequence is fixed at 7 and the acknowledgement fields
// keep their defaults.
NSPacket packet(uint8_t type, const Bytes& content)
{
    NSPacketHeader header;
    header.type = type;
    header.sendMode = 0;
    header.sequence = 7;
    NSPacket made(header, content.data(), static_cast<uint32_t>(content.size()));
    // Has to come after the header and content are in place, because the CRC covers both; a later
    // change to either would make CheckCRC fail.
    made.UpdateCRC();
    return made;
}

}  // namespace

TEST(NSPacketTest, HeaderLayout)
{
    NSPacketHeader header;
    // An arbitrary value, not a real checksum: the constructor stores the header's CRC as given,
    // and only UpdateCRC computes one.
    header.crc = 0x11223344;
    header.type = 4;
    header.sendMode = 2;
    header.sequence = 0xFE;
    header.ackSequence = 0x81;
    header.ackBits = 0x0102030405060708ull;
    const Bytes content = hex("AA BB");
    NSPacket made(header, content.data(), 2);
    // Sixteen header bytes, then the content. Numbers are little-endian, so 0x11223344 is written
    // 44 33 22 11. The bytes within each wide field differ, so a wrong byte order would show.
    EXPECT_EQ(toHex(made.GetBytes()), toHex(hex("44 33 22 11 04 02 FE 81 08 07 06 05 04 03 02 01 AA BB")));
    const NSPacketHeader read = made.GetHeader();
    EXPECT_EQ(read.crc, header.crc);
    EXPECT_EQ(read.type, 4);
    EXPECT_EQ(read.sendMode, 2);
    EXPECT_EQ(read.sequence, 0xFE);
    EXPECT_EQ(read.ackSequence, 0x81);
    EXPECT_EQ(read.ackBits, header.ackBits);

    Net::AckHistory history;
    // Wider than the one-byte field in the packet: only the low byte is kept, so 0x1FF is read
    // back as 0xFF.
    history.ackSeq = 0x1FF;
    history.ackBits = ~0ull;
    made.SetAckHistory(history);
    EXPECT_EQ(made.GetHeader().ackSequence, 0xFF);
    EXPECT_EQ(made.GetHeader().ackBits, ~0ull);
}

TEST(NSPacketTest, LengthsAndContent)
{
    // A packet of the header alone is valid; its content pointer is null and its content length
    // zero.
    const NSPacket terminated = packet(static_cast<uint8_t>(Net::PacketType::LinkTerminated), Bytes{});
    EXPECT_TRUE(terminated.IsValid());
    EXPECT_EQ(terminated.GetLength(), 16u);
    EXPECT_EQ(terminated.GetContentPtr(), nullptr);
    EXPECT_TRUE(terminated.CheckCRC());
    // Filled beforehand to show that MakeContentCopy replaces the old contents, even with nothing
    // to copy.
    std::vector<uint8_t> content{1, 2};
    terminated.MakeContentCopy(content);
    EXPECT_TRUE(content.empty());

    NSPacket p;
    // One byte short of the 16-byte header, the longest input that must be refused.
    const Bytes fifteen(15, 1);
    EXPECT_FALSE(p.SetFrom(fifteen.data(), 15));
    EXPECT_FALSE(p.IsValid());
    EXPECT_FALSE(p.CheckCRC()) << "an invalid packet has no CRC to hold";
    // A null pointer is accepted as an empty packet whatever length comes with it: the 40 is
    // ignored and the length becomes 0.
    EXPECT_TRUE(p.SetFrom(nullptr, 40));
    EXPECT_EQ(p.GetLength(), 0u);
    // 16 header bytes and one of content. Loading it into the same object shows that the earlier
    // refusal leaves nothing behind.
    const Bytes seventeen = packet(1, hex("5A")).GetBytes();
    EXPECT_TRUE(p.SetFrom(seventeen.data(), 17));
    p.MakeContentCopy(content);
    EXPECT_EQ(content, hex("5A"));
    EXPECT_EQ(*p.GetContentPtr(), 0x5A);
}

TEST(NSPacketTest, EveryChangedByteFailsTheCRC)
{
    const NSPacket good = packet(1, hex("00 01 02 03 04 05 06 07 08 09"));
    ASSERT_TRUE(good.CheckCRC());
    // Bytes 0 to 3 are the stored CRC itself and the rest is what it covers. CRC-32 detects any
    // error confined to 32 consecutive bits, so no single changed byte can go unnoticed.
    for (size_t at = 0; at < good.GetLength(); ++at) {
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            Bytes bytes = good.GetBytes();
            bytes[at] ^= flip;
            const NSPacket damaged(bytes.data(), static_cast<uint32_t>(bytes.size()));
            EXPECT_FALSE(damaged.CheckCRC()) << "byte " << at << " ^ " << int(flip);
        }
    }
}

// The stored CRC is zlib's CRC-32 of bytes 4 to the end, and the engine's crc32 is zlib's.
TEST(NSPacketTest, CRCAgreesWithZlibOnRandomBuffers)
{
    // A fixed seed gives the same buffers on each run, so a failing round can be repeated.
    std::mt19937 random(20240531);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 299, so empty content is allowed too.
        Bytes content(random() % 300);
        for (uint8_t& b : content)
            b = static_cast<uint8_t>(random());
        const NSPacket p = packet(static_cast<uint8_t>(random()), content);
        const Bytes& bytes = p.GetBytes();
        // The first four bytes are skipped because they hold the CRC and cannot be part of their
        // own checksum.
        const uint32_t zlibs = static_cast<uint32_t>(::crc32_z(0, bytes.data() + 4, bytes.size() - 4));
        EXPECT_EQ(p.GetHeader().crc, zlibs);
        EXPECT_EQ(crc32(0u, content.data(), static_cast<unsigned>(content.size())),
                  static_cast<uint32_t>(::crc32_z(0, content.data(), content.size())));
    }
    // The published check value of CRC-32.
    const char* digits = "123456789";
    EXPECT_EQ(crc32(0u, reinterpret_cast<const unsigned char*>(digits), 9), 0xCBF43926u);
}

TEST(SeqNumTest, ComparisonsOnTheByteDifference)
{
    using Net::SeqNum;
    // a minus b is taken modulo 256 and read as a signed byte; negative means older, positive
    // newer. 2 - 250 = -248 becomes 8, so 2 is newer. 0 - 129 = -129 becomes 127, also newer. At a
    // distance of exactly 128 the result is -128 whichever number comes first, so each counts as
    // older than the other.
    const struct {
        int32_t a;
        int32_t b;
        bool older;
        bool newer;
    } cases[] = {{2, 250, false, true}, {130, 2, true, false}, {3, 3, false, false}, {0, 255, false, true},
                 {255, 0, true, false}, {0, 127, true, false}, {0, 128, true, false}, {0, 129, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        EXPECT_EQ(SeqNum(c.a).isOlderThan(SeqNum(c.b)), c.older);
        EXPECT_EQ(SeqNum(c.a).isNewerThan(SeqNum(c.b)), c.newer);
    }
    EXPECT_EQ(SeqNum(2).diff(SeqNum(250)), 8);
    EXPECT_EQ(SeqNum(130).diff(SeqNum(2)), -128);
    EXPECT_EQ(SeqNum(255).next().get(), 0);
    EXPECT_FALSE(SeqNum().isDefined());
    EXPECT_EQ(SeqNum().get(), SeqNum::Undef);
    EXPECT_EQ(SeqNum(-1), SeqNum());
}

class SXTimeOptTest : public FileIOTest::Fixture {};

TEST_F(SXTimeOptTest, IsBefore)
{
    using Net::SXTimeOpt;
    EXPECT_TRUE(SXTimeOpt(0).IsBefore(SXTimeOpt(5)));
    EXPECT_FALSE(SXTimeOpt(5).IsBefore(SXTimeOpt(0)));
    EXPECT_TRUE(SXTimeOpt(3).IsBefore(SXTimeOpt(5)));
    // The comparison is strict: equal times are not before one another.
    EXPECT_FALSE(SXTimeOpt(5).IsBefore(SXTimeOpt(5)));
    EXPECT_FALSE(SXTimeOpt(-2).IsBefore(SXTimeOpt(-9)));
    EXPECT_EQ(FatalCount(), 0);

    // Announced before the call that reports. Two undefined times cannot be ordered, so IsBefore
    // reports a fatal error once and still returns true.
    ExpectFatal();
    EXPECT_TRUE(SXTimeOpt().IsBefore(SXTimeOpt()));
    EXPECT_EQ(FatalCount(), 1);
    EXPECT_TRUE(Reported("SXTimeOpt::IsBefore() - dual UNDEF_VAL."));
}

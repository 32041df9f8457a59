// The packet cipher: Blowfish against the published test vectors (which write each half
// big-endian, so the bytes of each half are reversed for our little-endian blocks), the electronic
// codebook blocking, the crypto padding, and a packet's whole road to the wire and back.
#include <gtest/gtest.h>

#include <random>

#include "Source/NetworkSession/source/BlowFish.h"
#include "Source/NetworkSession/source/NSPacket.h"
#include "Source/NetworkSession/source/Session.h"
#include "tests/Support/WireKit.h"

using Net::Session;
using WireKit::Bytes;
using WireKit::hex;
using WireKit::toHex;

namespace {

// The bytes of each 4-byte half in reverse order.
Bytes halvesReversed(const Bytes& block)
{
    // A tail of fewer than 4 bytes stays as it is. For example 4E F9 97 45 61 98 DD 78 becomes 45
    // 97 F9 4E 78 DD 98 61, and a second call restores the first order.
    Bytes out(block);
    for (size_t at = 0; at + 4 <= out.size(); at += 4)
        std::reverse(out.begin() + static_cast<ptrdiff_t>(at), out.begin() + static_cast<ptrdiff_t>(at + 4));
    return out;
}

// The key may have any length the tests need, because its size is passed on with its bytes. The
// cipher comes back by value with its key schedule already built.
CBlowFish keyed(const Bytes& key)
{
    CBlowFish cipher;
    cipher.Initialize(key.data(), static_cast<uint32_t>(key.size()));
    return cipher;
}

// Deterministic bytes for a round trip.
Bytes noise(size_t n, uint32_t seed)
{
    // A fixed seed gives the same bytes on each run, so a failing length can be reproduced. The
    // cast below keeps the low 8 bits of each 32-bit draw.
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

}  // namespace

// Eric Young's published vectors: key, plaintext, ciphertext (halves big-endian).
TEST(BlowFishTest, PublishedVectorsWithEachHalfReversed)
{
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } vectors[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.key);
        const CBlowFish cipher = keyed(hex(v.key));
        // The block operation on the halves as numbers.
        const Bytes plain = hex(v.plain);
        // The first byte is the most significant: 01 23 45 67 gives 0x01234567. The casts come
        // before the shifts because a uint8_t would be promoted to a signed int, and a byte of
        // 0x80 or more shifted by 24 would reach its sign bit.
        uint32_t left = uint32_t(plain[0]) << 24 | uint32_t(plain[1]) << 16 | uint32_t(plain[2]) << 8 | plain[3];
        uint32_t right = uint32_t(plain[4]) << 24 | uint32_t(plain[5]) << 16 | uint32_t(plain[6]) << 8 | plain[7];
        cipher.Blowfish_encipher(&left, &right);
        // Sixteen hex digits and the terminating null. The %08X below keeps leading zeros, without
        // which 0ACEAB0F would print one digit short and not match the table.
        char text[17];
        std::snprintf(text, sizeof text, "%08X%08X", left, right);
        EXPECT_EQ(std::string(text), v.cipher);
        // left and right still hold the ciphertext, so deciphering them in place has to lead back
        // to the plaintext.
        cipher.Blowfish_decipher(&left, &right);
        std::snprintf(text, sizeof text, "%08X%08X", left, right);
        EXPECT_EQ(std::string(text), v.plain);

        // Encode reads and writes each half little-endian.
        Bytes block = halvesReversed(plain);
        // Input and output are the same buffer, so this also checks that a block is read before it
        // is overwritten. The result is the number of bytes written.
        EXPECT_EQ(cipher.Encode(block.data(), block.data(), 8), 8u);
        EXPECT_EQ(toHex(block), toHex(halvesReversed(hex(v.cipher))));
        ASSERT_TRUE(cipher.Decode(block.data(), block.data(), 8));
        EXPECT_EQ(toHex(block), toHex(halvesReversed(plain)));
    }
}

// Keys of several lengths, taken cyclically (the published variable-key vectors, plaintext
// FEDCBA9876543210).
TEST(BlowFishTest, VariableKeyLengths)
{
    // Each case takes a prefix of this key. The 5-byte one wraps in the middle of a 32-bit word:
    // the first key word is F0E1D2C3, the second B4F0E1D2.
    const Bytes fullKey = hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const struct {
        size_t length;
        const char* cipher;
    } cases[] = {{4, "BE1E639408640F05"}, {5, "B39E44481BDB1E6E"}, {8, "E87A244E2CC85E82"}, {16, "93142887EE3BE15C"}, {24, "05044B62FA52D080"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const CBlowFish cipher = keyed(Bytes(fullKey.begin(), fullKey.begin() + static_cast<ptrdiff_t>(c.length)));
        Bytes block = halvesReversed(hex("FEDCBA9876543210"));
        cipher.Encode(block.data(), block.data(), 8);
        EXPECT_EQ(toHex(block), toHex(halvesReversed(hex(c.cipher))));
    }
}

TEST(BlowFishTest, OutputLengthsAndBlocking)
{
    // Lengths round up to the next multiple of 8: 9 gives 16, 24 stays 24, and 0 needs no block at
    // all.
    const struct {
        uint32_t n;
        uint32_t out;
    } lengths[] = {{0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {23, 24}, {24, 24}, {25, 32}};
    for (const auto& l : lengths)
        EXPECT_EQ(CBlowFish::GetOutputLength(l.n), l.out) << l.n;

    // Electronic codebook: equal blocks encipher alike; a partial block is filled with zeros.
    const CBlowFish cipher = keyed(hex("0102030405060708"));
    // 19 bytes: two equal blocks of 8 and a partial one of 3, which needs 5 zeros to reach 24.
    const Bytes in = hex("41 42 43 44 45 46 47 48 41 42 43 44 45 46 47 48 41 42 43");
    // Filled with 0xEE so that a block Encode failed to write would show up in the comparisons
    // below.
    Bytes out(24, 0xEE);
    EXPECT_EQ(cipher.Encode(in.data(), out.data(), 19), 24u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), Bytes(out.begin() + 8, out.begin() + 16));
    Bytes padded(in);
    padded.resize(24, 0);
    // The buffer must hold the full output length of 24 although only 19 bytes are passed as
    // input, since Encode writes whole blocks.
    Bytes inPlace(padded);
    inPlace[19] = 0x99;  // room up to the output length; its tail is zeroed first
    cipher.Encode(inPlace.data(), inPlace.data(), 19);
    EXPECT_EQ(inPlace, out);
    Bytes back(24);
    // Deciphering returns the zeros of the fill as well. The cipher does not record that the input
    // had 19 bytes, which is why packets get their own padding before they are enciphered.
    ASSERT_TRUE(cipher.Decode(out.data(), back.data(), 24));
    EXPECT_EQ(back, padded);
}

TEST(BlowFishTest, LengthsThatAreNotWholeBlocksAreNotDeciphered)
{
    const CBlowFish cipher = keyed(hex("0102030405060708"));
    for (uint32_t n : {1u, 7u, 9u, 15u, 17u}) {
        // The pattern shows a partial write: with 9 or 17 bytes the leading whole blocks must stay
        // untouched too, so the length has to be checked before the first block is deciphered.
        Bytes bytes(n, 0x5A);
        EXPECT_FALSE(cipher.Decode(bytes.data(), bytes.data(), n)) << n;
        EXPECT_EQ(bytes, Bytes(n, 0x5A));
    }
}

TEST(BlowFishTest, KeysFromPlayerIds)
{
    uint8_t key[CBlowFish::kKeyLength];
    // The id is laid out with its lowest byte first, so the 0xEF at its end becomes the first key
    // byte.
    CBlowFish::KeyFromPlayerID(0x0110000100ABCDEFull, key);
    EXPECT_EQ(toHex(Bytes(key, key + 8)), "EF CD AB 00 01 00 10 01");
    // Two peers build the same cipher from the same id; another id enciphers differently.
    CBlowFish a, b, c;
    a.Initialize(key, 8);
    b.Initialize(key, 8);
    // The same buffer now holds the other key, before a and b encipher anything. They must not
    // depend on it after Initialize, or x and z would come out equal.
    CBlowFish::KeyFromPlayerID(0x0110000100ABCDEEull, key);
    c.Initialize(key, 8);
    Bytes x(8, 1), y(8, 1), z(8, 1);
    a.Encode(x.data(), x.data(), 8);
    b.Encode(y.data(), y.data(), 8);
    c.Encode(z.data(), z.data(), 8);
    EXPECT_EQ(x, y);
    EXPECT_NE(x, z);
}

TEST(CryptoPaddingTest, Examples)
{
    // Padding is one 0xFF and then zeros up to a multiple of 8. Whole blocks ending in neither
    // 0x00 nor 0xFF need none; the other endings would be mistaken for padding and so get a full
    // extra block: 16 bytes become 24. Stripping takes off the trailing zeros and then a single
    // 0xFF, so an 0xFF of the data itself survives.
    const struct {
        const char* name;
        Bytes in;
        Bytes padded;
    } cases[] = {
        {"16 ending in 0x41", Bytes(16, 0x41), Bytes(16, 0x41)},
        {"16 ending in 0x00", hex("41414141414141414141414141414100"), hex("41414141414141414141414141414100 FF00000000000000")},
        {"16 ending in 0xFF", hex("414141414141414141414141414141FF"), hex("414141414141414141414141414141FF FF00000000000000")},
        {"23 bytes", Bytes(23, 0x41), WireKit::concat({Bytes(23, 0x41), hex("FF")})},
        {"17 bytes", Bytes(17, 0x41), WireKit::concat({Bytes(17, 0x41), hex("FF 00 00 00 00 00 00")})},
        {"empty", Bytes{}, Bytes{}},
        {"all zero", Bytes(16, 0), WireKit::concat({Bytes(16, 0), hex("FF 00 00 00 00 00 00 00")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.in;
        Session::AddCryptoPadding(bytes);
        EXPECT_EQ(toHex(bytes), toHex(c.padded));
        Session::StripCryptoPadding(bytes);
        EXPECT_EQ(toHex(bytes), toHex(c.in));
    }
    // Stripping what was never padded: nothing left to strip is fine.
    for (Bytes bytes : {Bytes{}, Bytes(8, 0), hex("FF"), hex("00 00 FF 00")}) {
        // The bound proves that something was removed from the longer inputs: eight zeros must
        // shrink by at least 5 bytes, and 00 00 FF 00 by at least one.
        Session::StripCryptoPadding(bytes);
        EXPECT_LE(bytes.size(), 3u);
    }
}

// Pad, encipher, decipher and strip give back every packet of 0 to 40 bytes, whatever it ends in.
TEST(CryptoPaddingTest, RoundTripsForLengthsUpTo40)
{
    const CBlowFish cipher = keyed(hex("EFCDAB0001001001"));
    int trips = 0;
    for (size_t n = 0; n <= 40; ++n) {
        for (int ending = 0; ending < 4; ++ending) {
            // Endings 0 to 2 are noise with a forced last byte, ending 3 is all zeros. The seed
            // differs for each pair: length 5 with ending 2 gives 22.
            Bytes original = ending == 3 ? Bytes(n, 0) : noise(n, static_cast<uint32_t>(n * 4 + ending));
            // An empty vector has no last byte, and calling back() on it would be undefined.
            if (n != 0 && ending < 3)
                original.back() = ending == 0 ? 0x00 : ending == 1 ? 0xFF : 0x41;
            Bytes bytes = original;
            Session::AddCryptoPadding(bytes);
            ASSERT_EQ(bytes.size() % 8, 0u);
            // Taken after the padding, so it is a whole number of blocks and Encode can work in
            // place without needing room beyond the vector's end.
            const uint32_t length = static_cast<uint32_t>(bytes.size());
            EXPECT_EQ(cipher.Encode(bytes.data(), bytes.data(), length), length);
            ASSERT_TRUE(cipher.Decode(bytes.data(), bytes.data(), length));
            Session::StripCryptoPadding(bytes);
            EXPECT_EQ(toHex(bytes), toHex(original)) << "length " << n << " ending " << ending;
            ++trips;
        }
    }
    // Lengths 0 to 40 are 41 values, each with 4 endings: 164 trips.
    EXPECT_EQ(trips, 41 * 4);
}

TEST(WireTest, APacketToTheWireAndBack)
{
    uint8_t key[8];
    CBlowFish::KeyFromPlayerID(76561197960287930ull, key);
    CBlowFish sender;
    sender.Initialize(key, 8);

    Net::NSPacketHeader header;
    header.type = static_cast<uint8_t>(Net::PacketType::Data);
    header.sequence = 3;
    const Bytes content = hex("80 00 05 00 00 00 00 00 00 00 01 00 00 00 00 00");
    Net::NSPacket packet(header, content.data(), static_cast<uint32_t>(content.size()));
    // This comes after the header and content are set and before the bytes are taken, so that the
    // check value matches what is sent.
    packet.UpdateCRC();
    Bytes wire = packet.GetBytes();
    Session::EncodeForWire(sender, wire);
    ASSERT_EQ(wire.size() % 8, 0u);
    EXPECT_NE(Bytes(wire.begin(), wire.begin() + 16), Bytes(packet.GetBytes().begin(), packet.GetBytes().begin() + 16));

    WireKit::saveSeed("packets", "data packet", wire);
    WireKit::saveSeed("packets", "plain data packet", packet.GetBytes());
    Net::NSPacket received;
    // Blowfish uses one key for both directions, so the sender's cipher also stands for the one a
    // receiver builds from the sender's id.
    ASSERT_TRUE(Session::DecodeFromWire(sender, wire.data(), static_cast<uint32_t>(wire.size()), received));
    EXPECT_EQ(received.GetBytes(), packet.GetBytes());

    // Every shorter length and every flipped byte is refused; the buffers are exactly sized.
    for (size_t cut = 0; cut < wire.size(); ++cut) {
        std::unique_ptr<uint8_t[]> exact(new uint8_t[cut + 1]);
        std::copy(wire.begin(), wire.begin() + static_cast<ptrdiff_t>(cut), exact.get());
        EXPECT_FALSE(Session::DecodeFromWire(sender, exact.get(), static_cast<uint32_t>(cut), received)) << cut;
        // On the first pass received still holds the good packet from above, so a refusal must
        // also leave it invalid instead of keeping the old contents.
        EXPECT_FALSE(received.IsValid());
    }
    for (size_t at = 0; at < wire.size(); ++at) {
        Bytes damaged = wire;
        // One flipped bit garbles the whole 8-byte block it lies in once deciphered, and no other
        // block. The length is still whole blocks, so the refusal has to come from checking the
        // deciphered bytes.
        damaged[at] ^= 0x04;
        EXPECT_FALSE(Session::DecodeFromWire(sender, damaged.data(), static_cast<uint32_t>(damaged.size()), received)) << at;
    }
    // Another player's cipher does not open it.
    CBlowFish other;
    // The ids differ by one, so only the first key byte changes, from BA to BB. Deciphering with
    // the wrong key still runs through, and it is the resulting bytes that fail to form a packet.
    CBlowFish::KeyFromPlayerID(76561197960287931ull, key);
    other.Initialize(key, 8);
    EXPECT_FALSE(Session::DecodeFromWire(other, wire.data(), static_cast<uint32_t>(wire.size()), received));
}

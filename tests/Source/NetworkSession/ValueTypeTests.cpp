// Session value types and network exceptions: digests as text, addresses (platform and DirectPlay,
// the latter through a stand-in object since none can be created here), descriptions and the
// localised messages of the exceptions.
#include <gtest/gtest.h>

#include <map>

#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/NetworkSession/source/NetException.h"
#include "tests/Support/WireKit.h"
#include "tests/src/Shared/Cross/Localizer/LocalizerTestSupport.h"

namespace {

// A DirectPlay address object of our own, counting its references.
class FakeAddress : public IDirectPlay8Address {
public:
    ULONG AddRef() override { return ++refs; }
    // Only counts and never deletes: the tests keep these objects on the stack and read refs after
    // the last wrapper has let go.
    ULONG Release() override { return --refs; }
    HRESULT SetSP(const GUID*) override { return S_OK; }
    HRESULT SetDevice(const GUID*) override { return S_OK; }
    HRESULT GetComponentByName(const WCHAR* name, void* buffer, DWORD* size, DWORD* type) override
    {
        const auto it = components.find(name);
        // An unknown name and a buffer that is too small fail alike, leaving the caller's buffer
        // and size untouched.
        if (it == components.end() || it->second.size() > *size)
            return E_FAIL;
        std::memcpy(buffer, it->second.data(), it->second.size());
        *size = static_cast<DWORD>(it->second.size());
        *type = 0;
        return S_OK;
    }
    HRESULT AddComponent(const WCHAR* name, const void* data, DWORD size, DWORD) override
    {
        // Copies the bytes, so the caller's buffer may go away afterwards; a second value under
        // the same name replaces the first.
        components[name].assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return S_OK;
    }
    void set(const std::wstring& host, DWORD port)
    {
        // The size is in bytes and includes the terminator: "lan-host" takes 9 characters.
        AddComponent(DPNA_KEY_HOSTNAME, host.c_str(), static_cast<DWORD>((host.size() + 1) * sizeof(WCHAR)), DPNA_DATATYPE_STRING);
        AddComponent(DPNA_KEY_PORT, &port, sizeof port, DPNA_DATATYPE_DWORD);
    }
    // Starts at 1 for the test's own reference, so a count of 1 at the end means that every
    // wrapper has released its share.
    ULONG refs = 1;
    std::map<std::wstring, std::vector<uint8_t>> components;
};

class LocalisedTest : public LocalizerTest::Fixture {};

}  // namespace

TEST(AuthenticationTest, HashTextIsTwoCharactersPerByteWithSpacesNotZeros)
{
    Net::Authentication::Hash hash;
    const uint8_t digest[16] = {0x05, 0x00, 0x10, 0xAB, 0xFF, 0x0F, 0x01, 0x9C, 0, 0, 0, 0, 0, 0, 0x7E, 0xE7};
    std::memcpy(hash.digest, digest, 16);
    char text[40];
    // The filler makes any write visible, both behind the text and after a refused call.
    std::memset(text, '#', sizeof text);
    ASSERT_TRUE(hash.GetHashString(text, 33));
    // Each byte takes two lower-case hex characters, padded with a space: 0x05 is " 5", 0x00 is "
    // 0" and 0x10 is "10". Sixteen bytes make 32 characters, and the terminator brings the buffer
    // needed to 33.
    EXPECT_STREQ(text, " 5 010abff f 19c 0 0 0 0 0 07ee7");
    EXPECT_EQ(text[34], '#') << "nothing written past the terminator";
    std::memset(text, '#', sizeof text);
    // One character short of what the terminator needs, so the call refuses and leaves the
    // buffer's first character alone instead of cutting the text.
    EXPECT_FALSE(hash.GetHashString(text, 32));
    EXPECT_EQ(text[0], '#');
}

TEST(AuthenticationTest, EntriesKeepTheirOrderAndPackTheNames)
{
    Net::Authentication auth;
    // Both entries use the same digest, which shows that equal hashes are not merged.
    const uint8_t digest[16] = {1};
    auth.AddEntry(digest, L"Build 1.0");
    auth.AddEntry(digest, L"data.big");
    ASSERT_EQ(auth.GetHashes().size(), 2u);
    EXPECT_EQ(auth.GetNames(), (std::vector<std::wstring>{L"Build 1.0", L"data.big"}));
    const std::vector<wchar_t>& packed = auth.GetPackedNames();
    // Each name keeps its own terminator: 9 + 1 and 8 + 1 make 19 characters. The length is passed
    // explicitly because the literal would otherwise end at its first null.
    EXPECT_EQ(std::wstring(packed.begin(), packed.end()), std::wstring(L"Build 1.0\0data.big\0", 19));
}

TEST(AddressTest, PlatformAddresses)
{
    // 192.168.1.20: the bytes in network order in the low half.
    const uint64_t ip = 192u | 168u << 8 | 1u << 16 | 20u << 24;
    std::unique_ptr<Net::Address> address = Net::Address::Create(CSteamID(76561197960287930ull), ip, 27015);
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->IsPlatform());
    EXPECT_EQ(address->GetUserID(), 76561197960287930ull);
    std::wstring host = L"x";
    uint16_t port = 1;
    EXPECT_TRUE(address->GetURL(host, port));
    EXPECT_EQ(host, L"192.168.1.20");
    EXPECT_EQ(port, 27015);
    std::unique_ptr<Net::Address> noPort = Net::Address::Create(CSteamID(), 0, 0);
    EXPECT_TRUE(noPort->GetURL(host, port));
    EXPECT_EQ(host, L"0.0.0.0");
    EXPECT_EQ(port, 0);
}

TEST(AddressTest, DirectPlayFormsAreNullHere)
{
    EXPECT_EQ(Net::Address::Create(L"192.168.1.20", 6073), nullptr);
    EXPECT_EQ(Net::Address::Create(GUID{}, 6073), nullptr);
    Net::Address empty;
    // Host and port start with other values to show that a failing GetURL clears them, so a caller
    // never goes on with an old address.
    std::wstring host = L"x";
    uint16_t port = 9;
    EXPECT_FALSE(empty.GetURL(host, port));
    EXPECT_TRUE(host.empty());
    EXPECT_EQ(port, 0);
}

TEST(AddressTest, DirectPlayObjectsAreSharedByCopiesAndReadForTheirURL)
{
    FakeAddress raw;
    raw.set(L"lan-host", 6073);
    {
        // Wrapping takes a reference of its own, 1 to 2. The copy b makes 3 and the assignment to
        // c makes 4, while c itself starts with none.
        Net::Address a(&raw);
        EXPECT_EQ(raw.refs, 2u);
        Net::Address b(a);
        Net::Address c;
        c = b;
        // Self-assignment must leave the count at 4; one release too many would take away a
        // reference that another holder relies on.
        c = c;
        EXPECT_EQ(raw.refs, 4u);
        std::wstring host;
        uint16_t port = 0;
        EXPECT_TRUE(c.GetURL(host, port));
        EXPECT_EQ(host, L"lan-host");
        EXPECT_EQ(port, 6073);
        // Gives back only c's reference, 4 to 3; a and b still hold theirs until the block ends,
        // which brings the count down to 1.
        c.SetAddress(nullptr);
        EXPECT_EQ(raw.refs, 3u);
        EXPECT_FALSE(c.GetURL(host, port));
        EXPECT_TRUE(host.empty());
    }
    EXPECT_EQ(raw.refs, 1u);

    // A host without a port is not a usable URL: the call fails, and the host it could have read
    // is not left in the output.
    FakeAddress noPort;
    noPort.AddComponent(DPNA_KEY_HOSTNAME, L"h", 2 * sizeof(WCHAR), DPNA_DATATYPE_STRING);
    // Declared after the object it wraps, so it releases its reference while that object still
    // exists.
    Net::Address d(&noPort);
    std::wstring host = L"x";
    uint16_t port = 5;
    EXPECT_FALSE(d.GetURL(host, port));
    EXPECT_TRUE(host.empty());
    EXPECT_EQ(port, 0);
}

TEST(DescriptionTest, DirectPlayRecords)
{
    Net::DP8PlayerDescription player;
    DPN_PLAYER_INFO info;
    // An empty name or empty data leaves its flag clear. The same info is filled again below, so
    // Build must set the flags afresh on each call.
    player.Build(info);
    EXPECT_EQ(info.dwInfoFlags, 0u);
    player.name = L"Kesh";
    player.Build(info);
    EXPECT_EQ(info.dwInfoFlags, DPNINFO_NAME);
    EXPECT_STREQ(info.pwszName, L"Kesh");
    player.data = {1, 2, 3};
    player.Build(info);
    EXPECT_EQ(info.dwInfoFlags, DPNINFO_NAME | DPNINFO_DATA);
    EXPECT_EQ(info.dwDataSize, 3u);
    EXPECT_EQ(info.dwSize, sizeof info);

    Net::DP8SessionDescription session;
    session.sessionName = L"Game";
    session.maxPlayers = 8;
    session.application.Data1 = 0x1234;
    DPN_APPLICATION_DESC desc;
    session.Build(desc);
    EXPECT_EQ(desc.dwMaxPlayers, 8u);
    // Without a password the flag stays clear and the pointer is null, not an empty string.
    EXPECT_EQ(desc.dwFlags, 0u);
    EXPECT_EQ(desc.pwszPassword, nullptr);
    EXPECT_EQ(desc.guidApplication.Data1, 0x1234u);
    session.password = L"pw";
    session.Build(desc);
    EXPECT_EQ(desc.dwFlags, static_cast<DWORD>(DPNSESSION_REQUIREPASSWORD));
    EXPECT_STREQ(desc.pwszPassword, L"pw");

    Net::SessionInfo found;
    EXPECT_EQ(found.GetGUIDInstance().Data1, 0u);
    Net::DP8SessionInfo lan;
    lan.instance.Data2 = 7;
    // Asked through the base type, whose own answer is a zero GUID; getting 7 shows that the
    // derived session's instance is used.
    const Net::SessionInfo& base = lan;
    EXPECT_EQ(base.GetGUIDInstance().Data2, 7);
}

TEST_F(LocalisedTest, ExceptionsCarryTheirStrings)
{
    // Has to succeed before any exception below is built, as their messages come from this table;
    // hence an assertion that ends the test.
    ASSERT_TRUE(Localizer::TxtLoad(Table("network.dat",
                                         "filerange 1200 1299\nrangestart 1200 1213\n"
                                         "1200 Host not found\n1201 Invalid address\n1202 Wrong password\n"
                                         "1203 No network\n1204 Session full\n1205 Files differ\n1213 Session closed\n"
                                         "rangeend\n")
                                       .c_str()))
        << AllReports();
    const std::pair<std::wstring, std::wstring> cases[] = {
        {Net::EHostNotFound().GetMessage(), L"Host not found"},   {Net::EInvalidAddress().GetMessage(), L"Invalid address"},
        {Net::EInvalidPassword().GetMessage(), L"Wrong password"}, {Net::ENoNetwork().GetMessage(), L"No network"},
        {Net::ESessionFull().GetMessage(), L"Session full"},       {Net::EAuthenticationFailed().GetMessage(), L"Files differ"},
        {Net::ESessionClosed().GetMessage(), L"Session closed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.first, c.second);
    try {
        throw Net::ESessionFull();
    } catch (const Net::Exception& e) {
        // Caught by reference to the base class, the exception still has the message of the type
        // that was thrown.
        EXPECT_EQ(e.GetMessage(), L"Session full");
    }
}

TEST(AuthenticationFailedTest, PackedNames)
{
    // 17 characters: 5 + 1 for the first name and 10 + 1 for the second, with the nulls inside
    // counted.
    const std::wstring two(L"a.big\0locale.big\0", 17);
    WireKit::saveSeed("names", "two", WireKit::Bytes(reinterpret_cast<const uint8_t*>(two.data()),
                                                     reinterpret_cast<const uint8_t*>(two.data() + two.size())));
    // The length is given in bytes, not characters, hence the multiplication.
    EXPECT_EQ(Net::EAuthenticationFailed(two.data(), static_cast<uint32_t>(two.size() * sizeof(wchar_t))).GetFileNames(),
              (std::vector<std::wstring>{L"a.big", L"locale.big"}));
    // A zero length and a null pointer each give no names, even when the other argument looks
    // usable.
    EXPECT_TRUE(Net::EAuthenticationFailed(two.data(), 0).GetFileNames().empty());
    EXPECT_TRUE(Net::EAuthenticationFailed(nullptr, 40).GetFileNames().empty());
    EXPECT_EQ(Net::EAuthenticationFailed(std::vector<std::wstring>{L"x"}).GetFileNames().size(), 1u);

    // A damaged buffer: an empty name kept, a last name without its terminator, bytes of a partial
    // character ignored; never a read past the length (the buffer is exactly that long).
    const std::wstring damaged(L"a\0\0bc", 5);
    // Five whole characters and 3 bytes over: 23 bytes where wchar_t has 4. With a 2-byte wchar_t
    // the extra bytes would hold a whole character and the expected names would differ.
    const uint32_t bytes = static_cast<uint32_t>(damaged.size() * sizeof(wchar_t)) + 3;
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes]);
    std::memcpy(exact.get(), damaged.data(), damaged.size() * sizeof(wchar_t));
    // Filled with a non-zero value, so a tail wrongly read as text would add to the last name.
    std::memset(exact.get() + damaged.size() * sizeof(wchar_t), 0x41, 3);
    EXPECT_EQ(Net::SplitPackedNames(exact.get() + 0, bytes), (std::vector<std::wstring>{L"a", L"", L"bc"}));
    // Tries every length from nothing to the whole buffer, including cuts inside a character or a
    // name. A shorter prefix can never give more than the three names of the full one.
    for (uint32_t cut = 0; cut <= bytes; ++cut) {
        std::unique_ptr<uint8_t[]> prefix(new uint8_t[cut + 1]);
        std::memcpy(prefix.get(), exact.get(), cut);
        const std::vector<std::wstring> names = Net::SplitPackedNames(prefix.get(), cut);
        EXPECT_LE(names.size(), 3u) << cut;
    }
}

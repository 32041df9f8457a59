// COM objects, identifiers, CoCreateInstance and the service stubs.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "VRK3/Private/Emu/Win/VRK.RpcDce.h"
#include "VRK3/Private/Emu/Win/VRK.Unknown.h"
#include "VRK3/Private/Emu/Win/VRK.WinReg.h"
#include "VRK3/Public/Emu/Win/VRK.ShellAPI.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinSock2.h"

namespace {

// Formats the fields as numbers, so the text does not depend on byte order. Its 36 characters and
// a terminator fit in the 40 bytes.
std::string Text(const GUID& g)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

// Reports its own destruction through a flag that lives outside the object, so the test can look
// at it after the object is gone. The flag must outlive the object. mKeepAlive is a base class
// member and so is set in the constructor's body.
struct Counted : IUnknown_Mac {
    explicit Counted(bool* destroyed, int keepAlive = 0) : mDestroyed(destroyed) { mKeepAlive = keepAlive; }
    ~Counted() override { *mDestroyed = true; }
    bool* mDestroyed;
};

TEST(Unknown, ReferenceCountingAndQueryInterface)
{
    bool destroyed = false;
    auto* object = new Counted(&destroyed);
    // Starts as a pointer that is not null, so the checks below prove that the query wrote to it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUnknown_Mac*>(object));
    // A new object starts with one reference: the query makes it two and this call three.
    EXPECT_EQ(object->AddRef(), 3u);  // the query added one
    out = reinterpret_cast<void*>(1);
    // A failed query clears the output and adds no reference; the first Release below therefore
    // goes from 3 to 2.
    EXPECT_EQ(object->QueryInterface(IID_IStream, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(object->Release(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_FALSE(destroyed);
    // The last Release deletes the object, so it must not be touched afterwards; only the flag is
    // read.
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_TRUE(destroyed);

    bool kept = false;
    auto* keptAlive = new Counted(&kept, 1);
    // With mKeepAlive set, the count still falls to 0 but the object survives, so the test has to
    // delete it itself.
    EXPECT_EQ(keptAlive->Release(), 0u);
    EXPECT_FALSE(kept);
    delete keptAlive;
}

TEST(Identifiers, PublishedValues)
{
    const struct {
        const GUID& id;
        const char* text;
    } cases[] = {
        {VRK::VRK_uuidof<IUnknown>::uuid, "00000000-0000-0000-C000-000000000046"},
        {VRK::VRK_uuidof<IStream>::uuid, "0000000C-0000-0000-C000-000000000046"},
        {VRK::VRK_uuidof<WbemLocator>::uuid, "4590F811-1D3A-11D0-891F-00AA004B2E24"},
        {VRK::VRK_uuidof<GameExplorer>::uuid, "9A5EA990-3034-4D6F-9128-01F3C61022BC"},
        {VRK::VRK_uuidof<ID3D11Device>::uuid, "DB6F6DDB-AC77-4E88-8253-819DF9BBF140"},
        {VRK::VRK_uuidof<IDXGIFactory1>::uuid, "770AAE78-F26F-4DBA-A829-253C83D1B387"},
        {CLSID_ShellLink, "00021401-0000-0000-C000-000000000046"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.id), c.text);
    // Stored in the Windows byte order: the first field little-endian.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&IID_IStream);
    // The first field of this identifier is 0x0000000C, so its low byte comes first in memory. The
    // last eight bytes are a plain array and keep their written order, ending in 0x46.
    EXPECT_EQ(bytes[0], 0x0C);
    EXPECT_EQ(bytes[15], 0x46);
    EXPECT_EQ(sizeof(GUID), 16u);

    // All 24 type identifiers are filled and distinct.
    const GUID* all[] = {
        &VRK::VRK_uuidof<IUnknown>::uuid, &VRK::VRK_uuidof<IStream>::uuid, &VRK::VRK_uuidof<IGameExplorer>::uuid,
        &VRK::VRK_uuidof<GameExplorer>::uuid, &VRK::VRK_uuidof<IXMLDOMElement>::uuid,
        &VRK::VRK_uuidof<IXMLDOMDocument2>::uuid, &VRK::VRK_uuidof<IBackgroundCopyCallback>::uuid,
        &VRK::VRK_uuidof<IWbemLocator>::uuid, &VRK::VRK_uuidof<WbemLocator>::uuid,
        &VRK::VRK_uuidof<INetworkListManager>::uuid, &VRK::VRK_uuidof<ID3D11Texture2D>::uuid,
        &VRK::VRK_uuidof<ID3D11ShaderResourceView>::uuid, &VRK::VRK_uuidof<ID3D11Device>::uuid,
        &VRK::VRK_uuidof<ID3D11DeviceContext>::uuid, &VRK::VRK_uuidof<IDXGIDevice1>::uuid,
        &VRK::VRK_uuidof<IDXGIAdapter1>::uuid, &VRK::VRK_uuidof<IDXGIFactory1>::uuid,
        &VRK::VRK_uuidof<IDXGIDevice>::uuid, &VRK::VRK_uuidof<IDXGIAdapter>::uuid,
        &VRK::VRK_uuidof<IDXGIFactory>::uuid, &VRK::VRK_uuidof<ID3D11SwitchToRef>::uuid,
        &VRK::VRK_uuidof<ID3D11InfoQueue>::uuid, &VRK::VRK_uuidof<ID3D11ShaderReflection>::uuid,
        &VRK::VRK_uuidof<ID3D10Device>::uuid};
    // Two types sharing one identifier would leave fewer entries in the set than in the array.
    std::set<std::string> distinct;
    for (const GUID* id : all)
        distinct.insert(Text(*id));
    EXPECT_EQ(distinct.size(), 24u);
    EXPECT_EQ(distinct.count("00000000-0000-0000-0000-000000000000"), 0u);
}

TEST(Com, NoClassCanBeCreated)
{
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    const GUID zero{};
    const GUID* classes[] = {&CLSID_ShellLink, &CLSID_FilterGraph, &CLSID_DOMDocument2, &CLSID_XMLSchemaCache,
                             &VRK::VRK_uuidof<GameExplorer>::uuid, &zero, &IID_IStream};
    for (const GUID* id : classes) {
        // A recognisable value shows that a failed creation never writes the output, unlike a
        // failed QueryInterface, which clears it.
        void* out = reinterpret_cast<void*>(0x1234);
        // The answer is the same for class identifiers, an interface identifier and a zeroed one,
        // so callers must be ready for creation to fail.
        EXPECT_EQ(CoCreateInstance(*id, nullptr, CLSCTX_ALL, IID_IUnknown, &out), REGDB_E_CLASSNOTREG) << Text(*id);
        EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));  // left unchanged
    }
    CoUninitialize();
}

TEST(Com, UuidCreate)
{
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        GUID id{};
        ASSERT_EQ(UuidCreate(&id), RPC_S_OK);
        seen.insert(Text(id));
        // The mask keeps the top two bits, which must be binary 10; the other six may hold any
        // value.
        EXPECT_EQ(id.Data4[0] & 0xC0, 0x80);  // RFC 4122 variant
    }
    EXPECT_EQ(seen.size(), 100u);
    GUID viaCo{};
    EXPECT_EQ(CoCreateGuid(&viaCo), S_OK);

    // Without a random source: time, ticks, then the hardware address or the microsecond counter.
    // time() reads a coarse clock that may lag the precise one the identifier takes by a tick, so
    // the identifier's seconds are checked against a window round the call, in signed arithmetic.
    GUID fallback;
    const uint8_t address[6] = {0x00, 0x1B, 0x63, 0x84, 0x45, 0xE6};
    // Widening to int64_t before the subtraction keeps the arithmetic signed, so a clock set
    // before the offset gives a negative number instead of wrapping.
    const int64_t before = int64_t(time(nullptr)) - 978307200;
    EXPECT_EQ(VRK::Internal::FallbackUuid(&fallback, address, 6), RPC_S_OK);
    const int64_t after = int64_t(time(nullptr)) - 978307200;
    // The six address bytes open Data4 and the byte after them is zero.
    EXPECT_EQ(std::memcmp(fallback.Data4, address, 6), 0);
    EXPECT_EQ(fallback.Data4[6], 0);
    // One second of slack at each end absorbs the lag between the two clocks.
    EXPECT_GE(int64_t(fallback.Data1), before - 1);
    EXPECT_LE(int64_t(fallback.Data1), after + 1);
    // Without an address the call returns a code other than RPC_S_OK but still fills in the
    // identifier, so this result does not mean that the output is unusable.
    EXPECT_EQ(VRK::Internal::FallbackUuid(&fallback, nullptr, 0), RPC_S_UUID_NO_ADDRESS);
    uint64_t counter = 0;
    // All eight bytes of Data4 are read as one number, since the counter takes the place of both
    // the address and the zero byte.
    std::memcpy(&counter, fallback.Data4, 8);
    EXPECT_GT(counter, 0u);
}

TEST(Stubs, WinsockShellAndRegistry)
{
    WSADATA data;
    // Filling the structure first means that a field which WSAStartup leaves unwritten cannot
    // match by luck.
    std::memset(&data, 0x7F, sizeof(data));
    EXPECT_EQ(WSAStartup(0x0202, &data), 0);
    // Both version fields come back equal to the version requested.
    EXPECT_EQ(data.wVersion, 0x0202);
    EXPECT_EQ(data.wHighVersion, 0x0202);
    EXPECT_STREQ(data.szDescription, "MacOS X Sockets");
    EXPECT_STREQ(data.szSystemStatus, "");
    EXPECT_EQ(data.iMaxSockets, 255);
    EXPECT_EQ(data.iMaxUdpDg, 255);
    EXPECT_EQ(WSACleanup(), 0);

    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    info.lpFile = "http://example.invalid/";
    // Sets a known error code first, to show that the failing ShellExecuteExA leaves the last
    // error alone. Callers learn of the failure only from the FALSE result.
    SetLastError(0xDEAD);
    EXPECT_EQ(ShellExecuteExA(&info), FALSE);
    EXPECT_EQ(GetLastError(), 0xDEADu);
    CloseMacRegistry();
}

}  // namespace

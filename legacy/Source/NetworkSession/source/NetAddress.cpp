/*
 * Wraps a DirectPlay address object in a counted reference and moves a host name and port into and
 * out of it. Both Create forms go through MakeAddress, and every change of the held object goes
 * through SetAddress, which keeps the count balanced for constructors, assignment and destructor.
 */
#include "Source/NetworkSession/source/NetAddress.h"

#include <cwchar>
#include <vector>

#include "Source/NetworkSession/source/DirectPlay.h"
#include "VRK3/Public/Emu/Win/VRK.DPlay8.h"

namespace Net {

namespace {

std::unique_ptr<Address> MakeAddress(const GUID* device, const wchar_t* host, uint16_t port)
{
    IDirectPlay8Address* raw = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Address,
                                reinterpret_cast<void**>(&raw))) ||
        raw == nullptr)
        return nullptr;
    const DWORD portValue = port;
    // The first failed step clears made, and the remaining steps are skipped.
    bool made = SUCCEEDED(raw->SetSP(&DirectPlay::GetProvider()));
    if (made && device != nullptr)
        made = SUCCEEDED(raw->SetDevice(device));
    // The size is in bytes and counts the terminator: "abc" is sent as 4 characters.
    if (made && host != nullptr)
        made = SUCCEEDED(raw->AddComponent(DPNA_KEY_HOSTNAME, host, static_cast<DWORD>((std::wcslen(host) + 1) * sizeof(WCHAR)),
                                           DPNA_DATATYPE_STRING));
    if (made && port != 0)
        made = SUCCEEDED(raw->AddComponent(DPNA_KEY_PORT, &portValue, sizeof portValue, DPNA_DATATYPE_DWORD));
    std::unique_ptr<Address> address;
    if (made)
        address = std::make_unique<Address>(raw);
    // Gives up the reference from creation. On success the Address holds its own; on failure this
    // was the last one.
    raw->Release();
    return address;
}

}  // namespace

Address::Address(IDirectPlay8Address* raw) { SetAddress(raw); }

// A copy shares the same object, so a change made to it through one shows in the other.
Address::Address(const Address& other) { SetAddress(other.m_object); }

Address& Address::operator=(const Address& other)
{
    SetAddress(other.m_object);
    return *this;
}

Address::~Address() { SetAddress(nullptr); }

void Address::SetAddress(IDirectPlay8Address* raw)
{
    // Taken before the old one goes: an address given its own object keeps it.
    if (raw != nullptr)
        raw->AddRef();
    if (m_object != nullptr)
        m_object->Release();
    m_object = raw;
}

std::unique_ptr<Address> Address::Create(const wchar_t* host, uint16_t port) { return MakeAddress(nullptr, host, port); }

std::unique_ptr<Address> Address::Create(const GUID& device, uint16_t port) { return MakeAddress(&device, nullptr, port); }

bool Address::GetURL(std::wstring& host, uint16_t& port) const
{
    host.clear();
    port = 0;
    if (m_object == nullptr)
        return false;
    // The text is cut at 1024 bytes and need not arrive terminated.
    std::vector<WCHAR> name(1024 / sizeof(WCHAR) + 1, L'\0');
    // One element less than the buffer holds, so the final zero survives and ends the text.
    DWORD nameBytes = 1024;
    DWORD portValue = 0;
    DWORD portBytes = sizeof portValue;
    DWORD type = 0;
    if (FAILED(m_object->GetComponentByName(DPNA_KEY_HOSTNAME, name.data(), &nameBytes, &type)) ||
        FAILED(m_object->GetComponentByName(DPNA_KEY_PORT, &portValue, &portBytes, &type)))
        return false;
    // Set only once both reads have succeeded, so a failure leaves the cleared values.
    host = name.data();
    port = static_cast<uint16_t>(portValue);
    return true;
}

}  // namespace Net

/*
 * Holds where a session's host is and reads it back as host text and port. The Create forms take
 * one of two paths: plain fields for a platform address, or a COM object filled component by
 * component in CreateDirectPlay. SetAddress alone changes the held reference, and the
 * constructors, assignment and destructor go through it, so the counts stay balanced. GetURL tests
 * the platform flag first and looks at the DirectPlay object only without it.
 */
#include "Source/NetworkSession/source/NetAddress.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Source/Util/StringUtil.h"
#include "VRK3/Public/Emu/Win/VRK.DPlay8.h"

namespace Net {

Address::Address(IDirectPlay8Address* raw) { SetAddress(raw); }

Address::Address(const Address& other)
    : m_platform(other.m_platform), m_userId(other.m_userId), m_ip(other.m_ip), m_port(other.m_port)
{
    // m_raw is still null here from its default initializer, so this adds a reference and releases
    // nothing.
    SetAddress(other.m_raw);
}

Address& Address::operator=(const Address& other)
{
    if (this != &other) {
        SetAddress(other.m_raw);
        m_platform = other.m_platform;
        m_userId = other.m_userId;
        m_ip = other.m_ip;
        m_port = other.m_port;
    }
    return *this;
}

Address::~Address() { SetAddress(nullptr); }

void Address::SetAddress(IDirectPlay8Address* raw)
{
    // The new reference first: assigning an address its own object must not free it.
    if (raw != nullptr)
        raw->AddRef();
    if (m_raw != nullptr)
        m_raw->Release();
    m_raw = raw;
}

std::unique_ptr<Address> Address::Create(const CSteamID& user, uint64_t ip, uint16_t port)
{
    auto address = std::make_unique<Address>();
    address->m_platform = true;
    address->m_userId = user.ConvertToUint64();
    address->m_ip = ip;
    address->m_port = port;
    return address;
}

std::unique_ptr<Address> Address::Create(const wchar_t* host, uint16_t port) { return CreateDirectPlay(nullptr, host, port); }

std::unique_ptr<Address> Address::Create(const GUID& device, uint16_t port) { return CreateDirectPlay(&device, nullptr, port); }

std::unique_ptr<Address> Address::CreateDirectPlay(const GUID* device, const wchar_t* host, uint16_t port)
{
    IDirectPlay8Address* raw = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Address,
                                reinterpret_cast<void**>(&raw))) ||
        raw == nullptr)
        return nullptr;
    // AddComponent takes a pointer and a byte size, so the 16-bit port is widened into a DWORD
    // that matches the declared data type.
    const DWORD portValue = port;
    const DWORD traversal = DPNA_TRAVERSALMODE_PORTRECOMMENDED;
    bool ok = SUCCEEDED(raw->SetSP(&CLSID_DP8SP_TCPIP));
    if (ok && device != nullptr)
        ok = SUCCEEDED(raw->SetDevice(device));
    // The size is in bytes and counts the terminator: a host of 4 characters passes 5 *
    // sizeof(WCHAR).
    if (ok && host != nullptr)
        ok = SUCCEEDED(raw->AddComponent(DPNA_KEY_HOSTNAME, host, static_cast<DWORD>((std::wcslen(host) + 1) * sizeof(WCHAR)),
                                         DPNA_DATATYPE_STRING));
    if (ok && port != 0)
        ok = SUCCEEDED(raw->AddComponent(DPNA_KEY_PORT, &portValue, sizeof portValue, DPNA_DATATYPE_DWORD));
    if (ok)
        ok = SUCCEEDED(raw->AddComponent(DPNA_KEY_TRAVERSALMODE, &traversal, sizeof traversal, DPNA_DATATYPE_DWORD));
    std::unique_ptr<Address> address = ok ? std::make_unique<Address>(raw) : nullptr;
    // A successful Address took its own reference, so this drops only the one from creation; after
    // a failed step it is the last one and frees the object.
    raw->Release();
    return address;
}

bool Address::GetURL(std::wstring& host, uint16_t& port) const
{
    host.clear();
    port = 0;
    if (m_platform) {
        char dotted[32];
        std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", static_cast<unsigned>(m_ip & 0xFF),
                      static_cast<unsigned>((m_ip >> 8) & 0xFF), static_cast<unsigned>((m_ip >> 16) & 0xFF),
                      static_cast<unsigned>((m_ip >> 24) & 0xFF));
        wchar_t wide[128];
        if (!UTF8ConvertToUnicode(dotted, wide, 128))
            return false;
        host = wide;
        port = m_port;
        return true;
    }
    if (m_raw == nullptr)
        return false;
    // At most 1024 bytes of host name; the text need not arrive terminated.
    std::vector<WCHAR> name(1024 / sizeof(WCHAR) + 1, L'\0');
    DWORD nameSize = 1024;
    DWORD nameType = 0;
    DWORD portValue = 0;
    DWORD portSize = sizeof portValue;
    DWORD portType = 0;
    // Both components must be read before either result is stored, so a failure leaves the emptied
    // host and port 0.
    if (FAILED(m_raw->GetComponentByName(DPNA_KEY_HOSTNAME, name.data(), &nameSize, &nameType)) ||
        FAILED(m_raw->GetComponentByName(DPNA_KEY_PORT, &portValue, &portSize, &portType)))
        return false;
    host = name.data();
    port = static_cast<uint16_t>(portValue);
    return true;
}

}  // namespace Net

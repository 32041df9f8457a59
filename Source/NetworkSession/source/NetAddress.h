// Where a session's host is: either a platform address (a Steam user id with an IPv4 address and
// a port) or a DirectPlay address object (reference counted; never made on this platform, where
// the DirectPlay forms of Create return null). Copies share the DirectPlay object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Compat/Steam/steam_api.h"

struct GUID;
class IDirectPlay8Address;

namespace Net {

class Address {
public:
    Address() = default;
    // A DirectPlay address; takes a reference of its own.
    explicit Address(IDirectPlay8Address* raw);
    Address(const Address& other);
    Address& operator=(const Address& other);
    virtual ~Address();

    // A platform address; never fails.
    static std::unique_ptr<Address> Create(const CSteamID& user, uint64_t ip, uint16_t port);
    // A DirectPlay address of the TCP/IP provider with the host name (when given), the port (when
    // not 0) and traversal mode 2; null when the address object cannot be made (always here).
    static std::unique_ptr<Address> Create(const wchar_t* host, uint16_t port);
    static std::unique_ptr<Address> Create(const GUID& device, uint16_t port);

    // Platform: the IPv4 address as dotted text and the stored port (also 0), true. DirectPlay:
    // its "hostname" and "port" components. On failure the host is emptied, the port is 0 and
    // the answer is false.
    virtual bool GetURL(std::wstring& host, uint16_t& port) const;

    void SetAddress(IDirectPlay8Address* raw);
    IDirectPlay8Address* GetRaw() const { return m_raw; }
    bool IsPlatform() const { return m_platform; }
    uint64_t GetUserID() const { return m_userId; }
    // The four address bytes in network order in the low half.
    uint64_t GetIP() const { return m_ip; }
    uint16_t GetPort() const { return m_port; }

private:
    static std::unique_ptr<Address> CreateDirectPlay(const GUID* device, const wchar_t* host, uint16_t port);

    bool m_platform = false;
    IDirectPlay8Address* m_raw = nullptr;
    uint64_t m_userId = 0;
    uint64_t m_ip = 0;
    uint16_t m_port = 0;
};

}  // namespace Net

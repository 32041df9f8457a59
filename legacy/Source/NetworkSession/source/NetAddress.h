// Where a legacy session's host is: one counted reference to a DirectPlay address object. The
// legacy program has no platform addresses. On this platform the address class cannot be made, so
// Create gives no address.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct GUID;
class IDirectPlay8Address;

namespace Net {

class Address {
public:
    Address() = default;
    // Takes a reference of its own.
    explicit Address(IDirectPlay8Address* raw);
    Address(const Address& other);
    Address& operator=(const Address& other);
    ~Address();

    // A new address of the session's provider with the component "hostname" (the text and its
    // terminator; none for a null host) and, when the port is not 0, "port"; null on any failure.
    static std::unique_ptr<Address> Create(const wchar_t* host, uint16_t port);
    // The same without a host name, on a device.
    static std::unique_ptr<Address> Create(const GUID& device, uint16_t port);

    // The "hostname" (at most 1024 bytes) and "port" components; when either is missing the host
    // is emptied, the port is 0 and the answer is false.
    bool GetURL(std::wstring& host, uint16_t& port) const;

    void SetAddress(IDirectPlay8Address* raw);
    IDirectPlay8Address* GetRaw() const { return m_raw; }

private:
    IDirectPlay8Address* m_raw = nullptr;
};

}  // namespace Net

// Where a legacy session's host is: one counted reference to a DirectPlay address object (the
// legacy program has no platform addresses). On this platform the address class cannot be made,
// so Create gives no address.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct GUID;
class IDirectPlay8Address;

namespace Net {

class Address {
public:
    // No object.
    Address() = default;
    // Refers to the object with a reference of its own.
    explicit Address(IDirectPlay8Address* object);
    Address(const Address& that);
    Address& operator=(const Address& that);
    ~Address();

    // An address of the session's provider carrying "hostname" (the text and its terminator;
    // none for a null text) and, unless the port is 0, "port"; null on any failure.
    static std::unique_ptr<Address> Create(const wchar_t* hostName, std::uint16_t portNumber);
    // The same on a device, without a host name.
    static std::unique_ptr<Address> Create(const GUID& device, std::uint16_t portNumber);

    // "hostname" (at most 1024 bytes) and "port"; with either missing the text is emptied, the
    // port is 0 and the answer false.
    bool GetURL(std::wstring& hostName, std::uint16_t& portNumber) const;

    // Refers to another object (or none), keeping the old one until the new one is held.
    void SetAddress(IDirectPlay8Address* object);
    IDirectPlay8Address* GetRaw() const { return m_object; }

private:
    IDirectPlay8Address* m_object = nullptr;
};

}  // namespace Net

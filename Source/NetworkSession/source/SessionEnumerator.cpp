#include "Source/NetworkSession/source/SessionEnumerator.h"

#include <cstring>

#include "Source/NetworkSession/source/NetException.h"

namespace Net {

namespace {

// How often and how long the hosts are asked; 0 takes the provider's defaults.
constexpr DWORD kEnumCount = 0;
constexpr DWORD kRetryInterval = 0;
constexpr DWORD kTimeout = 0;

}  // namespace

SessionEnumerator::SessionEnumerator(const GUID& application, const Address* host)
{
    DPN_APPLICATION_DESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = 72;
    desc.guidApplication = application;
    std::unique_ptr<Address> device = Address::Create(GetProvider(), 0);
    if (device == nullptr)
        throw ENoNetwork();
    IDirectPlay8Address* hostRaw = host != nullptr ? host->GetRaw() : nullptr;
    if (FAILED(m_transport->EnumHosts(&desc, hostRaw, device->GetRaw(), nullptr, 0, kEnumCount, kRetryInterval, kTimeout,
                                      nullptr, &m_enumeration, DPNENUMHOSTS_OKTOQUERYFORADDRESSING)))
        throw ENoNetwork();
}

SessionEnumerator::~SessionEnumerator()
{
    if (m_transport != nullptr && m_enumeration != 0)
        m_transport->CancelAsyncOperation(m_enumeration, 0);
    // No response may reach the list once it goes: closed, the transport's callbacks have ended.
    if (m_transport != nullptr)
        m_transport->Close(0);
}

HRESULT SessionEnumerator::Callback(DWORD type, void* message)
{
    if (type == DPN_MSGID_ENUM_HOSTS_RESPONSE && message != nullptr) {
        CSLock lock(m_lock);
        CB_EnumHost(*static_cast<const DPNMSG_ENUM_HOSTS_RESPONSE*>(message));
    }
    return DPN_OK;
}

}  // namespace Net

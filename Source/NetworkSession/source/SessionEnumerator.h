// LAN host discovery over a DirectPlay transport: the constructor starts enumerating the hosts of
// an application (at an address, or by broadcast without one), the destructor cancels it, and the
// responses, on the transport's threads, become found-host records under the enumerator's lock.
#pragma once

#include <vector>

#include "Source/FileIO/CriticalSection.h"
#include "Source/NetworkSession/source/DirectPlay.h"
#include "Source/NetworkSession/source/MTAutoHandle.h"
#include "Source/NetworkSession/source/NetDescriptions.h"

namespace Net {

class SessionEnumerator : public DirectPlay {
public:
    // Throws Net::ENoNetwork when the transport cannot be made or the enumeration not started.
    SessionEnumerator(const GUID& application, const Address* host);
    ~SessionEnumerator() override;

    // Copies the found hosts out, in the order found, under the lock; whether there was any.
    template <class OutputIterator>
    bool GetSessionList(OutputIterator out) const
    {
        CSLock lock(m_lock);
        for (const FoundSession& session : m_sessions)
            *out++ = session;
        return !m_sessions.empty();
    }

protected:
    HRESULT Callback(DWORD type, void* message) override;
    // One enumeration response, under the lock.
    void CB_EnumHost(const DPNMSG_ENUM_HOSTS_RESPONSE& response);

private:
    DPNHANDLE m_enumeration = 0;
    mutable Plat::CriticalSection m_lock;
    std::vector<FoundSession> m_sessions;
};

}  // namespace Net

// One LAN enumeration response, under the enumerator's lock: a known instance is a repeated answer
// and changes nothing; a host at the responder's address (the transport compares) is replaced by
// the new record; otherwise the record is appended.
#include "Source/NetworkSession/source/SessionEnumerator.h"

namespace Net {

void SessionEnumerator::CB_EnumHost(const DPNMSG_ENUM_HOSTS_RESPONSE& response)
{
    const GUID instance = response.pApplicationDescription != nullptr ? response.pApplicationDescription->guidInstance : GUID{};
    for (SessionInfo& known : m_sessions) {
        if (known.instance == instance)
            return;
        if (known.hostAddress.GetRaw() != nullptr && response.pAddressSender != nullptr &&
            known.hostAddress.GetRaw()->IsEqual(response.pAddressSender) == S_OK) {
            known = SessionInfo(response);
            return;
        }
    }
    m_sessions.emplace_back(response);
}

}  // namespace Net

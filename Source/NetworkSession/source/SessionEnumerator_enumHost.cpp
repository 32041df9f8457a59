// One LAN enumeration response: the record of the same session instance is refreshed, a new
// instance is appended.
#include <algorithm>

#include "Source/NetworkSession/source/SessionEnumerator.h"

namespace Net {

// Runs under m_lock, which Callback takes first, so GetSessionList never copies a half-updated
// list.
void SessionEnumerator::CB_EnumHost(const DPNMSG_ENUM_HOSTS_RESPONSE& response)
{
    if (response.pApplicationDescription == nullptr)
        return;
    const DPN_APPLICATION_DESC& desc = *response.pApplicationDescription;
    DP8SessionInfo info;
    info.instance = desc.guidInstance;
    info.roundTripMs = response.dwRoundTripLatencyMS;
    info.maxPlayers = desc.dwMaxPlayers;
    info.currentPlayers = desc.dwCurrentPlayers;
    info.hasPassword = (desc.dwFlags & DPNSESSION_REQUIREPASSWORD) != 0;
    if (desc.pwszSessionName != nullptr)
        info.sessionName = desc.pwszSessionName;
    info.hostAddress = Address(response.pAddressSender);
    info.deviceAddress = Address(response.pAddressDevice);
    // The bytes are copied into the record, which outlives the response message and must not point
    // into it.
    if (response.pvResponseData != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(response.pvResponseData);
        info.responseData.assign(bytes, bytes + response.dwResponseDataSize);
    }
    // The instance GUID alone decides identity. A host that answers three times keeps one entry at
    // its first position, with the latest latency and player count, while two sessions that share
    // a name but differ in GUID get two entries.
    auto same = std::find_if(m_sessions.begin(), m_sessions.end(),
                             [&](const DP8SessionInfo& known) { return known.instance == info.instance; });
    if (same != m_sessions.end())
        *same = info;
    else
        m_sessions.push_back(info);
}

}  // namespace Net

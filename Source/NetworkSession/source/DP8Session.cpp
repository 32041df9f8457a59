/*
 * Checks the arguments for joining or hosting a LAN session and then ends in an exception on every
 * path. The DirectPlay base is constructed before either body runs, so without a transport its
 * ENoNetwork comes ahead of these checks.
 */
#include "Source/NetworkSession/source/DP8Session.h"

#include <stdexcept>

#include "Source/NetworkSession/source/NetException.h"

namespace Net {

DP8Session::DP8Session(const GUID&, const Authentication& authentication, const Address* host, const wchar_t*,
                       const DP8PlayerDescription& player)
{
    // Reached only with a transport, which this platform never creates.
    m_authentication = authentication;
    if (host == nullptr || host->GetRaw() == nullptr)
        throw std::invalid_argument("Session (Connect): Invalid host address");
    if (player.name.empty())
        throw std::invalid_argument("Session (Connect): Invalid player name");
    // The bases are complete by now, so this throw runs the DirectPlay destructor, which hands the
    // transport on for release.
    throw ENoNetwork();
}

DP8Session::DP8Session(const Authentication& authentication, const DP8SessionDescription& description,
                       const DP8PlayerDescription& player, uint16_t)
{
    m_authentication = authentication;
    // One player is refused, two are accepted.
    if (description.maxPlayers < 2)
        throw std::invalid_argument("Session (Host): Invalid number of players");
    if (description.sessionName.empty())
        throw std::invalid_argument("Session (Host): Invalid session name");
    if (player.name.empty())
        throw std::invalid_argument("Session (Host): Invalid player name");
    throw ENoNetwork();
}

}  // namespace Net

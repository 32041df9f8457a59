// The legacy session's value types: the hosted or joined session's description, a player's
// description, a host found on the LAN and (NetAuthentication.h) the digests a joiner must match.
// Each converts from the DirectPlay record and, for the descriptions, back (Build: the record's
// pointers refer into the description).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/NetAuthentication.h"
#include "VRK3/Public/Emu/Win/VRK.DPlay8.h"

namespace Net {

// The Windows 32-bit sizes the transport's records are given.
constexpr DWORD kApplicationDescSize = 72;
constexpr DWORD kPlayerInfoSize = 24;

class SessionDescription {
public:
    SessionDescription() = default;
    // An absent name or password is empty.
    explicit SessionDescription(const DPN_APPLICATION_DESC& desc);
    // Size 72; flags 4 (the host may migrate), 132 with a password; the application, the most
    // players, the name, the password and the application data when not empty.
    void Build(DPN_APPLICATION_DESC& desc) const;

    std::wstring sessionName;
    std::wstring password;
    std::uint32_t currentPlayers = 0;
    std::uint32_t maxPlayers = 0;
    std::vector<std::uint8_t> applicationData;
    GUID application = {};
};

class PlayerDescription {
public:
    PlayerDescription() = default;
    // The name with the name bit (1), the data with the data bit (2).
    explicit PlayerDescription(const DPN_PLAYER_INFO& info);
    // Size 24; flags 1 with a name, plus 2 with data.
    void Build(DPN_PLAYER_INFO& info) const;

    std::wstring name;
    std::vector<std::uint8_t> data;
};

// One host a LAN enumeration found.
class SessionInfo {
public:
    SessionInfo() = default;
    explicit SessionInfo(const DPNMSG_ENUM_HOSTS_RESPONSE& response);

    Address hostAddress;
    Address deviceAddress;
    GUID instance = {};
    std::uint32_t roundTripMs = 0;
    std::uint32_t maxPlayers = 0;
    std::uint32_t currentPlayers = 0;
    // Bit 7 of the session flags.
    bool hasPassword = false;
    std::wstring sessionName;
    std::vector<std::uint8_t> responseData;
};

// The record a LAN enumeration keeps of each host it found.
using FoundSession = SessionInfo;

}  // namespace Net

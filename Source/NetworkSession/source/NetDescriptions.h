// The value types that the lobby screens exchange with sessions: the session being hosted or
// joined, the local player, one entry of a LAN enumeration and (NetAuthentication.h) the digests
// of the local data files. Plain values, copied freely.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/NetworkSession/source/NetAddress.h"
#include "Source/NetworkSession/source/NetAuthentication.h"
#include "VRK3/Public/Emu/Win/VRK.DPlay8.h"

namespace Net {

class SessionDescription {
public:
    virtual ~SessionDescription() = default;
    // Fills a DirectPlay application description; its pointers refer into this object.
    virtual void Build(DPN_APPLICATION_DESC& desc) const;

    // Not empty when hosting.
    std::wstring sessionName;
    // Empty: no password.
    std::wstring password;
    // Filled when read back.
    uint32_t currentPlayers = 0;
    // At least 2 when hosting.
    uint32_t maxPlayers = 0;
    std::vector<uint8_t> applicationData;
};

class SteamSessionDescription : public SessionDescription {
public:
    // The platform application id.
    uint32_t appId = 0;
};

class DP8SessionDescription : public SessionDescription {
public:
    void Build(DPN_APPLICATION_DESC& desc) const override;

    GUID application = {};
};

class PlayerDescription {
public:
    virtual ~PlayerDescription() = default;
    // Fills a DirectPlay player information record: flags 1 with a name, 2 with data; its
    // pointers refer into this object.
    virtual void Build(DPN_PLAYER_INFO& info) const;

    // Not empty when hosting or joining.
    std::wstring name;
    std::vector<uint8_t> data;
};

class SteamPlayerDescription : public PlayerDescription {};
class DP8PlayerDescription : public PlayerDescription {};

// One session found by a LAN enumeration.
class SessionInfo {
public:
    virtual ~SessionInfo() = default;
    // All zero here.
    virtual GUID GetGUIDInstance() const;

    uint32_t roundTripMs = 0;
    uint32_t maxPlayers = 0;
    uint32_t currentPlayers = 0;
    bool hasPassword = false;
    std::wstring sessionName;
    Address hostAddress;
    Address deviceAddress;
    std::vector<uint8_t> responseData;
};

class DP8SessionInfo : public SessionInfo {
public:
    GUID GetGUIDInstance() const override { return instance; }

    GUID instance = {};
};

// The record a LAN enumeration keeps of each host it found.
using FoundSession = DP8SessionInfo;

}  // namespace Net

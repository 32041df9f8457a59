// Stand-in for the Steam client library's calls that the game makes.
#pragma once

#include <cstdint>

// A 64-bit Steam id (a user, a lobby); 0 means none.
class CSteamID {
public:
    CSteamID() = default;
    explicit CSteamID(uint64_t id) : m_id(id) {}
    uint64_t ConvertToUint64() const { return m_id; }
    bool IsValid() const { return m_id != 0; }
    bool operator==(const CSteamID& other) const { return m_id == other.m_id; }
    bool operator!=(const CSteamID& other) const { return m_id != other.m_id; }

private:
    uint64_t m_id = 0;
};

// Starts the Steam client library. Without a local broker (configured for multiplayer tests)
// there is no Steam client, and the call fails: single-player runs with Steam off.
bool SteamAPI_Init();
// Ends the client library's session; nothing without one.
void SteamAPI_Shutdown();
// Delivers the callbacks the client has queued (none without a client).
void SteamAPI_RunCallbacks();

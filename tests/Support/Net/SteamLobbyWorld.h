// A Steam client with lobbies the test lays out, for the suites of the lobby peer and of the lobby's
// Steam back-end: lobby data, members and their data, list results; every call that changes
// something is recorded in order as a line of text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Compat/Steam/SteamBackend.h"
#include "Compat/Steam/steam_api.h"

namespace SteamLobbyKit {

// The account type is part of the packed id, so LobbyId(5) and UserId(5) differ and can stand side
// by side in one test.
inline uint64_t LobbyId(uint32_t n) { return CSteamID(n, 0x40000, k_EAccountTypeChat, k_EUniversePublic).ConvertToUint64(); }
inline uint64_t UserId(uint32_t n) { return CSteamID(n, 1, k_EAccountTypeIndividual, k_EUniversePublic).ConvertToUint64(); }

// A Steam client with lobbies the test lays out; every call that changes something is recorded
// in order as a line of text.
class LobbyWorld : public SteamBackend {
public:
    // The test fills this in directly: JoinLobby and LeaveLobby leave `members` as it is. The
    // order of `members` is the order GetLobbyMemberByIndex reports, and `memberData` is keyed by
    // user id independently of it, so a user can have data without being listed.
    struct Lobby {
        int limit = 0;
        std::vector<uint64_t> members;
        std::map<std::string, std::string> data;
        std::map<uint64_t, std::map<std::string, std::string>> memberData;
    };

    bool Init() override { return true; }
    CSteamID GetSteamID() override { return CSteamID(self); }
    // The pointer refers to the string inside `names`, so it holds only until that entry is
    // changed or erased; a user without an entry gets "".
    const char* GetFriendPersonaName(CSteamID user) override
    {
        auto it = names.find(user.ConvertToUint64());
        return it != names.end() ? it->second.c_str() : "";
    }
    uint32_t GetUserRestrictions() override { return restrictions; }
    bool SetRichPresence(const char* key, const char* value) override { return Record(std::string("presence ") + key + "=" + value), true; }
    // Makes no entry in `lobbies` and posts no result: the test lays out the lobby and answers the
    // handle itself. The type is recorded as its number.
    SteamAPICall_t CreateLobby(ELobbyType type, int maxMembers) override
    {
        Record("create " + std::to_string(type) + " " + std::to_string(maxMembers));
        // Each create, join or list request overwrites `lastCall`, so a test that answers an
        // earlier request later must have kept its handle.
        return lastCall = SteamStandIn::NewCallHandle();
    }
    SteamAPICall_t JoinLobby(CSteamID lobby) override
    {
        Record("join " + std::to_string(lobby.ConvertToUint64()));
        return lastCall = SteamStandIn::NewCallHandle();
    }
    void LeaveLobby(CSteamID lobby) override { Record("leave " + std::to_string(lobby.ConvertToUint64())); }
    void SetLobbyGameServer(CSteamID, uint32_t ip, uint16_t port, CSteamID server) override
    {
        Record("server " + std::to_string(ip) + " " + std::to_string(port) + " " + std::to_string(server.ConvertToUint64()));
    }
    void AddRequestLobbyListResultCountFilter(int count) override { Record("count " + std::to_string(count)); }
    void AddRequestLobbyListStringFilter(const char* key, const char* value, ELobbyComparison comparison) override
    {
        Record(std::string("filter ") + key + "=" + value + " " + std::to_string(comparison));
    }
    void AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter distance) override { Record("distance " + std::to_string(distance)); }
    // The filters recorded before this do not narrow anything; the result is whatever ids the test
    // hands to DeliverList.
    SteamAPICall_t RequestLobbyList() override { return Record("list"), lastCall = SteamStandIn::NewCallHandle(); }
    bool RequestLobbyData(CSteamID lobby) override { return Record("data? " + std::to_string(lobby.ConvertToUint64())), true; }
    CSteamID GetLobbyByIndex(int index) override
    {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? CSteamID(list[static_cast<size_t>(index)]) : CSteamID();
    }
    const char* GetLobbyData(CSteamID lobby, const char* key) override
    {
        // A lookup with find, so that asking about an unknown lobby does not create it.
        auto it = lobbies.find(lobby.ConvertToUint64());
        if (it == lobbies.end() || it->second.data.count(key) == 0)
            return "";
        return it->second.data[key].c_str();
    }
    bool SetLobbyData(CSteamID lobby, const char* key, const char* value) override
    {
        // The line carries no lobby id, so the same key and value set on two lobbies read alike in
        // `calls`.
        Record(std::string("set ") + key + "=" + value);
        lobbies[lobby.ConvertToUint64()].data[key] = value;
        return true;
    }
    // The [] lookup adds an empty lobby for an unknown id, which then reports 0 members and a
    // limit of 0.
    int GetNumLobbyMembers(CSteamID lobby) override { return static_cast<int>(lobbies[lobby.ConvertToUint64()].members.size()); }
    bool SetLobbyMemberLimit(CSteamID lobby, int limit) override
    {
        Record("limit " + std::to_string(limit));
        lobbies[lobby.ConvertToUint64()].limit = limit;
        return true;
    }
    int GetLobbyMemberLimit(CSteamID lobby) override { return lobbies[lobby.ConvertToUint64()].limit; }
    CSteamID GetLobbyMemberByIndex(CSteamID lobby, int index) override
    {
        const auto& members = lobbies[lobby.ConvertToUint64()].members;
        return index >= 0 && static_cast<size_t>(index) < members.size() ? CSteamID(members[static_cast<size_t>(index)]) : CSteamID();
    }
    const char* GetLobbyMemberData(CSteamID lobby, CSteamID member, const char* key) override
    {
        // Reading adds empty entries for an unknown lobby or member, but not for the key.
        auto& values = lobbies[lobby.ConvertToUint64()].memberData[member.ConvertToUint64()];
        return values.count(key) != 0 ? values[key].c_str() : "";
    }
    void SetLobbyMemberData(CSteamID lobby, const char* key, const char* value) override
    {
        // Stored under `self`, since the call names no member; a test gives other members their
        // data through `memberData`.
        lobbies[lobby.ConvertToUint64()].memberData[self][key] = value;
    }

    void Record(const std::string& line) { calls.push_back(line); }
    // The recorded calls that start with `prefix`, in order.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> found;
        // rfind from position 0 matches only at the start of a line: "set " finds "set a=b" but
        // not "server 1 2 3".
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }
    // A list result of `ids`, delivered.
    void DeliverList(std::vector<uint64_t> ids)
    {
        // Set before the callbacks run, because a handler told of, say, 3 matches may fetch
        // indexes 0 to 2 through GetLobbyByIndex at once.
        list = std::move(ids);
        LobbyMatchList_t result;
        result.m_nLobbiesMatching = static_cast<uint32_t>(list.size());
        // The same result goes out both as the answer to `lastCall` and as a plain callback. A
        // create or join made after RequestLobbyList would have replaced that handle.
        SteamStandIn::PostCallResult(lastCall, result);
        SteamStandIn::PostCallback(result);
        SteamAPI_RunCallbacks();
    }

    uint64_t self = UserId(5);
    uint32_t restrictions = 0;
    SteamAPICall_t lastCall = 0;
    std::map<uint64_t, Lobby> lobbies;
    std::vector<uint64_t> list;
    std::map<uint64_t, std::string> names;
    // Grows for the object's whole life; a test that wants only later calls clears it itself.
    std::vector<std::string> calls;
};

}  // namespace SteamLobbyKit

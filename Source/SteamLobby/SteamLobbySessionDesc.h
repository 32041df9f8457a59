// The descriptions the lobby peers of both editions hand to the lobby screens: a lobby's settings
// as name and value pairs, one member, and the kind of a chat line.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The name and value pairs that describe one lobby, in insertion order.
class SteamLobbySessionDesc {
public:
    void Clear() { m_params.clear(); }
    unsigned long GetParamCount() const { return static_cast<unsigned long>(m_params.size()); }
    // Null when i is out of range.
    const char* GetName(unsigned long i) const;
    const char* GetValue(unsigned long i) const;
    // Ignored for a null or empty name; a null value is the empty text; an existing pair takes the
    // value, else a pair is appended.
    void SetParam(const char* name, const char* value);
    // The value in decimal.
    void SetParam(const char* name, unsigned long long value);
    // The first pair with exactly this name; -1 for none (or a null or empty name).
    int FindParamIndex(const char* name) const;
    const char* FindParam(const char* name) const;

private:
    std::vector<std::pair<std::string, std::string>> m_params;
};

// One lobby member.
struct SteamLobbyPlayerDesc {
    std::string name;
    std::string secondName;
    bool flag = false;
};

enum SteamLobbyChatType : int { SteamLobbyChatType_Normal = 0 };

// Player profiles. Stand-in of the current profile and its game options, which the game applies
// when it starts; the profiles issue completes it.
#pragma once

#include <string>

#include "Source/Engine/MD5Hash.h"

// stand-in: qv_frontend
class PlayerProfileGameOptions {
public:
    void Apply();
};

class PlayerProfile {
public:
    explicit PlayerProfile(const wchar_t* name) : m_name(name) {}
    const std::wstring& GetName() const { return m_name; }
    PlayerProfileGameOptions& GetGameOptions() { return m_gameOptions; }
    // The key lastmpgamerules: true and the 16 bytes when it holds exactly 16 bytes.
    bool GetLastMPGameRules(MD5Hash& out) const;
    void SetLastMPGameRulesBytes(const std::string& bytes) { m_lastMPGameRules = bytes; }

private:
    std::wstring m_name;
    PlayerProfileGameOptions m_gameOptions;
    std::string m_lastMPGameRules;
};

// stand-in: qv_frontend
class PlayerProfileMan {
public:
    static PlayerProfileMan* Instance();
    // The current profile, or null.
    PlayerProfile* GetCurrentProfile() const { return m_current; }
    // Not owned (stand-in).
    void SetCurrentProfile(PlayerProfile* profile) { m_current = profile; }

private:
    PlayerProfile* m_current = nullptr;
};

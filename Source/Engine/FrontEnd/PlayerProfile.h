// Player profiles. Stand-in of the current profile and its game options, which the game applies
// when it starts; the profiles issue completes it.
#pragma once

#include <string>

class PlayerProfileGameOptions {
public:
    void Apply();
};

class PlayerProfile {
public:
    explicit PlayerProfile(const wchar_t* name) : m_name(name) {}
    const std::wstring& GetName() const { return m_name; }
    PlayerProfileGameOptions& GetGameOptions() { return m_gameOptions; }

private:
    std::wstring m_name;
    PlayerProfileGameOptions m_gameOptions;
};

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

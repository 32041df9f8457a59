// Player profiles. Stand-in of the current profile and its game options, which the game applies
// when it starts; the profiles issue completes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MD5Hash.h"

class KeyBindingList;
class LuaConfig;

// stand-in: qv_frontend
class PlayerProfileGameOptions {
public:
    void Apply();
};

class PlayerProfile {
public:
    explicit PlayerProfile(const wchar_t* name) : m_name(name) {}
    const std::wstring& GetName() const { return m_name; }
    // The name the player plays under: the profile's name.
    const std::wstring& GetPlayerName() const { return m_name; }
    PlayerProfileGameOptions& GetGameOptions() { return m_gameOptions; }
    // The key lastmpgamerules: true and the 16 bytes when it holds exactly 16 bytes.
    bool GetLastMPGameRules(MD5Hash& out) const;
    void SetLastMPGameRulesBytes(const std::string& bytes) { m_lastMPGameRules = bytes; }

    // The key bindings kept in the profile's options (the state's current table): the table
    // "keys" of "ControlsOptions" is written afresh with every binding of `current` that the
    // defaults lack (by unique id) or hold on other keys, numbered from 1.
    static void SaveKeyBindings(LuaConfig& options, const KeyBindingList& current, const KeyBindingList& defaults);
    // When the options hold that table: `current` becomes the defaults with the saved bindings
    // merged in (unidentified ones too). False, `current` untouched, without the table.
    static bool LoadKeyBindings(LuaConfig& options, KeyBindingList& current, const KeyBindingList& defaults);

    // The taskbar phase kept in the profile (0 to 3; what the taskbar stored, also out of range).
    int32_t GetTaskbarPhase() const { return m_taskbarPhase; }
    void SetTaskbarPhase(int32_t phase) { m_taskbarPhase = phase; }
    // Writes the profile (stand-in: counted, no profile files are written yet).
    // stand-in: qv_frontend
    void Save() { ++m_saves; }
    uint32_t saveCount() const { return m_saves; }

private:
    int32_t m_taskbarPhase = 0;
    uint32_t m_saves = 0;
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
    // The profiles the manager holds, in creation order (stand-in: no profile files are read or
    // written yet; the command-line start creates one when there is none).
    uint32_t GetProfileCount() const { return static_cast<uint32_t>(m_profiles.size()); }
    PlayerProfile* GetProfile(uint32_t index) { return index < m_profiles.size() ? m_profiles[index].get() : nullptr; }
    PlayerProfile* ProfileCreate(const wchar_t* name);
    // Forgets every profile it holds (the current one too when it is one of them).
    void ClearProfiles();

private:
    PlayerProfile* m_current = nullptr;
    std::vector<std::unique_ptr<PlayerProfile>> m_profiles;
};

namespace UI {
// The front end's switch of the in-game taskbar: ignore the profile's taskbar phase (start in phase
// 0) or apply it, once the taskbar next updates.
void FE_TaskbarIgnoreProfilePhase(bool ignore);
// Gives the taskbar its way to the current profile's phase.
void FE_InstallTaskbarProfile();
}  // namespace UI

// A computer player as far as the game task reaches it: made for a player slot with its script
// and thinking once a step. Its plans, script and save come with the legacy computer player. Game
// thread only.
#pragma once

#include <cstdint>
#include <string>

// stand-in: qv_cpuplayer_prevel
class QV2CpuPlayer {
public:
    void Init(uint32_t playerIndex, const std::string& scriptPath);
    void Think(float dt);
    uint32_t getPlayerIndex() const { return m_playerIndex; }
    const std::string& getScriptPath() const { return m_scriptPath; }
    // A disabled computer player thinks without acting (a campaign's first slot handed back).
    void Enable(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

private:
    uint32_t m_playerIndex = 0;
    std::string m_scriptPath;
    bool m_enabled = true;
};

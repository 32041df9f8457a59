// The game being set up or played. Only the part that the engine platform reads exists so far:
// whether settings exist and their rules format (0 campaign, 1 local game, 2 network game); the
// front end brings the rest.
#pragma once

#include <cstdint>

class GameSettings {
public:
    enum RulesFormat : int32_t { RF_CAMPAIGN = 0, RF_SKIRMISH = 1, RF_MULTIPLAYER = 2 };

    // Makes these the current settings (replacing and deleting any earlier ones).
    static GameSettings* Create(int32_t rulesFormat);
    static GameSettings* Instance() { return s_instance; }
    static bool Started() { return s_instance != nullptr; }
    // Deletes the current settings; true.
    static bool Shutdown();

    int32_t getRulesFormat() const { return m_rulesFormat; }

private:
    explicit GameSettings(int32_t rulesFormat) : m_rulesFormat(rulesFormat) {}

    static GameSettings* s_instance;
    int32_t m_rulesFormat;
};

// A legacy player's build items as far as the player reaches them: the build script of its race
// read by path. The items, their prerequisites and restrictions come with the legacy production.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>

class Player;

// stand-in: qv_players_prevel
class BuildManager {
public:
    explicit BuildManager(Player* player) : m_player(player) {}
    // Runs the script; false when it does not load. The number of its "build" table's entries is
    // kept (the items themselves come with the production).
    bool LoadScripts(const char* path);
    const std::string& getLoadedPath() const { return m_path; }
    uint32_t getItemCount() const { return m_items; }

private:
    Player* m_player;
    std::string m_path;
    uint32_t m_items = 0;
};

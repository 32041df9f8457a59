// A legacy player's build items as far as the player reaches them: the build script of its race
// read by path, and its chunk inside its player's record (the script's path and its entry count). The
// items, their prerequisites and restrictions come with the legacy production. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/SaveRows.h"
#include "Source/Engine/Saveable.h"

class Player;

// stand-in: qv_players_prevel
class BuildManager : public Saveable {
public:
    explicit BuildManager(Player* player) : m_player(player) {}

    // The chunk "BuildManager", written inside the player's record.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "BuildManager"; }
    bool isDeterministic() const override { return true; }

    // Runs the script; false when it does not load. The number of its "build" table's entries is
    // kept (the items themselves come with the production).
    bool LoadScripts(const char* path);
    const std::string& getLoadedPath() const { return m_path; }
    uint32_t getItemCount() const { return m_items; }

private:
    static const SaveData s_rows[2];

    Player* m_player;
    std::string m_path;
    uint32_t m_items = 0;
};

// What both editions' match drivers share of their protocol: the level's data folder, the seconds
// "--save-at" names, the losses' lines, the harvested income the "I" lines print and the running
// hash of the orders the computer players sent, which each "T" line prints. The order type
// is the edition's own (its header at the same path); both encode an order with Serialize.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"

namespace CpuMatchProtocol {

// The whole file, false when it cannot be read.
inline bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The data folder of a level file: the folder above its "LevelData" folder, else its own folder.
inline std::string DataFolderOf(const std::string& level)
{
    const size_t at = level.rfind("/LevelData/");
    if (at != std::string::npos)
        return level.substr(0, at);
    const size_t slash = level.rfind('/');
    return slash != std::string::npos ? level.substr(0, slash) : ".";
}

// "T", "A-B" and lists of them separated by commas; false for anything else.
inline bool SaveSeconds(const std::string& text, std::vector<int>& seconds)
{
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        std::smatch found;
        if (std::regex_match(item, found, std::regex("([0-9]+)(-([0-9]+))?"))) {
            const int first = std::atoi(found[1].str().c_str());
            const int last = found[3].matched ? std::atoi(found[3].str().c_str()) : first;
            for (int t = first; t <= last; ++t)
                seconds.push_back(t);
        } else {
            return false;
        }
    }
    return !seconds.empty();
}

// A player's squadrons after a tick against those it had: "L tick player n" for n lost, "E tick
// player" when the last went; `fielded` becomes the count now.
inline void PrintLosses(int tick, uint32_t player, size_t& fielded, size_t now)
{
    if (now < fielded)
        std::printf("L %d %u %zu\n", tick, player, fielded - now);
    if (now == 0 && fielded != 0)
        std::printf("E %d %u\n", tick, player);
    fielded = now;
}

// The harvested resource units credited to each player (in 1/1024 units), in the tick and in all.
struct Income : Player::Observer {
    // The players by index (both editions' players answer to their index differently).
    explicit Income(std::vector<const Player*> players)
        : players(std::move(players)), tick(this->players.size(), 0), total(this->players.size(), 0)
    {
    }
    void OnIncResource(const Player* player, const QV2_Fixed<10>& amount, PlayerResourceType type) override
    {
        if (type != PRT_Harvest)
            return;
        for (size_t index = 0; index < players.size(); ++index) {
            if (players[index] == player) {
                tick[index] += amount.Raw();
                total[index] += amount.Raw();
            }
        }
    }
    void OnDecResource(const Player*, const QV2_Fixed<10>&) override {}
    std::vector<const Player*> players;
    std::vector<int64_t> tick;
    std::vector<int64_t> total;
};

// The orders in sending order, FNV-1a over their encoding.
class OrderHash {
public:
    void add(const Order& order)
    {
        std::ostringstream bytes;
        order.Serialize(bytes);
        for (unsigned char c : bytes.str()) {
            m_value ^= c;
            m_value *= 1099511628211ull;
        }
    }
    uint64_t value() const { return m_value; }

private:
    uint64_t m_value = 1469598103934665603ull;
};

}  // namespace CpuMatchProtocol

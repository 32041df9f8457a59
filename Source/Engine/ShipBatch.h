// The ships built together in one batch. Each ship has a squadron of its own; the batch ties them
// together (a batch launches, docks and is refilled as a unit). A batch holds at most 12 ships in
// the order they joined and deletes itself when its last ship leaves. Its squadrons refer to it;
// nothing owns it but its ships. Game thread only.
#pragma once

#include <cstdint>

class Ship;

class ShipBatch {
public:
    static constexpr uint32_t kMaxShips = 12;

    // A batch of the expected size with its first ship (none when null).
    static ShipBatch* createBatch(unsigned long size, Ship* first);

    // Appends a ship (not null; callers never add more than 12).
    void addShip(Ship* ship);
    // Takes the ship out, the last ship moving into its place. When no ship is left the batch is
    // deleted and the result is null; otherwise the batch.
    ShipBatch* delShip(Ship* ship);

    // Not used by the batch itself.
    int32_t m_unused[2] = {-1, -1};
    Ship* m_ships[kMaxShips] = {};
    uint32_t m_count = 0;
    // The size given at creation.
    uint32_t m_expectedSize = 0;
    // Set by the strike-group code (-1 at creation).
    int32_t m_token = -1;
    // The universe token of the last supply count that counted this batch (a batch counts once).
    uint32_t m_supplyToken = 0;
    // Scratch of the strike-group code: the token of the last operation that met this batch, and
    // a count it keeps with it.
    uint32_t m_scratchToken = 0;
    int32_t m_scratchCount = 0;

private:
    ShipBatch() = default;
};

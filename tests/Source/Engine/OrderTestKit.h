// The order suites' fixture: a game world with squadrons and objects whose ids cover the one-,
// two- and three-byte variable-length forms, and helpers that encode and decode orders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrameOrders.h"
#include "Source/Engine/Orders.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/WireKit.h"

namespace OrderTestKit {

using WireKit::Bytes;

inline Bytes encode(const Order& order)
{
    return WireKit::written([&](std::ostream& out) { order.Serialize(out); });
}

inline Bytes encode(const FrameOrders& bundle)
{
    return WireKit::written([&](std::ostream& out) { bundle.Serialize(out); });
}

inline std::unique_ptr<Order> decode(const Bytes& bytes)
{
    WireKit::ExactStream in(bytes);
    return ExtractOrder(in);
}

// Ships in squadrons of their own (the first squadron ids are small; a squadron spawned after
// 70 others has a two-byte id), an asteroid, and the universe they live in.
class World {
public:
    World() : m_world(2)
    {
        for (int i = 0; i < 3; ++i)
            spawn(i % 2, vector3(100.0f * static_cast<float>(i), 0.0f, 0.0f));
        // Squadron ids are handed out from 1: fill up to a squadron whose id needs two bytes.
        while (universe->findSquadron(69) == nullptr)
            filler.push_back(SimKit::spawnShip(1, vector3(0.0f, 500.0f, 0.0f)));
        spawn(0, vector3(0.0f, 0.0f, 900.0f));
        asteroid = SimKit::spawnOfType(EntType::Asteroid, vector3(50.0f, 50.0f, 50.0f));
    }

    SquadronList list(std::initializer_list<int> indices) const
    {
        SquadronList result;
        for (int i : indices)
            result.push_back(squadrons[static_cast<size_t>(i)]);
        return result;
    }

    Selection selection(std::initializer_list<Ent*> objects) const
    {
        Selection result;
        for (Ent* ent : objects)
            result.push_back(ent);
        return result;
    }

    // One tick of the game world.
    void tick() { m_world.tick(); }

    // Destroys a squadron as the universe does when its ship is gone.
    void destroySquadron(int index)
    {
        Squadron* squadron = squadrons[static_cast<size_t>(index)];
        squadron->cleanUpSquadron();
        delete squadron;
        squadrons[static_cast<size_t>(index)] = nullptr;
    }

    std::vector<Ship*> ships;
    std::vector<Squadron*> squadrons;
    std::vector<Ship*> filler;
    Ent* asteroid = nullptr;

private:
    void spawn(int player, const vector3& at)
    {
        SimKit::KitSquadron* squadron = nullptr;
        ships.push_back(SimKit::spawnShip(player, at, vector3::zero, &squadron));
        squadrons.push_back(squadron);
    }

    SimKit::World m_world;
};

}  // namespace OrderTestKit

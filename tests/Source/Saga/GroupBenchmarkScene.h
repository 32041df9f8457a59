// What the group libraries' benchmark needs of an edition: its kit world, a squadron of player 0
// filed at a point, a volume filed, and a rule that calls the script's Ask(group) on every step. Each edition's
// benchmark program links its own definitions (GroupBenchmarkScene.cpp beside its tests).
#pragma once

#include <memory>
#include <string>

class Squadron;
class Volume;
class vector3;

namespace GroupBench {

// The kit's world of two players, for as long as it lives.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

private:
    struct Kit;
    std::unique_ptr<Kit> m_kit;
};

// A squadron of one ship of player 0 at (x, 0, 0).
Squadron* Spawn(float x);
// The volume (owned by the universe from now) filed at the position.
void FileVolume(Volume* volume, const vector3& position);
// A rule of the running host that calls Ask(group) on every step.
void AddRule(const std::string& group);

}  // namespace GroupBench

// Test support for the simulation suites: a game world with players and a universe, plain static
// records per kind, scriptable objects of every kind, the call-order recorder that the stand-ins
// report to, and a digest of the universe's state for determinism checks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/gameSettings.h"

class ShipStatic;

namespace SimKit {

// Captures the diagnostics' lines while it lives (and silences error boxes); a fatal report shows
// as its message followed by its banner (kFatalBanner, or kFatalExitBanner during the
// application's start-up).
class Diagnostics {
public:
    Diagnostics();
    ~Diagnostics();
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& text) const;
    size_t fatalCount() const;
    void clear() { m_lines.clear(); }

private:
    static void Handler(const char** pieces, uint32_t count, uint32_t key);
    static Diagnostics* s_current;
    std::vector<std::string> m_lines;
};

// Records, in order, every call the stand-ins report, and answers the stand-ins whose calls can
// fail (they succeed unless failOn names them). One recorder is installed at a time.
class CallRecorder {
public:
    struct Call {
        std::string name;
        uint32_t id;
    };

    CallRecorder();
    ~CallRecorder();
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    const std::vector<Call>& calls() const { return m_calls; }
    std::vector<std::string> names() const;
    // The names of the calls whose name begins with none of the prefixes.
    std::vector<std::string> namesWithout(std::initializer_list<const char*> prefixes) const;
    size_t count(const std::string& name) const;
    std::vector<uint32_t> idsOf(const std::string& name) const;
    // Position of the first call of that name, -1 when none was made.
    int indexOf(const std::string& name) const;
    void clear() { m_calls.clear(); }
    // Stand-ins asked whether this call succeeds answer no (until succeedAll).
    void failOn(const std::string& name) { m_failing.insert(name); }
    void succeedAll() { m_failing.clear(); }

private:
    static void Sink(const char* call, uint32_t id);
    static bool Succeeds(const char* call);
    static CallRecorder* s_current;
    std::vector<Call> m_calls;
    std::set<std::string> m_failing;
};

// A game: settings with `players` slots (players 0 and 1 share team 0, the others play alone), the
// id counters, the static-data registry, the random streams, the interpolation clock and a
// universe with its players. Everything is torn down in reverse by the destructor.
class World {
public:
    explicit World(int players = 2, int rulesFormat = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Universe& u() { return *universe; }
    // As the network layer drives it: the frame count advances, then one tick.
    void tick(int count = 1);

private:
    bool m_ownsDecalRegistry = false;
};

// A record with kit values: maximum health, a model whose local box (the root joint's) has these
// half extents and whose bounding sphere encloses it. The model is made in code, or, while model
// files are on, written as a box model file into the data folder and loaded from it as the game
// loads every model (mesh kinds only; the others get theirs in code).
EntStatic* plainRecord(EntType type, const char* name, float maxHealth = 1000.0f,
                       const vector3& halfExtents = vector3(10.0f, 10.0f, 10.0f));

// The index of a kit collision family ("Small", "Frigate", "Capital", "Unmoveable", by priority),
// made in the collision family list when that is empty; plainRecord gives ships "Frigate" and
// asteroids "Unmoveable" unless the record names one.
int32_t kitCollisionFamily(const char* name);

// Hands plainRecord's models of mesh kinds to `loader` (null: made in code); ModelFiles sets it.
void setModelFileLoader(bool (*loader)(EntStatic* record, const vector3& halfExtents));

// While one lives, "data:" is a temporary folder and plainRecord writes and loads model files
// (tests/Support/Sim/SimKitModelFiles.cpp, which needs the model writer and the test support).
class ModelFiles {
public:
    ModelFiles();
    ~ModelFiles();
    ModelFiles(const ModelFiles&) = delete;
    ModelFiles& operator=(const ModelFiles&) = delete;
    // The folder's disk path.
    const std::string& folder() const;

    struct Data;

private:
    Data* m_data;
};

// A ship type that flies under a ship controller: the three top speeds (rotation in radians per
// second), banking 0.6 and descent 0.8 radians, thruster usage 0.3, the acceleration times of a
// new record.
ShipStatic* flyerRecord(const char* name, float mainSpeed, float thrusterSpeed, float rotationSpeed,
                        const vector3& halfExtents = vector3(15.0f, 8.0f, 30.0f));

// A ship whose update can be scripted to fail; a ship that dies leaves its squadron, as a dying
// ship does.
class KitShip : public Ship {
public:
    KitShip(const char* type, Player* owner) : Ship(type, owner) {}
    bool update(float dt) override;

    bool m_failUpdate = false;
    // Also die in update when health falls to or below this.
    float m_dieBelowHealth = -1.0f;
    int m_updates = 0;
};

// Weapon fire that can remove itself from the universe during its update (and die with it).
class KitWeaponFire : public WeaponFire {
public:
    explicit KitWeaponFire(const char* type, int32_t fireType = 0, int32_t playerIndex = 0)
        : WeaponFire(type, fireType, playerIndex)
    {
    }
    bool update(float dt) override;

    // Remove itself on the update with this number (1 = the first), -1 never.
    int m_removeOnUpdate = -1;
    int m_updates = 0;
};

class KitMissile : public Missile {
public:
    KitMissile(const char* type, Player* owner, int32_t player) : Missile(type, owner, player) {}
    bool update(float dt) override;
    bool updateMisses() override;

    // Die in update after this many seconds of existence, or after a miss check at this age;
    // negative: never.
    float m_lifetime = -1.0f;
    float m_missAfter = -1.0f;
};

class KitAsteroid : public Asteroid {
public:
    explicit KitAsteroid(const char* type) : Asteroid(type) {}
    bool update(float dt) override;
    bool m_failUpdate = false;
};

class KitSalvage : public Salvage {
public:
    explicit KitSalvage(const char* type) : Salvage(type) {}
    bool update(float dt) override;
    bool m_failUpdate = false;
};

class KitSquadron : public Squadron {
public:
    KitSquadron(Ship* first, const char* name) : Squadron(first, name) {}
    bool hasFollowers() const override { return m_followers; }
    bool m_followers = false;
};

class KitStrikeGroup : public StrikeGroup {
public:
    // Ends (update false) on the update with this number; -1 never.
    explicit KitStrikeGroup(int endOnUpdate = -1) : m_endOnUpdate(endOnUpdate) {}
    bool update(float dt) override;
    int m_endOnUpdate;
    int m_updates = 0;
};

// A plain object of any kind (for kinds without a class of their own yet, e.g. Weapon).
class KitEnt : public Ent {
public:
    KitEnt(EntType type, const char* name) : Ent(type, name, true) {}
    vector3 getPosition() const override { return m_position; }
    void setPosition(const vector3& position) override { m_position = position; }
    void setTransform(const vector3& position, const matrix3&) override { m_position = position; }
    bool update(float dt) override
    {
        Ent::update(dt);
        return true;
    }
    vector3 m_position;
};

// Files an object awake (as the factory does) at a position with a velocity, placing its boxes;
// returns it, or deletes it and returns null when it got no id.
template <class T>
T* file(T* ent, const vector3& position, const vector3& velocity = vector3::zero)
{
    if (!ent->hasValidID()) {
        delete ent;
        return nullptr;
    }
    ent->setTransform(position, matrix3::ident);
    ent->setVelocity(velocity);
    ent->getInterpolData().resetTransform(position, matrix3::ident);
    ent->changedPosition();
    universe->addAwakeEnt(ent);
    return ent;
}

// A ship of player `player` in a squadron of its own (registered with the universe).
KitShip* spawnShip(int32_t player, const vector3& position, const vector3& velocity = vector3::zero,
                   KitSquadron** squadron = nullptr, const char* type = "kit_ship");
// One awake object of the kind, with a plain record, at the position. Ships get a squadron.
Ent* spawnOfType(EntType type, const vector3& position);
// The lead ship of a new squadron of the loaded type for the player, placed and awake; null when the
// factory makes none.
Ship* spawnSquadronShip(const char* type, int32_t player, const vector3& position);

// An order of any type for any player; when it runs it reports "KitOrder::Execute" with the frame
// count and calls `action` (with the tick it was made for).
class KitOrder : public Order {
public:
    typedef void (*Action)(int tick);
    KitOrder(uint8_t type, uint8_t player, Action action = nullptr, int tick = 0)
        : Order(static_cast<OrderType>(type), player), m_action(action), m_tick(tick)
    {
    }
    void Execute() const override;

private:
    Action m_action;
    int m_tick;
};

// A test-only hash of the universe's state: the awake and sleeping lists in order (id, type,
// deterministic and script flags, health, the bits of position, velocity, orientation and angular
// velocity), the squadron and strike-group maps, the frame count, the total time and the states of
// the deterministic random streams 0 to 11.
uint64_t digest(Universe& u);

// The bytes a save container wrote in memory.
std::string bytesOf(SaveGameData& data);
// The running game saved in memory (GameObj::Save, binary); its bytes, empty when the save failed.
std::string saveRunningGame(SaveType type);
// Loads a game (GameObj::LoadGame) from a save's bytes, as a file would hold them.
bool loadGame(const std::string& bytes);
// Makes a disk folder the source of an alias (a disk source takes the Windows form of the path).
void aliasFolder(const char* alias, const std::string& folder);
// Takes that folder away from the alias again (the alias's other sources stay).
void removeAliasFolder(const char* alias, const std::string& folder);
// While it lives, "data:" serves a definition for every object type asked for, behind the other
// sources (the kit's types have no data folder); the alias table is left as it was found.
class KitDefinitionsScope {
public:
    KitDefinitionsScope();
    ~KitDefinitionsScope();
    KitDefinitionsScope(const KitDefinitionsScope&) = delete;
    KitDefinitionsScope& operator=(const KitDefinitionsScope&) = delete;

private:
    bool m_tableWasEmpty;
};
// staticGet of a kit type, its definition the kit's when no data folder has one.
EntStatic* kitStaticGet(EntType type, const std::string& name);
// The kit's level: a level script held in memory whose script reports through the stand-in
// sink, as the level loading of the game start-up list is followed: loading it asks whether
// "LevelManager::LoadLevel" succeeds (a scripted failure reports that call and makes the script
// fail to load), and its
// NonDetermChunk reports "LevelManager::LoadLevel" (id 0), its DetermChunk
// "LevelManager::LoadLevel:Determ" (id 1).
LevelDesc kitLevel(int maxPlayers);

// A game as the application runs it: the application's services a game relies on (the named
// interface registry, the random streams, the task scheduler with a fixed frame of one simulation
// period, a current player profile) and game settings with `players` slots (player 0 local, the
// others computer players unless the test changes them) and a level. StartGame and the scheduler
// are left to the test; a game still running is ended (ExitGame) by the destructor.
class GameApp {
public:
    explicit GameApp(int players = 2, int rulesFormat = 1);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    GameSettings& settings();
    // One pass of the scheduler (one fixed frame).
    void frame(int count = 1);
    // `count` frames, and the universe's digest after each.
    std::vector<uint64_t> frameDigests(int count);

private:
    bool m_startedRegistry;
};

// What drawing does between ticks, `passes` times: a render frame of the interpolation clock, and
// for every awake object its interpolation, its dot and its pixel colour (which draws from the
// rendering stream); for mesh objects also their selection target, shader values, render
// workspace, lights and highlight colour, and for ships their drawing hooks as the world renderer
// asks them (renderThisFrame, renderUpdateWS). None of it may change the simulation.
void displayPasses(int passes);

// A level whose script is held in memory, as a received level is: no folder or alias needed.
LevelDesc levelInMemory(const char* name, const char* path, int maxPlayers, const std::vector<char>* bytes);

// The scripted game of the determinism checks: `orders(tick)` gives the same orders for the same
// seed and tick, from the simulation's state only. The perturbation knobs vary what must not
// change the digest: heap layout, display hooks and the display-only random stream.
struct Perturbation {
    bool enabled = false;
    uint32_t seed = 0;
};

class Scenario {
public:
    Scenario(uint32_t seed, Perturbation perturbation);
    ~Scenario();
    // The orders of one frame, then the tick, then the display hooks; returns the digest.
    uint64_t step(World& world, int tick);
    // The same in a running game: the frame's orders travel as an order of the local player
    // through GameObj::SendOrder and run in the game-session task's next frame, which the
    // scheduler runs; each frame also draws from the deterministic streams. Returns the digest.
    uint64_t step(GameApp& app, int tick);

private:
    uint32_t Next();
    void Orders(int tick);
    void DisplayHooks();
    void Begin();
    static void RunOrders(int tick);
    static Scenario* s_playing;

    uint32_t m_state;
    Perturbation m_perturbation;
    uint32_t m_noiseState;
    std::vector<void*> m_heapNoise;
};

}  // namespace SimKit

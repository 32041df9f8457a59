// The kit's scriptable objects of every kind, an order that runs a test's action, and their spawning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"

namespace SimKit {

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

// Weapon fire that can remove itself from the universe during its update (and die with it). It
// reports its updates and hit tests ("WeaponFire::update", "WeaponFire::PerformCollisionDetection")
// so that tests see when the universe drives it.
class KitWeaponFire : public WeaponFire {
public:
    explicit KitWeaponFire(const char* type, int32_t fireType = 0, int32_t playerIndex = 0)
        : WeaponFire(type, fireType, playerIndex)
    {
    }
    bool update(float dt) override;
    void PerformCollisionDetection() override;

    // Remove itself on the update with this number (1 = the first), -1 never.
    int m_removeOnUpdate = -1;
    int m_updates = 0;
};

// A placed missile that reports its updates, miss checks and hits ("Missile::update",
// "Missile::updateMisses", "Missile::hitsEnt" with the other object's id) and hits nothing.
class KitMissile : public Missile {
public:
    KitMissile(const char* type, Player* owner, int32_t player) : Missile(type, owner, player) {}
    bool update(float dt) override;
    bool updateMisses() override;
    bool hitsEnt(Ent* other, const vector3& point, const vector3& direction) override;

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
};

// A command of any kind for the suites: it runs until replaced, or finishes on the update with
// the number `endOnUpdate` (1 = the first); it yields to new commands as `interruptible` says. It
// is not saved with a game.
class KitCommand : public Command {
public:
    explicit KitCommand(CommandType type, Squadron* squadron = nullptr, CommandOrigin origin = CO_Internal,
                        bool interruptible = true, int endOnUpdate = -1)
        : Command(squadron, origin), m_type(type), m_interruptible(interruptible), m_endOnUpdate(endOnUpdate)
    {
        Unlink();
    }
    ~KitCommand() override { Note("deleted"); }
    bool update(float) override { return ++m_updates != m_endOnUpdate; }
    bool canBeInterrupted(CommandType, Command*) override { return m_interruptible; }
    bool isLatentCommand() const override { return m_latent; }
    bool canLatentBeInterrupted(CommandType, Command*) override { return m_interruptible; }
    CommandType getCommandType() const override { return m_type; }
    const char* getName() const override { return commandNameGet(m_type); }
    const char* saveToken() const override { return "KitCommand"; }
    void cleanUpCommand() override
    {
        ++m_cleanUps;
        Note("cleanUp");
        Command::cleanUpCommand();
    }
    void emergencyCleanUp() override
    {
        Note("emergency");
        Command::emergencyCleanUp();
    }
    void itsNotYouItsMe(Command*) override { Note("itsNotYouItsMe"); }
    // What happens to the command, "tag:call" in order, when a log is given.
    void Note(const char* call)
    {
        if (m_log != nullptr)
            m_log->push_back(m_tag + ":" + call);
    }
    std::vector<std::string>* m_log = nullptr;
    std::string m_tag;

    CommandType m_type;
    bool m_interruptible;
    int m_endOnUpdate;
    // Goes into the latent slot.
    bool m_latent = false;
    int m_updates = 0;
    int m_cleanUps = 0;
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
// A mixed scene of `objects` in a field of `span` (a fifth of it high), drawn from a fixed stream:
// half ships of two players, each in its squadron, drifting at up to 20 units a second; the rest
// asteroids, salvage and missiles flying three times as fast. The same scene on every call.
void spawnMixedScene(int objects, float span);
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

}  // namespace SimKit

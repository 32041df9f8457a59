// The kit's scripted game and the display passes between its ticks.
#include "tests/Support/Sim/SimKitScenario.h"

#include <cstdlib>
#include <memory>

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "tests/Support/Sim/SimKitDigest.h"
#include "tests/Support/Sim/SimKitInternal.h"
#include "tests/Support/Sim/SimKitRecords.h"
#include "tests/Support/Sim/SimKitSpawn.h"

namespace SimKit {

namespace {

// Contacts of the last collision pass, by handle, applied as damage with the next orders.
std::vector<std::pair<EntID, EntID>> gContacts;

}  // namespace

// Lets the rest of the kit drop the handles kept from the last tick, since the list is file-wide
// and outlives a single scenario.
void Internal::ForgetContacts() { gContacts.clear(); }

// The noise state comes from the perturbation seed and is kept apart from m_state, so perturbed
// runs still script the same game. The product wraps modulo 2^32, and the added 1 makes seed 0
// start at 1.
Scenario::Scenario(uint32_t seed, Perturbation perturbation)
    : m_state(seed), m_perturbation(perturbation), m_noiseState(perturbation.seed * 2654435761u + 1u)
{
    if (m_perturbation.enabled) {
        // Takes 1 to 97 blocks of uneven sizes to shift where later allocations land. Seed 5 gives
        // six blocks of 16, 53, 90, 127, 164 and 201 bytes, held until the destructor.
        for (uint32_t i = 0; i < 1 + perturbation.seed % 97; ++i)
            m_heapNoise.push_back(std::malloc(16 + (i * 37) % 4000));
    }
}

Scenario::~Scenario()
{
    // The handles go before the game that gave them does.
    gContacts.clear();
    for (void* block : m_heapNoise)
        std::free(block);
}

// Steps a linear congruential generator and returns its upper 24 bits. The lowest bits of such a
// generator repeat quickly (bit 0 simply alternates), which would show in the small remainders the
// callers take. From state 0 the first result is 3960563.
uint32_t Scenario::Next()
{
    m_state = m_state * 1664525u + 1013904223u;
    return m_state >> 8;
}

namespace {

// Maps three draws to a flat box around the origin: x and z within 1000 and y within 200, times
// the scale. Draws 0, 400 and 1000 at scale 0.4 give (-400, 80, 0).
vector3 Spread(uint32_t a, uint32_t b, uint32_t c, float scale)
{
    return vector3(static_cast<float>(a % 2001) - 1000.0f, static_cast<float>(b % 401) - 200.0f,
                   static_cast<float>(c % 2001) - 1000.0f) *
           scale;
}

// Starts at r modulo the count and walks the list once round, returning the first accepted object.
// With 5 entries and r = 13 it tries 3, 4, 0, 1, 2. An empty list skips the loop, so there is no
// division by zero and the result is null, as when nothing is accepted.
template <class Fn>
Ent* Pick(Selection& list, uint32_t r, Fn accept)
{
    const uint32_t n = list.count();
    for (uint32_t i = 0; i < n; ++i) {
        Ent* ent = list[(r + i) % n];
        if (accept(ent))
            return ent;
    }
    return nullptr;
}

bool Alive(const Ent* ent) { return !ent->isDead(); }


}  // namespace

// Tick 0 builds the scene and returns; later ticks disturb it. Everything is drawn from the one
// stream behind Next, so adding, dropping or moving a draw changes all the orders that follow it.
void Scenario::Orders(int tick)
{
    Universe& u = *universe;
    if (tick == 0) {
        // The records come before the spawns, because spawnShip falls back to a plain record with
        // 1000 when the type's record has no model yet.
        plainRecord(EntType::Ship, "kit_ship", 600.0f, vector3(20.0f, 10.0f, 40.0f));
        plainRecord(EntType::Asteroid, "kit_asteroid", 300.0f, vector3(30.0f, 30.0f, 30.0f));
        plainRecord(EntType::Salvage, "kit_salvage", 200.0f, vector3(15.0f, 15.0f, 15.0f));
        plainRecord(EntType::Missile, "kit_missile", 20.0f, vector3(2.0f, 2.0f, 6.0f));
        plainRecord(EntType::WeaponFire, "kit_fire", 1.0f, vector3(1.0f, 1.0f, 1.0f));
        plainRecord(EntType::DustCloud, "kit_dust", 100.0f, vector3(300.0f, 100.0f, 300.0f));
        plainRecord(EntType::Nebula, "kit_nebula", 100.0f, vector3(400.0f, 150.0f, 400.0f));
        EntStatic* shipRecord = kitStaticGet(EntType::Ship, "kit_ship");
        shipRecord->regentime = 60.0f;
        shipRecord->minRegenTime = 20.0f;
        // Players 0 and 1 get twelve ships each; ships 0, 5, 10, 15 and 20 also spin.
        for (int i = 0; i < 24; ++i) {
            const vector3 at = Spread(Next(), Next(), Next(), 0.4f);
            const vector3 velocity = Spread(Next(), Next(), Next(), 0.02f);
            KitShip* ship = spawnShip(i % 2, at, velocity);
            // KitShip::update fails once health is at or below 100, so the damage orders can kill
            // a ship before its health runs out.
            ship->m_dieBelowHealth = 100.0f;
            if (i % 5 == 0)
                ship->setAngularVelocity(vector3(0.0f, 0.1f, 0.0f));
        }
        for (int i = 0; i < 10; ++i)
            file(new KitAsteroid("kit_asteroid"), Spread(Next(), Next(), Next(), 0.5f), Spread(Next(), Next(), Next(), 0.002f));
        for (int i = 0; i < 4; ++i)
            file(new KitSalvage("kit_salvage"), Spread(Next(), Next(), Next(), 0.5f));
        file(new DustCloud("kit_dust"), Spread(Next(), Next(), Next(), 0.3f));
        file(new DustCloud("kit_dust"), Spread(Next(), Next(), Next(), 0.3f));
        file(new Nebula("kit_nebula"), Spread(Next(), Next(), Next(), 0.3f));
        // One group ends on its 30th update and the other never does, so a run covers both a group
        // leaving and one that stays.
        u.addStrikeGroup(new KitStrikeGroup(30));
        u.addStrikeGroup(new KitStrikeGroup(-1));
        // Ships that fly under their controllers toward goals the orders change.
        flyerRecord("kit_flyer", 180.0f, 60.0f, 1.2f);
        for (int i = 0; i < 8; ++i) {
            KitShip* ship = spawnShip(i % 2, Spread(Next(), Next(), Next(), 0.4f), vector3::zero, nullptr, "kit_flyer");
            if (ship == nullptr)
                continue;
            ship->m_dieBelowHealth = 100.0f;
            DynamicPoint goal;
            goal.UseVector(Spread(Next(), Next(), Next(), 0.6f));
            // Flyers 0, 3 and 6 pass 90 as the second argument, the others 0.
            ship->flyShipToDynamicPosition(goal, i % 3 == 0 ? 90.0f : 0.0f);
        }
        return;
    }
    // This draw is made on every later tick, whether or not a flyer gets a new goal.
    if (Next() % 4 == 0) {
        Selection& all = u.getAwakeEntsOfType(EntType::Ship);
        Ent* chosen = Pick(all, Next(), [](const Ent* e) { return !e->isDead() && e->getStatic()->name == "KIT_FLYER"; });
        if (chosen != nullptr) {
            DynamicPoint goal;
            // About one new goal in three follows a living ship, which may be the chosen flyer
            // itself; the others are fixed points.
            if (Next() % 3 == 0) {
                if (Ent* target = Pick(all, Next(), Alive))
                    goal.UseSpaceObject(target);
            } else {
                goal.UseVector(Spread(Next(), Next(), Next(), 0.6f));
            }
            static_cast<Ship*>(chosen)->flyShipToDynamicPosition(goal, 0.0f);
        }
    }
    // These contacts come from the tick before. Either object may have died since, so both handles
    // are resolved again for each pair, and a pair with one side gone does no damage.
    for (const auto& contact : gContacts) {
        Ent* a = contact.first.getAliveEntPtr();
        Ent* b = contact.second.getAliveEntPtr();
        if (a != nullptr && b != nullptr) {
            a->takeCollisionDamage(3.0f, b);
            b->takeCollisionDamage(3.0f, a);
        }
    }
    // The one draw decides all the events below by divisibility, so several can fall on the same
    // tick: 105 launches a missile, adds weapon fire and damages a ship.
    const uint32_t r = Next();
    Selection& ships = u.getAwakeEntsOfType(EntType::Ship);
    if (r % 3 == 0 && ships.count() >= 2) {
        Ent* from = Pick(ships, Next(), Alive);
        Ent* to = Pick(ships, Next(), Alive);
        if (from != nullptr && to != nullptr) {
            vector3 heading = to->getPosition() - from->getPosition();
            // The heading of length 40 serves twice: as the missile's velocity and, halved, as a
            // start 20 units from the firing ship toward the target.
            heading.NormalizeToLength(40.0f);
            auto* missile = file(new KitMissile("kit_missile", static_cast<EntWithMesh*>(from)->getPlayerOwner(),
                                                static_cast<EntWithMesh*>(from)->getPlayerOwner()->m_playerIndex),
                                 from->getPosition() + heading * 0.5f, heading);
            if (missile != nullptr) {
                // Lifetimes run from 1.0 to 2.95 seconds in steps of 0.05. A draw of 10 gives 1.5,
                // with the miss limit at 2.0.
                missile->m_lifetime = 1.0f + static_cast<float>(Next() % 40) * 0.05f;
                missile->m_missAfter = missile->m_lifetime + 0.5f;
            }
        }
    }
    if (r % 5 == 0) {
        auto* fire = file(new KitWeaponFire("kit_fire", static_cast<int32_t>(Next() % 2)), Spread(Next(), Next(), Next(), 0.4f),
                          Spread(Next(), Next(), Next(), 0.2f));
        // The fire removes itself on its first to fourth update.
        if (fire != nullptr)
            fire->m_removeOnUpdate = 1 + static_cast<int>(Next() % 4);
    }
    if (r % 7 == 0) {
        if (Ent* target = Pick(ships, Next(), Alive))
            target->takeDamage(static_cast<float>(Next() % 300), nullptr, 1, Ent::RD_Damage, false);
    }
    if (r % 11 == 0) {
        if (Ent* target = Pick(ships, Next(), Alive))
            target->setVelocity(Spread(Next(), Next(), Next(), 0.03f));
    }
    Selection& asteroids = u.getAwakeEntsOfType(EntType::Asteroid);
    if (r % 13 == 0) {
        if (Ent* source = Pick(asteroids, Next(), Alive))
            Ent::applyFalloffRadiusDamage(source, 50.0f, 400.0f, 150.0f, 20.0f, false, false);
    }
    if (r % 17 == 0) {
        if (Ent* victim = Pick(asteroids, Next(), Alive))
            victim->kill();
    }
    if (r % 19 == 0) {
        Selection& sleeping = u.getSleepingEntsOfType(EntType::Asteroid);
        // The coin is drawn only when something sleeps, so the number of draws depends on the
        // simulation's state; equal states still give equal draws. With no sleeper, or on an even
        // draw, an awake asteroid is put to sleep instead.
        if (!sleeping.empty() && (Next() & 1) != 0)
            u.rouseEnt(sleeping[Next() % sleeping.count()]);
        else if (Ent* sleeper = Pick(asteroids, Next(), Alive))
            u.anesthetizeEnt(sleeper);
    }
    if (r % 23 == 0)
        u.addStrikeGroup(new KitStrikeGroup(1 + static_cast<int>(Next() % 20)));
    if (r % 29 == 0) {
        Selection& salvage = u.getAwakeEntsOfType(EntType::Salvage);
        // Takes effect when the object next updates. The cast holds because the scenario files its
        // salvage as KitSalvage.
        if (Ent* victim = Pick(salvage, Next(), Alive))
            static_cast<KitSalvage*>(victim)->m_failUpdate = true;
    }
}

void Scenario::DisplayHooks()
{
    if (!m_perturbation.enabled)
        return;
    // Display noise has its own generator; using Next here would change the orders of perturbed
    // runs.
    m_noiseState = m_noiseState * 1103515245u + 12345u;
    // Zero to three passes, so the number of render frames between ticks varies.
    displayPasses(static_cast<int>((m_noiseState >> 16) % 4));
    // The 8 to 519 bytes stay allocated until the destructor, so the heap layout keeps drifting
    // during the run.
    m_heapNoise.push_back(std::malloc(8 + (m_noiseState >> 20) % 512));
}

void displayPasses(int passes)
{
    if (universe == nullptr)
        return;
    for (int f = 0; f < passes; ++f) {
        // Frame times differ from pass to pass: 0.004, 0.014, 0.024 and so on.
        Interpolator::nextRenderFrame(0.004f + static_cast<float>(f) * 0.01f);
        Selection& all = universe->getAwakeEnts();
        MeshRenderProxy proxy;
        proxy.frameCounter = static_cast<uint32_t>(f);
        for (uint32_t i = 0; i < all.count(); ++i) {
            Ent* ent = all[i];
            ent->getInterpolData().update(true, static_cast<float>(i) * 1000.0f);
            ent->renderSoftDot(ent->getPosition(), vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
            ent->uniquePixelColour(0.5f, 1.2f);
            if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
                // The mesh objects' part of a frame: picking, shader values, the workspace.
                mesh->computeSelTarg();
                mesh->markShadersDirty();
                mesh->refreshShaders();
                mesh->renderUpdateWS(0.004f, proxy, 0);
                mesh->renderUpdateWS_Lights(nullptr, 0);
                mesh->getHighlightColour();
            }
            // The ships' drawing hooks, as the world renderer asks them each frame.
            if (Ship* ship = dynamic_cast<Ship*>(ent)) {
                ship->setViewMask(1);
                ship->setDistanceToCamera(static_cast<float>(i) * 700.0f);
                if (ship->renderThisFrame())
                    ship->renderUpdateWS(0.01f, proxy, f % 3);
            }
        }
    }
}

// KitOrder takes a plain function pointer, which cannot carry an instance, so the scenario reaches
// RunOrders through this pointer. It is set only while step runs the app's frame.
Scenario* Scenario::s_playing = nullptr;

// Clears contacts left by an earlier scenario, whose handles would otherwise deal damage in this
// one. Only the rendering stream is reseeded; the battle stream is left alone.
void Scenario::Begin()
{
    gContacts.clear();
    if (m_perturbation.enabled && randomStreams != nullptr)
        randomStreams->m_diceyRender.seedSet(m_perturbation.seed);
}

namespace {

// Keeps handles instead of pointers, since the objects may be gone when the next orders use them.
// It runs straight after the tick, while the contact list still describes that tick.
void CollectContacts()
{
    gContacts.clear();
    for (const CollisionPair& contact : Universe::lastCollisionContacts())
        gContacts.emplace_back(contact.first->getEntID(), contact.second->getEntID());
}

}  // namespace

// Ticks must start at 0, which builds the scene. The digest is taken after the display hooks, so
// any change they make to the simulation shows in it.
uint64_t Scenario::step(World& world, int tick)
{
    if (tick == 0)
        Begin();
    Orders(tick);
    world.tick(1);
    CollectContacts();
    DisplayHooks();
    return digest(world.u());
}

void Scenario::RunOrders(int tick)
{
    s_playing->Orders(tick);
    // The battle stream decides which ship takes a hit and how hard.
    Selection& ships = universe->getAwakeEntsOfType(EntType::Ship);
    // Drawn on every tick, even when no ship is hit, so the stream advances by the same step each
    // time.
    const uint32_t draw = randomStreams->m_diceyBattle.hashRandom();
    if (tick > 0 && !ships.empty()) {
        Ent* target = ships[randomIndex(draw, ships.count())];
        // The same draw gives the ship and, from its higher bits, damage of 0 to 39. A dead ship
        // takes no hit and no other is chosen.
        if (!target->isDead())
            target->takeDamage(static_cast<float>((draw >> 8) % 40), nullptr, 1, Ent::RD_Damage, false);
    }
}

uint64_t Scenario::step(GameApp& app, int tick)
{
    if (tick == 0)
        Begin();
    // Must be set before the frame, in which the order calls RunOrders, and is cleared afterwards.
    // An order run outside that span would find a null pointer.
    s_playing = this;
    GameObj::SendOrder(std::make_unique<KitOrder>(1, 0, &Scenario::RunOrders, tick));
    app.frame();
    s_playing = nullptr;
    CollectContacts();
    DisplayHooks();
    return digest(*universe);
}

}  // namespace SimKit

// The legacy kit's objects.
#include "tests/legacy/Support/Sim/SimKitSpawn.h"

#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveRowBuilders.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Volume.h"

namespace SimKit {

namespace {

// Both save and restore walk this one table, so a field added here is written and read back
// together. Each row covers one 4-byte value, matching the uint32_t members.
const SaveData kHullRows[] = {
    SaveRow::Plain("m_squadron", QV_SAVE_OFFSET(KitHull, m_squadron), 4, 1, SDF_Determ),
    SaveRow::Plain("m_jitterEvery", QV_SAVE_OFFSET(KitHull, m_jitterEvery), 4, 1, SDF_Determ),
    SaveRow::Plain("m_steps", QV_SAVE_OFFSET(KitHull, m_steps), 4, 1, SDF_Determ),
};

}  // namespace

// The base's part is written first and the hull's own chunk second. restore reads in the same
// order, and in both a failing base skips the chunk and returns false.
bool KitHull::save(SaveGameData* data, SaveType type)
{
    return EntWithMesh::save(data, type) && data->saveChunksOf(*this, "LegacyKitHull", this, kHullRows, type);
}

bool KitHull::restore(SaveGameData* data)
{
    return EntWithMesh::restore(data) && data->readChunksOf(*this, "LegacyKitHull", this, kHullRows);
}

bool KitHull::update(float dt)
{
    // Counted before the test below, so the first update is step 1: with m_jitterEvery at 3 the
    // draws fall on steps 3, 6 and 9. The count is saved, so a loaded hull keeps its phase.
    ++m_steps;
    const bool stays = EntWithMesh::update(dt);
    // The zero test has to stand before the modulo, which would otherwise divide by zero. Dead
    // hulls take no draw, so how far stream 3 advances depends on which hulls are alive.
    if (m_jitterEvery != 0 && m_steps % m_jitterEvery == 0 && randomStreams != nullptr && !isDead()) {
        const float turn = randomUnit(randomStreams->stream(3).hashRandom()) - 0.5f;
        setAngularVelocity(getAngularVelocity() + vector3(0.0f, turn, 0.0f));
    }
    // The timer runs after the base's step, and its outcome doesn't alter the value returned,
    // which is the base's answer.
    updateTimeOfDeath(dt);
    return stays;
}

void registerKitClasses()
{
    // Each name here must equal the class's saveToken(), and each factory uses the constructor
    // that takes the save data.
    SaveGameObjectRegistry::registerClass("LegacyKitBody", [](SaveGameData* d) -> SaveObject* { return new KitBody(d); });
    SaveGameObjectRegistry::registerClass("LegacyKitHull", [](SaveGameData* d) -> SaveObject* { return new KitHull(d); });
}

EntStatic* kitStatic(EntType type, const char* name, float maxHealth, float radius, float dieTime)
{
    EntStatic* record = staticGet(type, name, false);
    if (record == nullptr)
        record = EntStatic::Create(name, type);
    // These are set on a found record too, so the last call wins: asking for 500 health and then
    // for the same record with defaults leaves 1000.
    record->maxhealth = maxHealth;
    record->boundingSphere = Collision::Sphere(vector3::zero, radius);
    record->entDieTime = dieTime;
    return record;
}

HierarchyStatic& kitJointTree()
{
    // Built on the first call and never deleted, so its address stays valid for the whole process;
    // hasTreeParts compares against that address.
    static HierarchyStatic* const tree = [] {
        auto* made = new HierarchyStatic;
        const HierarchyTransform rest{};
        made->createChild("Base", nullptr, rest);
        made->createChild("Root", "Base", rest);
        made->createChild("Hull", "Root", rest)->attachRenderableIndex(0);
        return made;
    }();
    return *tree;
}

HierarchyStatic& kitSlabTree()
{
    static HierarchyStatic* const tree = [] {
        auto* made = new HierarchyStatic;
        // The face lies at x = 3, so a line at x = 10 passes 7 units clear of it.
        made->createChild("Root", nullptr, HierarchyTransform{})->box =
            Collision::OBB(vector3(-3.0f, -15.0f, -15.0f), vector3(3.0f, 15.0f, 15.0f));
        made->getRoot()->updateTransform(vector3::zero, matrix3::ident);
        return made;
    }();
    return *tree;
}

EntStatic* kitMeshStatic(EntType type, const char* name, float maxHealth, float radius, float dieTime)
{
    EntStatic* record = kitStatic(type, name, maxHealth, radius, dieTime);
    record->hierarchy = &kitJointTree();
    return record;
}

bool hasTreeParts(const EntWithMesh& ent)
{
    const HierarchyDynamic* hierarchy = ent.getHierarchy();
    // The root joint expected is "Root", although "Base" is its parent in the tree.
    return hierarchy != nullptr && hierarchy->getStatic() == &kitJointTree() && ent.getRootJoint() != nullptr &&
           ent.getRootJoint() == kitJointTree().getJoint("Root") && ent.getSelTarg() != nullptr &&
           dynamic_cast<PreciseSelTarg*>(ent.getSelTarg()) != nullptr;
}

void spawnMixedScene(int objects, float span)
{
    registerKitClasses();
    kitMeshStatic(EntType::Salvage, "kit_hull", 800.0f, 25.0f, 2.0f);
    kitStatic(EntType::Asteroid, "kit_rock", 500.0f, 30.0f);
    uint32_t r = 12345;
    const auto next = [&r] {
        // The unsigned product wraps by definition. Dropping 8 bits leaves 24, which a float holds
        // exactly, so the result lies in [0, 1).
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / 16777216.0f;
    };
    // Every four hulls in a row fly as one squadron, made from them once the four are there.
    Selection wing;
    uint32_t squadronID = 0;
    const auto fly = [&wing, &squadronID] {
        // Keeps the closing call from filing an empty squadron when the last wing was complete.
        if (wing.count() == 0)
            return;
        fileSquadron(wing, squadronID, "kit_wing");
        wing.clear();
    };
    for (int i = 0; i < objects; ++i) {
        const vector3 at(next() * span, next() * span * 0.2f, next() * span);
        const vector3 velocity((next() - 0.5f) * 40.0f, 0.0f, (next() - 0.5f) * 40.0f);
        // 49, 99 and so on are odd, so a volume replaces a rock and never a hull: 100 objects give
        // 50 hulls, 48 rocks and 2 volumes.
        if (i % 50 == 49) {
            file(new Sphere("kit_volume", at, 100.0f, true), at);
        } else if (i % 2 == 0) {
            auto* hull = new KitHull(EntType::Salvage, "kit_hull", universe->getPlayer(i % 4 == 0 ? 0 : 1));
            // Runs from 1 to 7, never 0, so every hull turns at some point.
            hull->m_jitterEvery = 1 + static_cast<uint32_t>(i % 7);
            if (wing.count() == 0)
                ++squadronID;
            // Raised only when a wing opens, the number is already the id that fly() will give the
            // squadron; the first is 1, as 0 means none.
            hull->m_squadron = squadronID;
            wing.push_back(file(hull, at, velocity));
            if (wing.count() == 4)
                fly();
        } else {
            file(new KitBody(EntType::Asteroid, "kit_rock"), at, velocity * 3.0f, vector3(0.0f, next() * 0.1f, 0.0f));
        }
    }
    // Files an incomplete last wing: 10 objects make five hulls, four in squadron 1 and one in
    // squadron 2.
    fly();
}

Squadron* fileSquadron(const Selection& ships, uint32_t id, const char* name)
{
    struct Placed {
        Ent* ent;
        vector3 position;
        matrix3 orientation;
        vector3 velocity;
        vector3 spin;
    };
    // Copied before the squadron is constructed, because construction moves the ships; afterwards
    // the original values could no longer be read from them.
    std::vector<Placed> placed;
    for (Ent* ent : ships)
        placed.push_back({ent, ent->getPosition(), ent->getCoordSys(), ent->getVelocity(), ent->getAngularVelocity()});
    auto* squadron = new Squadron(ships, name);
    squadron->setID(id);
    for (const Placed& p : placed) {
        p.ent->setTransform(p.position, p.orientation);
        p.ent->setVelocity(p.velocity);
        p.ent->setAngularVelocity(p.spin);
        p.ent->changedPosition();
    }
    universe->addSquadron(squadron);
    return squadron;
}

}  // namespace SimKit

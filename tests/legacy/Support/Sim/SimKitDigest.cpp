// The legacy kit's digest of the universe's state.
#include "tests/legacy/Support/Sim/SimKitDigest.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/HyperSpaceBaseCommand.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/matrix3.h"
#include "tests/Support/Sim/FloatBits.h"
#include "tests/Support/Sim/SimKitHash.h"

namespace SimKit {

namespace {

// The script flags' word, bit by bit (the object gives no word of them).
uint32_t ScriptFlags(const Ent& ent)
{
    uint32_t word = 0;
    for (uint32_t bit = 0; bit < 32; ++bit)
        word |= ent.isScriptFlagSet(1u << bit) ? 1u << bit : 0u;
    return word;
}

void AddList(Fnv& h, const std::vector<Ent*>& list)
{
    h.u32(static_cast<uint32_t>(list.size()));
    for (Ent* ent : list) {
        h.u32(ent->getID());
        h.u32(static_cast<uint32_t>(ent->getEntType()));
        h.u32(ent->getDeterministicFlags());
        h.u32(ScriptFlags(*ent));
        h.f32(ent->getCurrentHealth());
        h.v3(ent->getPosition());
        h.v3(ent->getVelocity());
        const matrix3 m = ent->getCoordSys();
        h.add(m.m, sizeof m.m);
        h.v3(ent->getAngularVelocity());
        if (const EntWithMesh* mesh = ent->getEntMeshPtr())
            h.f32(mesh->getTimeOfDeath());
    }
}

void DumpList(std::FILE* out, int tick, const std::vector<Ent*>& list)
{
    for (Ent* e : list) {
        const uint32_t id = e->getID();
        const vector3 p = e->getPosition();
        const vector3 v = e->getVelocity();
        const vector3 w = e->getAngularVelocity();
        const quat q = e->getCoordSysQuat();
        std::fprintf(out, "O %d %u flags %08x\n", tick, id, e->getDeterministicFlags());
        std::fprintf(out, "O %d %u health %08x\n", tick, id, floatBits(e->getCurrentHealth()));
        std::fprintf(out, "O %d %u position %08x %08x %08x\n", tick, id, floatBits(p.x), floatBits(p.y), floatBits(p.z));
        std::fprintf(out, "O %d %u velocity %08x %08x %08x\n", tick, id, floatBits(v.x), floatBits(v.y), floatBits(v.z));
        std::fprintf(out, "O %d %u orientation %08x %08x %08x %08x\n", tick, id, floatBits(q.w), floatBits(q.x), floatBits(q.y),
                     floatBits(q.z));
        std::fprintf(out, "O %d %u spin %08x %08x %08x\n", tick, id, floatBits(w.x), floatBits(w.y), floatBits(w.z));
        if (const EntWithMesh* mesh = e->getEntMeshPtr())
            std::fprintf(out, "O %d %u death %08x\n", tick, id, floatBits(mesh->getTimeOfDeath()));
    }
}

// What a squadron is doing: its active command's kind (all bits set without one) and a jump's
// state, and where it stands in a jump (in hyperspace, the effects' progress and direction).
void AddSquadronState(Fnv& h, const Squadron& squadron)
{
    const Command* command = squadron.getActiveCommand();
    h.u32(command != nullptr ? static_cast<uint32_t>(command->getCommandType()) : 0xFFFFFFFFu);
    if (const auto* jump = dynamic_cast<const HyperSpaceBaseCommand*>(command))
        h.u32(static_cast<uint32_t>(jump->m_State));
    h.u32(squadron.isInHyperspace() ? 1u : 0u);
    h.f32(squadron.getHyperspaceProgress());
    h.u32(squadron.isHyperspaceEntering() ? 1u : 0u);
}

// The jumps in transit, in jump order: the squadron (all bits set once it has gone), the time
// left, the off-map flag and the step.
void AddJumps(Fnv& h, Universe& u)
{
    const std::vector<HyperspaceManager::HyperspaceGroup*>& groups = u.getHyperspaceManager().getGroups();
    h.u32(static_cast<uint32_t>(groups.size()));
    for (const HyperspaceManager::HyperspaceGroup* group : groups) {
        h.u32(group->squadron() != nullptr ? group->squadron()->getID() : 0xFFFFFFFFu);
        h.f32(group->timer);
        h.u32(group->offMap ? 1u : 0u);
        h.v3(group->step);
    }
}

// The players' resource units in index order, then the neutral player's: the raw fixed-point
// word, so a fraction spent apart is seen before it adds up to a whole unit.
void AddResourceUnits(Fnv& h, Universe& u)
{
    h.u32(u.getPlayerCount());
    for (uint32_t i = 0; i < u.getPlayerCount(); ++i) {
        const Player* player = u.getPlayer(static_cast<int32_t>(i));
        h.u32(player != nullptr ? static_cast<uint32_t>(player->getNumResourceUnitsFixedPoint().Raw()) : 0xFFFFFFFFu);
    }
    if (const Player* neutral = u.getNeutralPlayer())
        h.u32(static_cast<uint32_t>(neutral->getNumResourceUnitsFixedPoint().Raw()));
}

}  // namespace

uint64_t digest(Universe& u)
{
    Fnv h;
    AddList(h, u.getAwakeEnts());
    AddList(h, u.getSleepingEnts());
    // Every squadron, whatever its id: a game's squadrons are numbered on past any bound.
    h.u32(u.getSquadronCount());
    for (const auto& entry : u.getSquadronIDMap()) {
        h.u32(entry.first);
        h.u32(entry.second->count());
        AddSquadronState(h, *entry.second);
    }
    AddResourceUnits(h, u);
    AddJumps(h, u);
    h.u32(static_cast<uint32_t>(u.getDyingIDs().size()));
    for (const EntID& dying : u.getDyingIDs())
        h.u32(dying.getID());
    h.u32(static_cast<uint32_t>(u.getZombieList().size()));
    h.u32(u.m_frameCount);
    h.f32(u.getTotalTime());
    if (randomStreams != nullptr) {
        for (int32_t i = 0; i < 12; ++i) {
            uint32_t words[5];
            randomStreams->stream(i).parametersGet(&words[0], &words[1], &words[2], &words[3], &words[4]);
            h.add(words, sizeof words);
        }
        h.u32(randomStreams->m_lastChecksum);
    }
    return h.value();
}

void dumpObjects(std::FILE* out, Universe& u, int tick)
{
    DumpList(out, tick, u.getAwakeEnts());
    DumpList(out, tick, u.getSleepingEnts());
}

void printSquadrons(std::FILE* out, Universe& u, int tick)
{
    for (const auto& entry : u.getSquadronIDMap())
        std::fprintf(out, "Q %d squadron %u %u\n", tick, entry.first, entry.second->count());
}

}  // namespace SimKit

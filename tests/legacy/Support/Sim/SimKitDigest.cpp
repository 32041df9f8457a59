// The legacy kit's digest of the universe's state.
#include "tests/legacy/Support/Sim/SimKitDigest.h"

#include <cstring>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/matrix3.h"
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

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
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
        std::fprintf(out, "O %d %u health %08x\n", tick, id, Bits(e->getCurrentHealth()));
        std::fprintf(out, "O %d %u position %08x %08x %08x\n", tick, id, Bits(p.x), Bits(p.y), Bits(p.z));
        std::fprintf(out, "O %d %u velocity %08x %08x %08x\n", tick, id, Bits(v.x), Bits(v.y), Bits(v.z));
        std::fprintf(out, "O %d %u orientation %08x %08x %08x %08x\n", tick, id, Bits(q.w), Bits(q.x), Bits(q.y),
                     Bits(q.z));
        std::fprintf(out, "O %d %u spin %08x %08x %08x\n", tick, id, Bits(w.x), Bits(w.y), Bits(w.z));
        if (const EntWithMesh* mesh = e->getEntMeshPtr())
            std::fprintf(out, "O %d %u death %08x\n", tick, id, Bits(mesh->getTimeOfDeath()));
    }
}

}  // namespace

uint64_t digest(Universe& u)
{
    Fnv h;
    AddList(h, u.getAwakeEnts());
    AddList(h, u.getSleepingEnts());
    h.u32(u.getSquadronCount());
    for (uint32_t id = 0; id < kKitSquadronIDs; ++id) {
        if (const Squadron* squadron = u.findSquadron(id)) {
            h.u32(id);
            h.u32(squadron->count());
        }
    }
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
    for (uint32_t id = 0; id < kKitSquadronIDs; ++id) {
        if (const Squadron* squadron = u.findSquadron(id))
            std::fprintf(out, "Q %d squadron %u %u\n", tick, id, squadron->count());
    }
}

}  // namespace SimKit

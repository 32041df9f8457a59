#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKitDigest.h"

#include <cstring>

#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace SimKit {

void ShuffledListing::FileList(const char*, FilePath::NameList& names)
{
    std::vector<std::string> folders = {"Ship", "Resource", "Scripts", "LevelData", "Missile", "Sound"};
    for (size_t i = folders.size(); i > 1; --i) {
        m_seed = m_seed * 1664525u + 1013904223u;
        std::swap(folders[i - 1], folders[(m_seed >> 8) % i]);
    }
    for (const std::string& folder : folders)
        names.emplace_back(folder.c_str());
}

namespace {

uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

void DumpList(std::FILE* out, int tick, Selection& list)
{
    for (uint32_t i = 0; i < list.count(); ++i) {
        Ent* e = list[i];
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
    }
}

}  // namespace

void dumpObjects(std::FILE* out, int tick)
{
    if (universe == nullptr)
        return;
    DumpList(out, tick, universe->getAwakeEnts());
    DumpList(out, tick, universe->getSleepingEnts());
}

void printSyncWords(std::FILE* out, int tick)
{
    const uint32_t minimal = SyncChecking::syncCheckingMinimal(true);
    const uint32_t binary = SyncChecking::syncCheckingExtremeBinary(true);
    std::fprintf(out, "S %d %08x %08x\n", tick, minimal, binary);
}

void printSquadronSlots(std::FILE* out, int tick)
{
    if (universe == nullptr)
        return;
    for (const auto& entry : universe->getSquadronIDMap()) {
        const Squadron* s = entry.second;
        std::fprintf(out, "Q %d squadron %u", tick, entry.first);
        for (const Command* slot : {s->m_pActiveCommand, s->m_pInactiveCommand, s->m_pFrustratedCommand,
                                    s->m_pLatentCommand}) {
            std::fprintf(out, " %d:%d", slot != nullptr ? static_cast<int>(slot->getCommandType()) : -1,
                         commandStateOf(slot));
        }
        std::fprintf(out, "\n");
    }
}

}  // namespace SimKit

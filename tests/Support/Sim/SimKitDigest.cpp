// The kit's digest of the universe's state.
#include "tests/Support/Sim/SimKitDigest.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Mathlib/matrix3.h"

namespace SimKit {

namespace {

class Fnv {
public:
    void add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            m_hash ^= bytes[i];
            m_hash *= 1099511628211ull;
        }
    }
    void u32(uint32_t value) { add(&value, 4); }
    void f32(float value) { add(&value, 4); }
    void v3(const vector3& v)
    {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

void AddList(Fnv& h, const Selection& list)
{
    h.u32(list.count());
    for (const Ent* ent : list) {
        h.u32(ent->getID());
        h.u32(static_cast<uint32_t>(ent->getEntType()));
        h.u32(ent->getDeterministicFlags());
        h.u32(ent->getScriptingFlags());
        h.f32(ent->getCurrentHealth());
        h.v3(ent->getPosition());
        h.v3(ent->getVelocity());
        const matrix3 m = ent->getCoordSys();
        h.add(m.m, sizeof m.m);
        h.v3(ent->getAngularVelocity());
    }
}

}  // namespace

uint64_t digest(Universe& u)
{
    Fnv h;
    AddList(h, u.getAwakeEnts());
    AddList(h, u.getSleepingEnts());
    h.u32(static_cast<uint32_t>(u.getSquadronIDMap().size()));
    for (const auto& entry : u.getSquadronIDMap()) {
        h.u32(entry.first);
        h.u32(entry.second->m_ship != nullptr ? entry.second->m_ship->getID() : 0);
    }
    h.u32(static_cast<uint32_t>(u.getStrikeGroups().size()));
    for (const auto& entry : u.getStrikeGroups())
        h.u32(entry.first);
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

}  // namespace SimKit

// Level 1 of the legacy sync checker: a word over every player's ships (position, health,
// orientation and the first build job, each weighted by the ship's place in its player's lists),
// the awake objects by their place in the universe's list, the frame counter and the tuning's sync
// token. Every sum and product wraps modulo 2^32; a float enters by its bit pattern.
#include <cstring>

#include "Source/Engine/Ent.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Network/SyncCheckingQueue.h"
#include "Source/Engine/Network/SyncCheckingStreams.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"

namespace {

// The result is the float's bit pattern, not its converted value: 1.0f gives 0x3F800000. Peers
// whose floats differ in the last bit, or in the sign of a zero, therefore get different words.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint32_t Bits(const vector3& v) { return Bits(v.x) + Bits(v.y) + Bits(v.z); }

uint32_t Bits(const matrix3& m)
{
    uint32_t sum = 0;
    for (const float element : m.m)
        sum += Bits(element);
    return sum;
}

}  // namespace

// Each field is mixed with v or k before the sum. With 3 job types, k = 2, id 5, no caps reached
// and a raw cost of 1024 (1.0), the term is 3 + (1 ^ 2 ^ 5 = 6) + (0 ^ 2 = 2) + 0x3F800002 =
// 0x3F80000D. A queue without a first job adds its job type count alone.
uint32_t SyncQueueTerm(const SyncQueueView& queue, uint32_t k)
{
    if (!queue.present)
        return 0;
    constexpr uint32_t v = 2;
    uint32_t term = queue.jobTypes;
    if (!queue.hasJob)
        return term;
    const float costLeft = static_cast<float>(queue.costLeftRaw) / 1024.0f;
    term += ((v - 1) ^ k ^ queue.id) + ((queue.unitCapsReached ? 1u : 0u) ^ v) + (Bits(costLeft) ^ v);
    if (queue.hasType) {
        term += queue.typeIdToBuild ^ v;
        if (queue.useUnitCaps)
            term += (static_cast<uint32_t>(queue.familyIndex) ^ v) + (static_cast<uint32_t>(queue.shipTypeIndex) ^ v);
    }
    return term;
}

uint32_t SyncChecking::syncCheckingMinimal(bool leaveOutRandom)
{
    if (universe == nullptr)
        return 0;
    uint32_t s = 0;
    uint32_t n = 1;
    for (uint32_t index = 0; index < universe->getPlayerCount(); ++index) {
        const Player* player = universe->getPlayer(static_cast<int32_t>(index));
        if (player == nullptr)
            continue;
        for (const Selection* ships : {&player->getSleepingShips(), &player->getAwakeShips()}) {
            for (Ent* ship : *ships) {
                // The counter runs on through sleeping and awake ships and across players without
                // a reset: the first ship has c = 1 and k = 2, the next c = 2 and k = 3. The same
                // ships in another order give another word, so peers must keep their lists in the
                // same order.
                const uint32_t c = n;
                const uint32_t k = n + 1;
                ++n;
                uint32_t a = (Bits(ship->getPosition()) ^ c) + s + (Bits(ship->getCurrentHealth()) ^ k) +
                             (Bits(ship->getCoordSys()) ^ k);
                if (const auto* asShip = dynamic_cast<const Ship*>(ship))
                    a += SyncQueueTerm(SyncQueueOf(*asShip), k);
                s = (ship->getID() ^ k) + a;
            }
        }
    }
    uint32_t j = 0;
    for (const Ent* object : universe->getAwakeEnts()) {
        // For the second object j is 1, so an ID of 7 enters as (7 * 1) ^ 2 = 5 and the position
        // is mixed with 3. List order counts here too.
        s += ((object->getID() * j) ^ (j + 1)) + ((j + 2) ^ Bits(object->getPosition()));
        ++j;
    }
    if (!leaveOutRandom && randomStreams != nullptr)
        s += static_cast<uint32_t>(randomStreams->getChecksum());
    s += universe->m_frameCount;
    if (const ITweak* tweak = ITweak::i())
        s += tweak->GetSyncToken();
    return s;
}

uint32_t SyncStreamsTerm(GameRandomStreams& streams)
{
    constexpr int32_t kDeterministicStreams = 12;
    uint32_t term = 0;
    for (int32_t i = 0; i < kDeterministicStreams; ++i) {
        uint32_t words[5];
        streams.stream(i).parametersGet(&words[0], &words[1], &words[2], &words[3], &words[4]);
        // The places run from 1 (stream 0, word 0) to 60 (stream 11, word 4), so equal words in
        // different places add different amounts.
        for (uint32_t j = 0; j < 5; ++j)
            term += words[j] ^ (5u * static_cast<uint32_t>(i) + j + 1u);
    }
    return term;
}

uint32_t SyncVotedMinimal()
{
    const uint32_t word = SyncChecking::syncCheckingMinimal(true);
    // Without a universe the minimal word is 0 and the streams are not read.
    return universe != nullptr && randomStreams != nullptr ? word + SyncStreamsTerm(*randomStreams) : word;
}

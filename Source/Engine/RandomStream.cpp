/*
 * Generates the game's random numbers and manages the one current set of streams. A stream's state
 * is five words: three lagged values and a borrow for the subtractive half, one word for the
 * congruential half. They are set from defaults, a seed or a save. The free functions create,
 * reset, save, restore and delete the set in randomStreams, which is null until it is allocated
 * and again after shutdown.
 */
#include "Source/Engine/RandomStream.h"

#include <ctime>

#include "Source/Engine/SaveGameData.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/NamedInterface.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"

GameRandomStreams* randomStreams = nullptr;

namespace {

constexpr uint32_t kDefaultS0 = 0x1F123BB5;
constexpr uint32_t kDefaultS1 = 0x159A55E5;
constexpr uint32_t kDefaultS2 = 1613801;
constexpr uint32_t kDefaultCarry = 1;
constexpr uint32_t kDefaultLcg = 0x436CBAE9;

}  // namespace

RandomStream::RandomStream(bool deterministic) : m_deterministic(deterministic) { parametersReset(); }

uint32_t RandomStream::hashRandom()
{
    // With m_s1 = 5, m_s0 = 7 and a borrow of 1, x = 5 and y = 8, so r = 5 - 8 - 18 wraps to
    // 4294967275. That is -3 modulo 2^32 - 18: the extra 18 corrects the natural wrap at 2^32, and
    // the borrow passes to the next draw.
    const uint32_t x = m_s1;
    const uint32_t y = m_s0 + m_carry;
    uint32_t r;
    if (x <= y) {
        r = x - y - 18;
        m_carry = 1;
    } else {
        r = x - y;
        m_carry = 0;
    }
    m_s0 = x;
    m_s1 = m_s2;
    m_s2 = r;
    m_lcg = m_lcg * 69069u + 1013904243u;
    return m_lcg + r;
}

void RandomStream::parametersSet(uint32_t s0, uint32_t s1, uint32_t s2, uint32_t carry, uint32_t lcg)
{
    m_s0 = s0;
    m_s1 = s1;
    m_s2 = s2;
    m_carry = carry;
    m_lcg = lcg;
}

void RandomStream::parametersGet(uint32_t* s0, uint32_t* s1, uint32_t* s2, uint32_t* carry, uint32_t* lcg) const
{
    *s0 = m_s0;
    *s1 = m_s1;
    *s2 = m_s2;
    *carry = m_carry;
    *lcg = m_lcg;
}

void RandomStream::parametersReset() { parametersSet(kDefaultS0, kDefaultS1, kDefaultS2, kDefaultCarry, kDefaultLcg); }

void RandomStream::seedSet(uint32_t seed)
{
    srand_wincompatible(seed);
    // One draw per statement keeps the order fixed. As arguments of a single call, C++ would leave
    // their order open, and builds could give one seed different states.
    const uint32_t s0 = static_cast<uint32_t>(rand_wincompatible());
    const uint32_t s1 = static_cast<uint32_t>(rand_wincompatible());
    const uint32_t s2 = static_cast<uint32_t>(rand_wincompatible());
    const uint32_t carry = static_cast<uint32_t>(rand_wincompatible());
    const uint32_t lcg = static_cast<uint32_t>(rand_wincompatible());
    parametersSet(s0, s1, s2, carry, lcg);
}

GameRandomStreams::GameRandomStreams()
    : m_streams{&m_diceyDamage,      &m_diceyBattle, &m_diceyStatic,         &m_diceyGame,    &m_diceyCommands,
                &m_diceyWeapon,      &m_diceyMissile, &m_diceyEnt,           &m_diceyAttackStyle, &m_diceyPath,
                &m_diceyLua,         &m_syncRandom,   &m_diceyAIPlayer,      &m_diceyParticleStream, &m_diceyETG,
                &m_diceySound,       &m_diceyTrails,  &m_diceyRender}
{
    resetAllSeeds();
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceRegister("gamerandom", this);
}

GameRandomStreams::~GameRandomStreams()
{
    if (NamedInterface::i() != nullptr)
        NamedInterface::i()->interfaceUnregister("gamerandom");
}

void GameRandomStreams::resetAllSeeds()
{
    for (RandomStream* stream : m_streams)
        stream->parametersReset();
    m_lastChecksum = 0;
}

void GameRandomStreams::setAllSeeds(uint32_t seed)
{
    // seedSet restarts the shared generator for each stream, so after this all of them hold the
    // same state and begin with the same sequence.
    for (RandomStream* stream : m_streams)
        stream->seedSet(seed);
    m_lastChecksum = 0;
}

bool initAllRandomStreams()
{
    allocateRandomStreams();
    return true;
}

void allocateRandomStreams()
{
    // The old set goes first because its destructor unregisters "gamerandom" by name; done after
    // the new constructor, it would drop the new registration. References obtained from stream()
    // do not outlive this call.
    delete randomStreams;
    randomStreams = new GameRandomStreams;
}

bool shutdownAllRandomStreams()
{
    delete randomStreams;
    randomStreams = nullptr;
    return true;
}

bool resetAllRandomStreamsSeeds()
{
    if (randomStreams == nullptr)
        return true;
    randomStreams->resetAllSeeds();
    if (CmdLine::Exist("useRandomSeed"))
        randomStreams->setAllSeeds(static_cast<uint32_t>(std::time(nullptr)));
    return true;
}

bool saveAllRandomStreams(SaveGameData* data, SaveType type)
{
    return randomStreams == nullptr || randomStreams->save(data, type);
}

bool restoreAllRandomStreams(SaveGameData* data)
{
    // The fresh set gives restore an object to fill, and leaves streams absent from a
    // deterministic save at their default state.
    allocateRandomStreams();
    return randomStreams->restore(data);
}

#undef QV_STREAM_ROW

// What the legacy driver's saving fixtures share: the squadrons found by name, their ships by
// place, squadrons placed in a row, the ship types' formation patterns, the seeds of the display streams, the services a fixture starts and stops, and the heap
// perturbation's blocks.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Mathlib/matrix3.h"
#include "tests/Source/Engine/DeterminismDriverProtocol.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace DeterminismFixtureKit {

inline Squadron* Named(const Universe& u, const char* name)
{
    for (const auto& entry : u.getSquadronIDMap()) {
        if (entry.second->getName() == name)
            return entry.second;
    }
    return nullptr;
}

// A jump's command data as the fixtures give a type that jumps: the cost factor 1 between 20 and
// 400, 2 s in transit, 1.5 s to recover.
inline HyperSpaceCommandStaticInfo* JumpCommandData()
{
    auto* jump = new HyperSpaceCommandStaticInfo();
    jump->m_costFactor = 1.0f;
    jump->m_minCost = 20.0f;
    jump->m_maxCost = 400.0f;
    jump->m_transitTime = 2.0f;
    jump->m_recoveryTime = 1.5f;
    return jump;
}

// The squadron's ship at that place, null when there is none or it is no ship.
inline Ship* ShipOf(const Squadron* squadron, uint32_t i)
{
    Ent* ent = squadron != nullptr && i < squadron->m_Ships.count() ? squadron->m_Ships[i] : nullptr;
    return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr;
}

// The squadron's ships 40 apart along x from `first`, its formations at their lead ships.
inline void PlaceInRow(Squadron& squadron, const vector3& first)
{
    for (uint32_t i = 0; i < squadron.m_Ships.count(); ++i)
        squadron.m_Ships[i]->setPosition(first + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
    for (Formation* formation : squadron.getFormations())
        formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
}

// The formation patterns the ship types fly (and "delta"), read while the data is there.
inline void LoadPatternsOf(std::initializer_list<const char*> types)
{
    for (const char* type : types) {
        const auto* ship = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, type, false));
        if (ship == nullptr)
            continue;
        for (const std::string* pattern : {&ship->aggressiveFormation, &ship->defensiveFormation,
                                           &ship->passiveFormation, &ship->launchFormation})
            if (!pattern->empty())
                FormationPatternManager::getInstance()->getPattern(*pattern);
    }
    FormationPatternManager::getInstance()->getPattern("delta");
}

// The streams perturbation: other seeds for the display streams 12 to 17.
inline void SeedDisplayStreams(uint32_t seed)
{
    for (int32_t i = 12; i < 18; ++i)
        randomStreams->stream(i).seedSet(seed + static_cast<uint32_t>(i) * 7919u);
}

// The tuning record (from the definitions' tuning script), the family lists, the type ids and the
// event bus, started in that order and stopped in the reverse one, each only when it started.
struct Services {
    bool start()
    {
        return (tuning = ITweak::initialize()) && (families = FamilyListMgr::startup()) &&
               (ids = Qv2Identify::Initialize()) && (events = GameEventSys::Initialize());
    }
    void stop()
    {
        if (events)
            GameEventSys::Shutdown();
        if (ids)
            Qv2Identify::Shutdown();
        if (families)
            FamilyListMgr::shutdown();
        if (tuning)
            ITweak::shutdown();
        tuning = families = ids = events = false;
    }
    bool tuning = false, families = false, ids = false, events = false;
};

// The heap perturbation: blocks held from the start and one more each tick, freed at the end
// (nothing with seed 0).
class HeapNoise {
public:
    explicit HeapNoise(uint32_t seed) : m_seed(seed)
    {
        for (uint32_t i = 0; seed != 0 && i < 64; ++i)
            m_blocks.push_back(std::malloc(16 + (i * 37 + seed) % 4000));
    }
    ~HeapNoise()
    {
        for (void* block : m_blocks)
            std::free(block);
    }
    HeapNoise(const HeapNoise&) = delete;
    HeapNoise& operator=(const HeapNoise&) = delete;
    void tick(int tick)
    {
        if (m_seed != 0)
            m_blocks.push_back(std::malloc(8 + (static_cast<uint32_t>(tick) * 2654435761u >> 20) % 512));
    }

private:
    uint32_t m_seed;
    std::vector<void*> m_blocks;
};

// A saving fixture's run as far as every one is alike: the perturbation, its heap blocks, the
// diagnostics caught while it lives, the world of that many players, the definition kit, the
// services, and the refusal that ends the run's diagnostics.
class FixtureRun : public DriverProtocol::Run {
public:
    FixtureRun(const DriverProtocol::Perturbation& perturbation, int players)
        : m_perturbation(perturbation), m_heapNoise(perturbation.heapSeed), m_world(std::make_unique<SimKit::World>(players))
    {
    }
    bool started() const override { return m_started; }
    const std::vector<std::string>& diagnostics() const override
    {
        m_lines = m_quiet.lines();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

protected:
    const DriverProtocol::Perturbation m_perturbation;
    HeapNoise m_heapNoise;
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world;
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    Services m_services;
    bool m_started = false;
    std::string m_refusal;

private:
    mutable std::vector<std::string> m_lines;
};

}  // namespace DeterminismFixtureKit

// The legacy driver's cloak-and-field fixture (DeterminismCloakFieldFixture.h). Per period, after
// the "T" line: a "K" line per cloak or field ship (squadron name, ship id, whether the cloak is
// on and its usage, whether the field is up, its usage, the field object's id, and of the shots
// filed so far how many the field stopped and let pass, "-" without a field), a "C" line per
// captured ship (name, ship id, owner, progress, capturers registered and latched, disabled time,
// whether it may steer and target) and an "E" line per event (kind, player, status) of the cloaks,
// fields, captures and the speeches that do not hang on the local player. The ship types are the
// fixture's own, written by the definition kit each run (a loaded game finds them again). With
// the hooks perturbation the view's hooks take part (the cloak generator's and the field's
// effects, the field drawn every period), which must change nothing.
#include "tests/legacy/Source/Engine/DeterminismCloakFieldFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace CloakFieldFixture {
namespace {

// The prizes' unit-caps family and ship type; race 1 has caps left for them, race 2 none.
constexpr int32_t kFamily = 1, kShipType = 2;

struct Events : GameEventSys::Listener {
    struct Entry {
        int32_t kind;
        int32_t player;
        int32_t status;
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        int32_t status = 0;
        switch (event.m_kind) {
        case GameEventKind::CloakingStatusChange:
            status = static_cast<const GameEvent_CloakingStatusChange&>(event).m_status;
            break;
        case GameEventKind::DefenseFieldStatusChange:
            status = static_cast<const GameEvent_DefenseFieldStatusChange&>(event).m_status;
            break;
        case GameEventKind::SpecialSpeech:
            status = static_cast<const GameEvent_SpecialSpeech&>(event).m_status;
            // The start of a capture is spoken only to the local player: the view's, not the game's.
            if (status == 2 || status == 3)
                return;
            break;
        case GameEventKind::ShipCaptured: break;
        default: return;
        }
        entries.push_back({event.m_kind, event.m_player != nullptr ? event.m_player->getPlayerIndex() : -1, status});
    }
    std::vector<Entry> entries;
};

// The fixture's squadrons: name, type, owner, ships and where the first ship is (the others 60
// apart along x). Players 0 and 1 are allies; 2 and 3 stand alone (races 1, 2, 1, 2).
struct Made {
    const char* name;
    const char* type;
    int32_t owner;
    uint32_t ships;
    vector3 position;
};

const Made kMade[] = {
    {"shadeA", "Shade", 0, 1, vector3(0.0f, 0.0f, 0.0f)},
    {"wardenB", "Warden", 1, 1, vector3(800.0f, 0.0f, 0.0f)},
    {"prizeC", "Prize", 0, 1, vector3(0.0f, 0.0f, 1500.0f)},
    {"boardersD", "Boarder", 2, 2, vector3(0.0f, 100.0f, 1500.0f)},
    {"prizeE", "Prize", 1, 1, vector3(1500.0f, 0.0f, 1500.0f)},
    {"boardersF", "Boarder", 3, 2, vector3(1500.0f, 100.0f, 1500.0f)},
    {"prizeG", "Prize", 0, 1, vector3(-1500.0f, 0.0f, 1500.0f)},
    {"boarderH", "Boarder", 2, 1, vector3(-1500.0f, 100.0f, 1500.0f)},
};

const char* const kShipBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\ns.thrusterMaxSpeed = 100\n"
                              "s.rotationMaxSpeed = 4\ns.maxhealth = 400\n";

uint32_t gHookNoise = 0;
std::string gLoadRefusal;

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load) : FixtureRun(perturbation, 4)
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        m_started = m_definitions.ready();
        m_definitions.file("scripts/tuning.lua",
                           "Capture = { zeroHealthMultiplier = 0.5, lowShipsPerShipMultiplier = 0.25, "
                           "highShipsPerShipMultiplier = 0.125, highShips = 3, minModifier = 0.25, maxModifier = 2, "
                           "immobilisedCaptureProgress = 0.5, disableTime = 4 }\n");
        m_started = m_started && m_services.start() && MakeTypes();
        if (!m_started) {
            m_refusal = "the cloak-and-field fixture's services did not start";
            return;
        }
        GameEventSys::Instance()->RegisterClient(&m_log);
        if (perturbation.hookSeed != 0) {
            gHookNoise = perturbation.hookSeed;
            SimHooks::effects().cloakGen = [](Ent*, const char*, bool) { gHookNoise = gHookNoise * 1664525u + 1013904223u; };
            SimHooks::effects().fieldEffect = [](uint32_t handle, Ent*, const char*, float) -> uint32_t {
                gHookNoise = gHookNoise * 1664525u + 1013904223u;
                return handle != 0 ? handle : 1 + (gHookNoise >> 16);
            };
            SimHooks::effects().fieldEffectEnd = [](uint32_t) { gHookNoise ^= 0x5bd1e995u; };
        }
        if (load.any)
            m_started = Load(load.file);
        // The caps the save held, again over the unit-caps script the load ran: a save at once
        // gives the loaded bytes.
        if (load.any && m_started)
            SetCaps();
        for (const Made& made : load.any ? std::vector<Made>() : std::vector<Made>(std::begin(kMade), std::end(kMade))) {
            Squadron* squadron = EntFactory::instance()->createSquadron(made.name, made.type, made.owner, made.ships);
            if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                m_refusal = std::string("the cloak-and-field fixture's ") + made.name + " was not made";
                m_started = false;
                return;
            }
            for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i) {
                Ent* ship = squadron->m_Ships[i];
                ship->setPosition(made.position + vector3(60.0f * static_cast<float>(i), 0.0f, 0.0f));
            }
            squadron->rouse();
        }
        if (m_started)
            m_definitions.dropAlias();
        if (m_started && perturbation.streamSeed != 0) {
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
        }
    }
    ~Run() override
    {
        if (m_services.events && GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->UnregisterClient(&m_log);
        m_world.reset();
        SimHooks::effects() = SimHooks::Effects();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
        m_definitions.dropAlias();
    }

    uint64_t step(int tick) override
    {
        SetCaps();
        Play(tick);
        m_world->period();
        // The view's step: the field drawn, which the simulation never hears of.
        if (m_perturbation.hookSeed != 0) {
            if (Ship* warden = First("wardenB"))
                warden->getDefenseFieldManager()->displayField();
        }
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        for (const char* name : {"shadeA", "wardenB"}) {
            Ship* ship = First(name);
            if (ship == nullptr)
                continue;
            const CloakManager* cloak = ship->getCloakManager();
            const DefenseFieldManager* field = ship->getDefenseFieldManager();
            std::string fire = "- -";
            if (const DefenseField* object = field != nullptr ? field->getField() : nullptr) {
                uint32_t stopped = 0, passed = 0;
                for (Ent* shot : universe->getAwakeEntsOfType(EntType::Asteroid)) {
                    stopped += object->hasBlocked(shot) ? 1 : 0;
                    passed += object->hasIgnored(shot) ? 1 : 0;
                }
                fire = std::to_string(stopped) + " " + std::to_string(passed);
            }
            std::fprintf(out, "K %d %s %u %d %a %d %a %u %s\n", tick, name, ship->getID(),
                         cloak != nullptr && cloak->cloakingActive() ? 1 : 0,
                         static_cast<double>(cloak != nullptr ? cloak->m_usage : 0.0f),
                         field != nullptr && field->fieldActive() ? 1 : 0,
                         static_cast<double>(field != nullptr ? field->m_usage : 0.0f),
                         field != nullptr ? field->m_field.getID() : 0u, fire.c_str());
        }
        for (const char* name : {"prizeC", "prizeE", "prizeG"}) {
            Ship* ship = First(name);
            const CaptureManager* capture = ship != nullptr ? ship->getCaptureManager() : nullptr;
            if (capture == nullptr)
                continue;
            std::fprintf(out, "C %d %s %u %d %a %d %d %a %d %d\n", tick, name, ship->getID(),
                         ship->getPlayerOwner() != nullptr ? ship->getPlayerOwner()->getPlayerIndex() : -1,
                         static_cast<double>(capture->getCaptureProgress()), capture->registeredCount(),
                         capture->latchedCount(), static_cast<double>(capture->m_disabledTime),
                         ship->isAbilityAble(AB_Steering) ? 1 : 0, ship->isAbilityAble(AB_Targeting) ? 1 : 0);
        }
        for (; m_eventsShown < m_log.entries.size(); ++m_eventsShown) {
            const Events::Entry& e = m_log.entries[m_eventsShown];
            std::fprintf(out, "E %d %d %d %d\n", tick, e.kind, e.player, e.status);
        }
    }

private:
    // The types anew each run (a loaded game reads its ships' types by name): a cloak that lasts
    // ten ticks, a field that lasts twelve, a prize taken in 2 s at modifier 1.
    bool MakeTypes()
    {
        for (const char* name : {"Shade", "Warden", "Prize", "Boarder"}) {
            m_definitions.ship(name, kShipBody);
            auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
            if (type == nullptr)
                return false;
            type->SquadronSize = 2;
        }
        ShipStatic* shade = Type("Shade");
        auto* cloak = new CloakStatic();
        const float cloakValues[7] = {1.0f, 600.0f, 10.0f, 1.0f, 0.5f, 0.5f, 4.0f};
        std::copy(std::begin(cloakValues), std::end(cloakValues), cloak->m_values);
        shade->cloakData.reset(cloak);
        shade->abilities[AB_Cloak] = true;
        ShipStatic* warden = Type("Warden");
        auto* field = new DefenseFieldManagerStatic();
        // Capacity 12, 1 a tick, recovery 1, radius 400, lowered from usage 0, raised up to 2.
        const float fieldValues[7] = {0.0f, 12.0f, 1.0f, 1.0f, 400.0f, 0.0f, 2.0f};
        std::copy(std::begin(fieldValues), std::end(fieldValues), field->m_values);
        field->m_effectName = "fieldShimmer";
        warden->defenseFieldData.reset(field);
        warden->abilities[AB_DefenseField] = true;
        ShipStatic* prize = Type("Prize");
        prize->captureData.reset(new CaptureStatic(2.0f, 0.5f));
        prize->UnitCapsFamily = kFamily;
        prize->UnitCapsShipType = kShipType;
        for (AbilityType a : {AB_Steering, AB_Targeting, AB_Builder})
            prize->abilities[a] = true;
        return true;
    }
    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }

    // A load's post-restore runs the unit-caps script over the saved caps: set every period.
    static void SetCaps()
    {
        UnitCaps& caps = universe->getUnitCaps();
        if (caps.m_familyUnitCaps.size() < 3)
            caps.m_familyUnitCaps.resize(3);
        if (caps.m_shipTypeUnitCaps.size() < 3)
            caps.m_shipTypeUnitCaps.resize(3);
        caps.m_familyUnitCaps[1][kFamily] = 5;
        caps.m_shipTypeUnitCaps[1][kShipType] = 5;
        caps.m_familyUnitCaps[2][kFamily] = 0;
        caps.m_shipTypeUnitCaps[2][kShipType] = 0;
    }

    bool Load(const std::string& file)
    {
        const bool loaded = SimKit::loadWorldThroughItsFolder(file, m_refusal);
        if (!loaded)
            gLoadRefusal = m_refusal;
        return loaded;
    }

    Squadron* Named(const char* name) const { return DeterminismFixtureKit::Named(m_world->u(), name); }
    static Ship* ShipOf(const Squadron* squadron, uint32_t i) { return DeterminismFixtureKit::ShipOf(squadron, i); }
    Ship* First(const char* name) const { return ShipOf(Named(name), 0); }
    // The capturers of a squadron register with the prize, or latch on, or let go.
    void Board(const char* prize, const char* boarders, int how)
    {
        Ship* target = First(prize);
        CaptureManager* capture = target != nullptr ? target->getCaptureManager() : nullptr;
        const Squadron* squadron = Named(boarders);
        if (capture == nullptr || squadron == nullptr)
            return;
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i) {
            Ship* boarder = ShipOf(squadron, i);
            if (how == 0)
                capture->registerShip(boarder);
            else if (how == 1)
                capture->latchShip(boarder);
            else
                capture->unRegisterShip(boarder);
        }
    }
    // A shot of that player filed at the field and judged by it: hostile fire is rolled on the
    // objects' stream, allied fire passes. The shots are the kit's bodies and live on.
    void Shoot(int32_t player)
    {
        Ship* warden = First("wardenB");
        DefenseField* field = warden != nullptr ? warden->getDefenseFieldManager()->getField() : nullptr;
        if (field == nullptr)
            return;
        SimKit::kitStatic(EntType::Asteroid, "shot", 10.0f, 2.0f);
        auto* shot = SimKit::file(new SimKit::KitBody(EntType::Asteroid, "shot"), warden->getPosition() + vector3(0.0f, 400.0f, 0.0f));
        field->judge({shot, player, 50.0f, false, nullptr}, shot->getPosition());
    }

    void Play(int tick)
    {
        Ship* shade = First("shadeA");
        Ship* warden = First("wardenB");
        switch (tick) {
        case 3:
        case 30:
            if (shade != nullptr)
                shade->getCloakManager()->activateCloaking();
            break;
        case 34:
            if (shade != nullptr)
                shade->getCloakManager()->shutDownCloaking();
            break;
        case 4:
        case 22:
            if (warden != nullptr)
                warden->getDefenseFieldManager()->activateField();
            break;
        case 12:
            // The ship loses its field for a while: lowered at its next step, which still costs.
            if (warden != nullptr)
                warden->setAbilityActive(AB_DefenseField, false);
            Board("prizeE", "boardersF", 2);
            break;
        case 20:
            if (warden != nullptr)
                warden->setAbilityActive(AB_DefenseField, true);
            break;
        case 5:
            Board("prizeC", "boardersD", 0);
            Board("prizeE", "boardersF", 0);
            Board("prizeG", "boarderH", 0);
            if (Ship* prize = First("prizeG"))
                prize->getCaptureManager()->m_captureAlwaysDisables = true;
            break;
        case 8:
            Board("prizeC", "boardersD", 1);
            Board("prizeE", "boardersF", 1);
            Board("prizeG", "boarderH", 1);
            break;
        case 16:
            Board("prizeE", "boardersF", 0);
            Board("prizeE", "boardersF", 1);
            break;
        default: break;
        }
        // Fire at the field while it is up: hostile on even ticks, allied now and then.
        if (tick >= 6 && tick <= 28 && tick % 2 == 0)
            Shoot(tick % 6 == 0 ? 0 : 2);
    }

    // Before the load: the caps of races 1 and 2 come back with the universe.
    SimKit::KitRaces m_races;
    Events m_log;
    size_t m_eventsShown = 0;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace CloakFieldFixture

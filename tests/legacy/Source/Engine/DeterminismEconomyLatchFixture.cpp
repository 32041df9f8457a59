// The economy fixture's latching scenario (DeterminismEconomyLatchFixture.h). Per period, after the
// economy's lines, an "L" line per squadron of the scenario, in the order they were made: tick,
// squadron id and name, owner, the active command's type and state (-1 without one), the id of
// what its first ship is latched to (0 for nothing), how many objects that ship carries, its
// health and position as hexadecimal floats. The squadrons sit around (0, 0, 10000), away from
// the harvesters and their rocks.
#include "tests/legacy/Source/Engine/DeterminismEconomyLatchFixture.h"

#include <cstdio>
#include <string>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/SalvageCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace EconomyLatchFixture {
namespace {

struct Made {
    const char* name;
    const char* type;
    int32_t owner;
    vector3 position;
};

// Players 0 and 1 are allies; 2 stands alone.
const Made kMade[] = {
    {"depot", "Bastion", 0, vector3(0.0f, 0.0f, 10000.0f)},   {"hulk", "Bastion", 0, vector3(3000.0f, 0.0f, 10000.0f)},
    {"mender", "Lancer", 1, vector3(3000.0f, 0.0f, 11000.0f)}, {"prize", "Bastion", 2, vector3(-3000.0f, 0.0f, 10000.0f)},
    {"boarder", "Lancer", 0, vector3(-3000.0f, 0.0f, 11200.0f)}, {"wreck", "Lancer", 2, vector3(0.0f, 0.0f, 13000.0f)},
    {"tug", "Lancer", 0, vector3(0.0f, 0.0f, 14000.0f)},
};

LatchPointStatic::LatchPoint PointAt(const vector3& at)
{
    LatchPointStatic::LatchPoint point;
    point.position = at;
    point.heading = at + vector3(0.0f, 0.0f, 10.0f);
    point.left = at + vector3(10.0f, 0.0f, 0.0f);
    return point;
}

Ship* ShipOf(const Squadron* squadron) { return DeterminismFixtureKit::ShipOf(squadron, 0); }

Squadron* Named(const char* name) { return DeterminismFixtureKit::Named(*universe, name); }

class Latching : public EconomyFixture::Scenario {
public:
    // The game data's Lancers and Bastions are read through the data folder from before the
    // fixture's services start (their families and tuning come with them).
    explicit Latching(const DriverProtocol::Perturbation& perturbation) : m_listingSeed(perturbation.listingSeed)
    {
        if (m_listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50, new SimKit::ShuffledListing(m_listingSeed));
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
    }
    ~Latching() override
    {
        staticModelsClear();
        DropAliases();
    }

    // The types' abilities, command records and latch points, anew every run (a loaded game finds
    // its types again by name): Bastions can be repaired (two points), captured (one point, a
    // quick capture) and take Lancers in by one plain path; Lancers repair, capture, salvage, dock
    // and can be salvaged (one point).
    bool types(LegacyDefinitionKit::ShipDefinitions&) override
    {
        auto* bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        ShipHoldStatic* hold = bastion != nullptr ? bastion->getShipHoldStatic() : nullptr;
        if (!m_aliased || hold == nullptr || lancer == nullptr)
            return false;
        hold->deleteDockPaths();
        hold->m_stayDockedFamilies = {lancer->GetDockFamilyIndex()};
        DockPathStatic* path = DockPathStatic::create(PathType_Dock, false, "", false, nullptr);
        path->m_families.push_back(lancer->GetDockFamilyIndex());
        for (const vector3& at : {vector3(0.0f, 0.0f, 400.0f), vector3(0.0f, 0.0f, 150.0f)})
            path->addPoint(DockPathPointStatic::create(at, matrix3::ident, false, 40.0f, 100.0f, false, false));
        path->m_releaseIndex = 1;
        hold->addDockPath(path);
        bastion->repairData = std::make_unique<RepairManagerStatic>();
        bastion->repairData->m_latchPoints = {PointAt(vector3(-60.0f, 0.0f, 0.0f)), PointAt(vector3(60.0f, 0.0f, 0.0f))};
        bastion->captureData = std::make_unique<CaptureStatic>(6.0f, 0.5f);
        bastion->captureData->m_latchPoints = {PointAt(vector3(0.0f, 40.0f, 0.0f))};
        for (int32_t ability : {AB_Move, AB_AcceptDocking})
            bastion->abilities[ability] = true;
        bastion->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        lancer->salvageData = std::make_unique<SalvageManagerStatic>();
        lancer->salvageData->m_latchPoints = {PointAt(vector3(0.0f, 10.0f, 0.0f))};
        lancer->SquadronSize = 1;
        for (int32_t ability : {AB_Move, AB_Dock, AB_Repair, AB_Capture, AB_Salvage})
            lancer->abilities[ability] = true;
        lancer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        lancer->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        auto* repair = new RepairByLatchingCommandStaticInfo();
        repair->m_value = 100.0f;
        lancer->setCommandData(LCOMMAND_Repair, repair);
        auto* capture = new CaptureCommandStaticInfo();
        capture->m_latchOffset = 4.0f;
        lancer->setCommandData(LCOMMAND_Capture, capture);
        lancer->dockNrOfShipsInDockFormation = 1;
        return true;
    }

    bool world(std::string& refusal) override
    {
        for (const Made& made : kMade) {
            Squadron* squadron = EntFactory::instance()->createSquadron(made.name, made.type, made.owner, 1);
            if (squadron == nullptr || squadron->m_Ships.count() != 1) {
                refusal = std::string("the latching scenario's ") + made.name + " was not made";
                return false;
            }
            squadron->m_Ships[0]->setPosition(made.position);
            for (Formation* formation : squadron->getFormations())
                formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
            squadron->rouse();
            // Latching ships come down onto their points on their thrusters.
            if (std::string(made.type) == "Lancer")
                ShipOf(squadron)->getShipController()->m_thrusterUsage = 1.0f;
        }
        if (Ship* depot = ShipOf(Named("depot")))
            depot->getShipHold()->setAutoLaunch(ShipHoldStayDockedAlways);
        return true;
    }

    void play(SimKit::World&, int tick) override
    {
        // The boarder's player keeps the prize in sight (the fog of war's spotting comes later).
        if (Ship* prize = ShipOf(Named("prize")))
            prize->getVisibility().visualSpot(0);
        switch (tick) {
        case 1:
            if (Ship* hulk = ShipOf(Named("hulk")))
                hulk->takeDamage(0.4f * hulk->getMaxHealth(), nullptr, 0, Ent::RD_None);
            break;
        case 2:
            if (Squadron* mender = Named("mender")) {
                Selection targets;
                targets.push_back(ShipOf(Named("hulk")));
                mender->orderRepairCommand(targets, 1, Command::CO_Order, vector3(0.0f, 0.0f, 0.0f));
            }
            if (Squadron* boarder = Named("boarder"); boarder != nullptr && ShipOf(Named("prize")) != nullptr)
                boarder->orderCaptureCommand(ShipOf(Named("prize"))->getEntID(), 0, Command::CO_Order);
            if (Squadron* tug = Named("tug"); tug != nullptr && ShipOf(Named("wreck")) != nullptr)
                tug->orderSalvageCommand(ShipOf(Named("wreck"))->getEntID(), 0, Command::CO_Order);
            break;
        case 185:
            // New damage while the mender waits after full health: the wait starts again.
            if (Ship* hulk = ShipOf(Named("hulk")))
                hulk->takeDamage(0.01f * hulk->getMaxHealth(), nullptr, 0, Ent::RD_None);
            break;
        default: break;
        }
    }

    void dump(std::FILE* out, SimKit::World& world, int tick) override
    {
        for (const auto& entry : world.u().getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Ship* ship = ShipOf(squadron);
            if (ship == nullptr || !Ours(squadron->getName()))
                continue;
            const Command* active = squadron->getActiveCommand();
            int32_t state = -1;
            if (const auto* repair = dynamic_cast<const RepairByLatchingCommand*>(active))
                state = repair->m_State;
            else if (const auto* capture = dynamic_cast<const CaptureCommand*>(active))
                state = capture->m_State;
            else if (const auto* salvage = dynamic_cast<const SalvageCommand*>(active))
                state = salvage->m_State;
            else if (const auto* dock = dynamic_cast<const DockCommand*>(active))
                state = dock->getState();
            const Ent* holder = ship->getWhatWeAreLatchedTo();
            const vector3 at = ship->getPosition();
            std::fprintf(out, "L %d %u %s %d %d %d %u %u %a %a %a %a\n", tick, entry.first, squadron->getName().c_str(),
                         ship->getPlayerOwner() != nullptr ? ship->getPlayerOwner()->getPlayerIndex() : -1,
                         active != nullptr ? static_cast<int32_t>(active->getCommandType()) : -1, state,
                         holder != nullptr ? holder->getID() : 0u,
                         static_cast<uint32_t>(ship->getAllLatchedObjects().size()),
                         static_cast<double>(ship->getCurrentHealth()), static_cast<double>(at.x),
                         static_cast<double>(at.y), static_cast<double>(at.z));
        }
    }

    // The formation patterns the squadrons fly, read while the game data is still there (a loaded
    // game reads them here too); then the scenario's folders go.
    void ready() override
    {
        for (const char* type : {"Lancer", "Bastion"}) {
            const auto* ship = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, type, false));
            if (ship == nullptr)
                continue;
            for (const std::string* pattern : {&ship->aggressiveFormation, &ship->defensiveFormation,
                                               &ship->passiveFormation, &ship->launchFormation, &ship->dockFormation,
                                               &ship->queueFormation})
                if (!pattern->empty())
                    FormationPatternManager::getInstance()->getPattern(*pattern);
        }
        FormationPatternManager::getInstance()->getPattern("delta");
        DropAliases();
    }

private:
    static bool Ours(const std::string& name)
    {
        for (const Made& made : kMade) {
            if (name == made.name)
                return true;
        }
        return false;
    }

    void DropAliases()
    {
        if (m_aliasesDropped)
            return;
        m_aliasesDropped = true;
        if (m_aliased)
            FilePath::RemoveAlias("data", "fixture game data");
        if (m_listingSeed != 0)
            FilePath::RemoveAlias("data", SimKit::ShuffledListing::kName);
    }

    uint32_t m_listingSeed;
    bool m_aliased = false;
    bool m_aliasesDropped = false;
};

}  // namespace

std::unique_ptr<EconomyFixture::Scenario> scenario(const DriverProtocol::Perturbation& perturbation)
{
    return std::make_unique<Latching>(perturbation);
}

}  // namespace EconomyLatchFixture

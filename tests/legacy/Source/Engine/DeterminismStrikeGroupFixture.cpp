// The legacy driver's strike-group fixture (DeterminismStrikeGroupFixture.h). Per period, after
// the "T" line: a "C" line per strike group in id order (id, formation, centre, members, in
// combat, re-form pending, the destination and the slot radius as hexadecimal floats) and a "G"
// line per member in list order (group, squadron, its node, the station offset and the centre's
// pace for it as hexadecimal floats, the first formation's position). The ships are the program's
// own Lancers (three a squadron) and a Bastion, read from legacy/data with its strike-group
// catalogue. The perturbations are the squadron fixture's. Each centre's move command sets its
// pace inside the tick; nothing the fixture reads between periods feeds the game (there a running
// game's ship gives the orientation its last reading in the tick kept, a loaded one's is read
// afresh).
#include "tests/legacy/Source/Engine/DeterminismFixtureGames.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/DeterminismStrikeGroupFixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace StrikeGroupFixture {
namespace {

std::string gLoadRefusal;

struct Made {
    const char* type;
    vector3 position;
};

// Player 0's squadrons; the formations are set at their lead ships.
const Made kMade[8] = {
    {"Lancer", vector3(0.0f, 0.0f, 0.0f)},      {"Lancer", vector3(-900.0f, 0.0f, -300.0f)},
    {"Lancer", vector3(900.0f, 0.0f, -300.0f)}, {"Lancer", vector3(0.0f, 300.0f, -900.0f)},
    {"Lancer", vector3(3000.0f, 0.0f, 0.0f)},   {"Lancer", vector3(3600.0f, 0.0f, -400.0f)},
    {"Bastion", vector3(300.0f, 0.0f, -1500.0f)}, {"Lancer", vector3(-3000.0f, 0.0f, 0.0f)},
};

class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : m_heapNoise(perturbation.heapSeed), m_data(perturbation.listingSeed)
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        g_shipCollision = false;
        m_started = m_data.aliased() && m_services.start();
        if (!m_started) {
            m_refusal = "the strike-group fixture's services did not start";
            return;
        }
        // The catalogue and every formation it names, read while the data is there.
        StrikeGroupFormationManager::release();
        StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
        for (const std::string& name : manager->getNames())
            manager->getFormation(name);
        if (load.any) {
            m_started = Load(load.file);
        } else {
            int index = 0;
            for (const Made& made : kMade) {
                const std::string name = "sg" + std::to_string(index++);
                Squadron* squadron = EntFactory::instance()->createSquadron(name.c_str(), made.type, 0, 0);
                if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                    m_refusal = "the strike-group fixture's " + name + " was not made";
                    m_started = false;
                    return;
                }
                FixtureGames::place(*squadron, made.position, vector3::zero);
                squadron->rouse();
            }
        }
        for (const auto& entry : m_world->u().getSquadronIDMap())
            m_squadrons.push_back(entry.first);
        if (m_started)
            FixtureGames::loadPatterns({"Lancer", "Bastion"});
        m_data.drop();
        // No alias left: the saves' plain paths are disk paths again.
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
        if (m_started && perturbation.streamSeed != 0) {
            for (int32_t i = 12; i < 18; ++i)
                randomStreams->stream(i).seedSet(perturbation.streamSeed + static_cast<uint32_t>(i) * 7919u);
        }
    }
    ~Run() override
    {
        m_services.stop(m_world, nullptr);
        StrikeGroupFormationManager::release();
    }

    bool started() const override { return m_started; }

    uint64_t step(int tick) override
    {
        Play(tick);
        const std::vector<uint32_t> reforming = Reforming();
        m_world->period();
        // Re-formed in this period: the members take their new stations at once, so no memory
        // of it outlives the period (a save after it holds the new flights).
        for (uint32_t id : reforming) {
            StrikeGroup* group = m_world->u().findStrikeGroup(id);
            if (group != nullptr && !group->squadronsWereRemoved())
                Send(group, group->getDestination());
        }
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        for (uint32_t id = 1; id < 64; ++id) {
            const StrikeGroup* group = m_world->u().findStrikeGroup(id);
            if (group == nullptr)
                continue;
            const Squadron* centre = group->getCentreSquadron();
            const vector3& to = group->getDestination();
            std::fprintf(out, "C %d %u %s %d %u %d %d %a %a %a %a\n", tick, id, group->getFormationName().c_str(),
                         centre != nullptr ? static_cast<int>(centre->getID()) : -1, group->getSquadrons().count(),
                         group->isInCombat() ? 1 : 0, group->squadronsWereRemoved() ? 1 : 0, static_cast<double>(to.x),
                         static_cast<double>(to.y), static_cast<double>(to.z),
                         static_cast<double>(group->getCurrentFormationSlotRadius()));
            for (const Squadron* member : group->getSquadrons()) {
                const StrikeGroupFormationNode* node =
                    group->getFormation() != nullptr ? group->getFormation()->getNodeFor(member) : nullptr;
                Squadron* parent = nullptr;
                vector3 offset;
                group->getSquadronStation(member, parent, offset);
                const Formation* first = member->getFormations().empty() ? nullptr : member->getFormations().front();
                const vector3 at = first != nullptr ? first->getPosition() : vector3::zero;
                std::fprintf(out, "G %d %u %u %s %a %a %a %a %a %a %a\n", tick, id, member->getID(),
                             node != nullptr ? node->getName().c_str() : "-", static_cast<double>(offset.x),
                             static_cast<double>(offset.y), static_cast<double>(offset.z),
                             static_cast<double>(group->getMaxSpeedFraction(member)), static_cast<double>(at.x),
                             static_cast<double>(at.y), static_cast<double>(at.z));
            }
        }
    }

    const std::vector<std::string>& diagnostics() const override
    {
        m_lines = m_quiet.lines();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

private:
    bool Load(const std::string& file)
    {
        const bool loaded = SimKit::loadWorldThroughItsFolder(file, m_refusal);
        if (!loaded)
            gLoadRefusal = m_refusal;
        return loaded;
    }

    Squadron* Find(size_t made) const
    {
        return made < m_squadrons.size() ? m_world->u().findSquadron(m_squadrons[made]) : nullptr;
    }
    SquadronList List(std::initializer_list<size_t> made) const
    {
        SquadronList list;
        for (size_t i : made)
            if (Squadron* squadron = Find(i))
                list.push_back(squadron);
        return list;
    }
    StrikeGroup* GroupOf(size_t made) const
    {
        const Squadron* squadron = Find(made);
        return squadron != nullptr ? squadron->getStrikeGroup() : nullptr;
    }

    // The centre flies to the group's destination; the members hold their stations on it.
    static void Send(StrikeGroup* group, const vector3& destination)
    {
        Squadron* centre = group != nullptr ? group->getCentreSquadron() : nullptr;
        if (centre == nullptr)
            return;
        group->newDestination(destination);
        centre->orderMoveCommand(destination, 0, false, Command::CO_Order);
        for (Squadron* member : group->getSquadrons()) {
            Squadron* parent = nullptr;
            vector3 offset;
            if (member == centre || !group->getSquadronStation(member, parent, offset))
                continue;
            FlyToSquadron station(parent, offset);
            station.setFollowStrikeGroup(true);
            for (Formation* formation : member->getFormations())
                formation->flyTo(station);
        }
    }

    // The groups waiting to re-form, by id.
    std::vector<uint32_t> Reforming() const
    {
        std::vector<uint32_t> ids;
        for (uint32_t id = 1; id < 64; ++id) {
            const StrikeGroup* group = m_world->u().findStrikeGroup(id);
            if (group != nullptr && group->squadronsWereRemoved())
                ids.push_back(id);
        }
        return ids;
    }

    void Play(int tick)
    {
        switch (tick) {
        case 2:
            // Four fighters on the wedge, two on the column; an id past the catalogue forms nothing.
            FormStrikeGroupOrder(0, List({0, 1, 2, 3}), 0).Execute();
            FormStrikeGroupOrder(0, List({4, 5}), 2).Execute();
            FormStrikeGroupOrder(0, List({7}), 99).Execute();
            break;
        case 3:
            // The slow frigate joins the wedge and takes its centre.
            if (StrikeGroup* wedge = GroupOf(0))
                AddToStrikeGroupOrder(0, List({6}), wedge->getID()).Execute();
            break;
        case 5:
            Send(GroupOf(6), vector3(0.0f, 0.0f, 6000.0f));
            Send(GroupOf(4), vector3(3000.0f, 0.0f, 5000.0f));
            break;
        case 90:
            // Straight back: the wedge mirrors, its followers flown again.
            Send(GroupOf(6), vector3(0.0f, 0.0f, -6000.0f));
            break;
        case 140:
            // A member leaves; the group re-forms on its frame.
            LeaveStrikeGroupOrder(0, List({2}), true).Execute();
            break;
        case 200:
            // A move that splits one member off the column.
            MoveOrder(0, List({5}), vector3(6000.0f, 0.0f, 0.0f), vector3(3600.0f, 0.0f, -400.0f), false, true).Execute();
            break;
        default:
            break;
        }
    }

    DeterminismFixtureKit::HeapNoise m_heapNoise;
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(2);
    FixtureGames::FixtureData m_data;
    FixtureGames::Services m_services;
    std::vector<uint32_t> m_squadrons;
    bool m_started = false;
    std::string m_refusal;
    mutable std::vector<std::string> m_lines;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace StrikeGroupFixture

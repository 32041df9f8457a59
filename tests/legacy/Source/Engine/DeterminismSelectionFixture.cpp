// The legacy driver's selection fixture (DeterminismSelectionFixture.h). Per period, after the "T"
// line: an "O" line per order the period executed (type, player, the squadrons it listed) and a
// "Q" line per squadron of the universe in id order (id, ships, the active command's type or -1,
// the first ship's position as hexadecimal floats and its health). Player 0's interface gives the
// orders, whichever player this process is local to (the local-player perturbation is another
// peer, which receives the same orders); each order runs at the start of the next period.
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/DeterminismSelectionFixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureGames.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"

namespace SelectionFixture {
namespace {

std::string gLoadRefusal;
INetwork* gNetwork = nullptr;
std::vector<std::string> gExecuted;

void ToNetwork(std::unique_ptr<Order> order, bool)
{
    if (gNetwork != nullptr)
        gNetwork->SendOrder(std::move(order));
}

void Executed(const Order& order)
{
    std::string line = std::to_string(order.type) + " " + std::to_string(order.player);
    if (const auto* listed = dynamic_cast<const SquadronListOrderBase*>(&order)) {
        for (const Squadron* squadron : listed->squadrons)
            line += " " + std::to_string(squadron->getID());
    }
    gExecuted.push_back(line);
}

// The fixture's squadrons: owner (0 commands, 2 is its enemy) and where the first ship is (the
// others 40 apart along x).
struct Made {
    int32_t owner;
    vector3 position;
};

const Made kMade[] = {
    {0, vector3(0.0f, 0.0f, 0.0f)},      {0, vector3(0.0f, 200.0f, 60.0f)},  {0, vector3(-400.0f, 0.0f, 0.0f)},
    {0, vector3(400.0f, 0.0f, 300.0f)},  {0, vector3(0.0f, 0.0f, -600.0f)},  {2, vector3(-800.0f, 0.0f, 3000.0f)},
    {2, vector3(800.0f, 0.0f, 3000.0f)}, {2, vector3(0.0f, 300.0f, 3200.0f)},
};

// Looks down -z from the origin, far enough for the whole fixture.
class FixtureCamera : public Camera {
public:
    FixtureCamera()
    {
        setFarClip(900000.0f);
        m_view = matrix4::ident;
        update();
    }
};

// Player 0's interface for the length of a scope, whichever player the process is local to.
class AsCommander {
public:
    AsCommander() : m_local(universe->getCurrentPlayer() != nullptr ? universe->getCurrentPlayer()->getPlayerIndex() : 0)
    {
        universe->setCurrentPlayerIndex(0);
    }
    ~AsCommander() { universe->setCurrentPlayerIndex(m_local); }
    AsCommander(const AsCommander&) = delete;
    AsCommander& operator=(const AsCommander&) = delete;

private:
    int32_t m_local;
};

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : FixtureRun(perturbation, 3), m_noise(perturbation.hookSeed * 2654435761u + 7u)
    {
        if (perturbation.listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                               new SimKit::ShuffledListing(perturbation.listingSeed));
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        g_shipCollision = false;
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
        m_started = m_aliased && m_definitions.ready() && m_services.start();
        if (!m_started) {
            m_refusal = "the selection fixture's services did not start";
            DropAliases();
            return;
        }
        m_savedHooks = SimHooks::session();
        m_hooked = true;
        SimHooks::session().orderExecuted = &Executed;
        SimHooks::session().sendOrder = &ToNetwork;
        gExecuted.clear();
        m_network = std::make_unique<DummyNetwork>();
        gNetwork = m_network.get();
        if (load.any) {
            m_started = SimKit::loadWorldThroughItsFolder(load.file, m_refusal);
            if (!m_started)
                gLoadRefusal = m_refusal;
        } else {
            int index = 0;
            for (const Made& made : kMade) {
                const std::string name = "picked" + std::to_string(index++);
                Squadron* squadron = EntFactory::instance()->createSquadron(name.c_str(), "Lancer", made.owner, 0);
                if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                    m_refusal = "the selection fixture's " + name + " was not made";
                    m_started = false;
                    DropAliases();
                    return;
                }
                FixtureGames::place(*squadron, made.position, vector3::zero);
                squadron->rouse();
            }
        }
        for (const auto& entry : m_world->u().getSquadronIDMap())
            m_squadrons.push_back(entry.first);
        if (m_started)
            FixtureGames::loadPatterns({"Lancer"});
        // A squadron of the fixture's type is one group target however near (the interface's view,
        // alike in every run).
        if (auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false)))
            lancer->TOGroupMergeSize = 1.0f;
        // The interface reads its disc's and its priorities' files while the data is there.
        m_disc = std::make_unique<Movepad>();
        m_selector = std::make_unique<Selector>();
        m_ui = std::make_unique<MainUIImpl>(m_disc.get(), m_selector.get(), nullptr);
        DropAliases();
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    ~Run() override
    {
        m_ui.reset();
        m_selector.reset();
        m_disc.reset();
        gNetwork = nullptr;
        if (m_hooked)
            SimHooks::session() = m_savedHooks;
        m_network.reset();
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        staticModelsClear();
        m_services.stop();
        DropAliases();
    }

    uint64_t step(int tick) override
    {
        const bool ran = m_network->Execute();
        Play(tick);
        if (m_perturbation.hookSeed != 0)
            LookAround();
        if (ran)
            m_world->period();
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        for (const std::string& line : gExecuted)
            std::fprintf(out, "O %d %s\n", tick, line.c_str());
        gExecuted.clear();
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Ent* ship = squadron->m_Ships.count() > 0 ? squadron->m_Ships[0] : nullptr;
            const vector3 at = ship != nullptr ? ship->getPosition() : vector3::zero;
            const Command* active = squadron->getActiveCommand();
            std::fprintf(out, "Q %d %u %u %d %a %a %a %a\n", tick, entry.first, squadron->m_Ships.count(),
                         active != nullptr ? active->getCommandType() : -1, static_cast<double>(at.x),
                         static_cast<double>(at.y), static_cast<double>(at.z),
                         static_cast<double>(ship != nullptr ? ship->getCurrentHealth() : 0.0f));
        }
    }

private:
    void DropAliases()
    {
        if (m_aliasesDropped)
            return;
        m_aliasesDropped = true;
        if (m_aliased)
            FilePath::RemoveAlias("data", "fixture game data");
        if (m_perturbation.listingSeed != 0)
            FilePath::RemoveAlias("data", SimKit::ShuffledListing::kName);
        m_definitions.dropAlias();
    }

    Squadron* Find(size_t made) const
    {
        return made < m_squadrons.size() ? m_world->u().findSquadron(m_squadrons[made]) : nullptr;
    }
    Ent* ShipOf(size_t made, uint32_t i = 0) const
    {
        const Squadron* squadron = Find(made);
        return squadron != nullptr && i < squadron->m_Ships.count() ? squadron->m_Ships[i] : nullptr;
    }
    Selection Picked(std::initializer_list<Ent*> ents) const
    {
        Selection picked(1u << SF_Unwatched);
        for (Ent* ent : ents)
            if (ent != nullptr)
                picked.push_back(ent);
        return picked;
    }
    // A plain pick: the squadrons' ships become the selection.
    void SelectShips(std::initializer_list<size_t> made)
    {
        Selection picked(1u << SF_Unwatched);
        for (size_t i : made)
            if (Ent* ent = ShipOf(i))
                picked.push_back(ent);
        m_ui->commandModeTransition(MUI_CM_Normal, false, false);
        m_ui->selectionProcess(picked, true);
    }
    // A pick in a command mode.
    void PickIn(int32_t mode, const Selection& picked)
    {
        m_ui->commandModeTransition(mode, false, false);
        m_ui->selectionProcess(picked, true);
    }

    // What player 0 does, by period. Every period that gives an order picks its ships first, so
    // that a game loaded mid-way gives the same orders; the saves fall where nothing is pending.
    void Play(int tick)
    {
        AsCommander commander;
        const Selection& selected = m_selector->getSelected();
        switch (tick) {
        case 2:
            SelectShips({0, 1});
            PickIn(MUI_CM_Attack, Picked({ShipOf(5)}));
            break;
        case 3:
            SelectShips({2});
            PickIn(MUI_CM_Guard, Picked({ShipOf(0)}));
            break;
        case 5:
            SelectShips({3});
            PickIn(MUI_CM_ShipRelativeMove, Picked({ShipOf(4)}));
            break;
        case 8:
            SelectShips({4});
            m_ui->issueMoveWaypointCommand(selected, {vector3(0.0f, 0.0f, -1200.0f), vector3(600.0f, 0.0f, -1200.0f)},
                                           true, false, nullptr);
            break;
        case 12:
            // The selection's own squadron mate is left out of the targets.
            SelectShips({2, 3});
            PickIn(MUI_CM_ForceAttack, Picked({ShipOf(6), ShipOf(3)}));
            break;
        case 30:
            // A ship that cannot capture attacks the target instead.
            SelectShips({1});
            PickIn(MUI_CM_Capture, Picked({ShipOf(7)}));
            break;
        case 70:
            SelectShips({0, 4});
            m_ui->issueMoveCommand(selected, vector3(-1500.0f, 0.0f, 500.0f), vector3::zero);
            break;
        case 90:
            SelectShips({2});
            m_ui->issueHaltCommand(selected);
            break;
        case 110:
            SelectShips({3});
            PickIn(MUI_CM_Attack, Picked({ShipOf(6), ShipOf(7)}));
            break;
        default:
            break;
        }
    }

    uint32_t Noise()
    {
        m_noise = m_noise * 1664525u + 1013904223u;
        return m_noise >> 8;
    }
    // The display state of this machine, varied every period: a pick that selects or looks, an add,
    // the objects hovered over, the screen and group targets through the camera, the mouse-over
    // search and choice at a point, a band box and its pick. None of it may be seen by the
    // simulation.
    void LookAround()
    {
        AsCommander commander;
        Selection all(1u << SF_Unwatched);
        for (size_t i = 0; i < m_squadrons.size(); ++i)
            for (uint32_t s = 0; Ent* ent = ShipOf(i, s); ++s)
                all.push_back(ent);
        if (all.empty())
            return;
        Ent* one = all[Noise() % all.count()];
        Ent* other = all[Noise() % all.count()];
        switch (Noise() % 4) {
        case 0:
            m_ui->commandModeTransition(MUI_CM_Normal, false, false);
            m_ui->selectionProcess(Picked({one, other}), true);
            break;
        case 1:
            m_ui->commandModeTransition(MUI_CM_Add, false, false);
            m_ui->selectionProcess(Picked({one}), true);
            break;
        case 2:
            m_ui->commandModeTransition(MUI_CM_Eye, false, false);
            m_ui->selectionProcess(Picked({other}), true);
            break;
        default:
            m_selector->clearSelected();
            break;
        }
        m_ui->commandModeTransition(MUI_CM_Normal, false, false);
        m_selector->moveToMouseOver(Picked({other, one}), nullptr);
        // The screen targets through the camera, the group targets, the objects under a point of
        // the screen and the one chosen, a band box over a corner and what it gathers selected.
        for (Ent* ent : all) {
            ent->setInRenderList(true);
            ent->computeSelTarg(&m_camera);
        }
        m_selector->updateSelTargs(&m_camera, all, nullptr, false);
        // The point at one ship's screen centre, or anywhere.
        const SelTarg* target = one->getSelTarg();
        const bool onShip = target != nullptr && Noise() % 2 == 0;
        const float x = onShip ? target->screenX() : static_cast<float>(Noise() % 1000) / 1000.0f;
        const float y = onShip ? target->screenY() : static_cast<float>(Noise() % 1000) / 1000.0f;
        m_selector->findMouseOverCandidates(all, x, y);
        m_selector->chooseBestMouseOver(m_ui->m_mouseOverPriorities[MUI_CM_Normal], m_ui->m_mouseOverMix);
        m_selector->clearSelecting();
        const PrimRectangle box{x * 0.5f, y * 0.5f, 0.5f, 0.5f};
        m_selector->rectDrag(all, box, 0x2, m_ui->m_bandBoxPriorities[MUI_CM_Normal], m_ui->m_bandBoxMix);
        const Selection gathered(1u << SF_Unwatched, m_selector->getSelecting());
        m_selector->clearSelecting();
        m_ui->selectionProcess(gathered, true);
        m_ui->selectionChanged();
        UseTheMouse(x, y, one);
    }

    // The mouse as a hand moves it, through the engine's handlers: hovering with the evaluation of
    // what a click would do; a left drag past the band box's threshold ended over the ship, which the
    // box picks; a chord of both buttons through camera mode, which clicks neither; a middle press.
    // The clicks that give orders are the script's, not these.
    static inline float s_handX = 0.5f, s_handY = 0.5f;
    static bool HandCursor(float& x, float& y)
    {
        x = s_handX;
        y = s_handY;
        return true;
    }
    void UseTheMouse(float x, float y, Ent* boxed)
    {
        bool (*previous)(float&, float&) = MainUIImpl::s_cursorPosition;
        MainUIImpl::s_cursorPosition = HandCursor;
        s_handX = x;
        s_handY = y;
        m_ui->resetKeys();
        m_ui->evaluateMouseOver(x, y);
        m_ui->commandModeTransition(MUI_CM_Normal, false, false);
        m_ui->pressLeft();
        s_handX = x < 0.5f ? x + 0.25f : x - 0.25f;
        m_ui->holdLeft();
        m_ui->doBandbox(0.0f);
        m_selector->addToSelecting(boxed);
        m_ui->releaseLeft();
        m_ui->pressLeft();
        m_ui->pressRight();
        s_handY = y < 0.5f ? y + 0.25f : y - 0.25f;
        m_ui->holdRight();
        m_ui->holdLeft();
        m_ui->releaseRight();
        m_ui->releaseLeft();
        m_ui->pressMiddle();
        m_ui->resetKeys();
        m_ui->commandModeTransition(MUI_CM_Normal, false, false);
        MainUIImpl::s_cursorPosition = previous;
    }

    std::unique_ptr<DummyNetwork> m_network;
    std::unique_ptr<Movepad> m_disc;
    std::unique_ptr<Selector> m_selector;
    std::unique_ptr<MainUIImpl> m_ui;
    FixtureCamera m_camera;
    uint32_t m_noise;
    SimHooks::Session m_savedHooks;
    bool m_hooked = false;
    bool m_aliasesDropped = false;
    bool m_aliased = false;
    std::vector<uint32_t> m_squadrons;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace SelectionFixture

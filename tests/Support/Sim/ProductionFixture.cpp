/*
 * Replays a fixed plan of two players' production orders, where each order has a tick on which it
 * was sent and a later one on which it executes. On the sending tick the local player's prediction
 * runs; on the executing tick the order runs whoever is local. The constructor starts the level or
 * resumes a saved game, Orders() walks the plan each tick, and dump() prints accounts, research
 * and build jobs. Since only predictions depend on the local player, a prediction that leaked into
 * the simulation would make the output differ between the two sides.
 */
#include "tests/Support/Sim/ProductionFixture.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKitProduction.h"

namespace SimKit {

namespace {

// The sides mirror each other, one carrier and one fighter each. FighterA also serves as the
// squadron handed to player 1 at tick 35.
const char* const kProductionLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {20000, 5000, 20000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('CarrierA', 'prodf_carrier', {-3000, 0, 0}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('FighterA', 'prodf_fighter', {-3000, 0, 1000}, 0, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('CarrierB', 'prodf_carrier', {3000, 0, 0}, 1, {0, 0, 0}, 1, 0)\n"
    "  addSquadron('FighterB', 'prodf_fighter', {3000, 0, 1000}, 1, {0, 0, 0}, 1, 0)\n"
    "end\n";

// The fighter: 100 RUs over one second, one supply of the "Fighter" family; the carrier builds
// that family and holds what it builds.
void MakeProductionTypes() { makeFighterAndCarrier("prodf_fighter", "prodf_carrier"); }

// Each player may build the fighter and research a free study and a costly one (which never ends
// without research modules); every player starts with 1000 RUs and may field three fighters.
void MakeCatalogues()
{
    // Both players get the same catalogue and balance, so differences between them come from the
    // plan alone.
    for (int32_t p = 0; p < ProductionFixture::kPlayers; ++p)
        giveProduction(p, "prodf_fighter", {{"QuickStudy", 0, 1}, {"LongStudy", 500, 60}}, 1000);
    capFighters(ProductionFixture::kPlayers, 3.0f);
}

// Returns null when the squadron, its lead ship or the queue is missing, and callers test for
// that. The name is looked up afresh on each call, so no pointer is kept to a ship that may be
// lost during the match.
BuildQueue* QueueOf(const char* name)
{
    const Squadron* squadron = namedSquadron(name);
    const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    return ship != nullptr ? ship->getBuildQueue() : nullptr;
}

// The ids are resolved from names inside the plan's lambdas, so the lookup happens when an order
// runs and not when the table is built.
uint32_t Fighter() { return Qv2Identify::GetEntStaticId("prodf_fighter"); }
uint32_t Study(const char* name) { return Qv2Identify::GetResearchId(name); }

// One order of the match: the tick it was sent on (where its sender's interface predicts), the
// tick it executed on, its player, the interface's prediction and the order itself.
struct Planned {
    // In this plan it is always smaller than the executing tick, by 5 ticks (5 to 10) up to 13 (20
    // to 33), so several predictions can be pending at once.
    int sent;
    int executed;
    // Compared with the perturbation's local player to decide whether the prediction runs;
    // execution ignores it.
    uint32_t player;
    // Must hold something callable, because calling an empty std::function throws. Orders without
    // a prediction therefore carry an empty lambda.
    std::function<void()> predict;
    std::function<void()> execute;
};

// The literal job ids 3, 5 and 6 depend on the builds listed before them. CarrierA is ordered 2,
// then 1, then 3 fighters; counted from 1 without reuse these are jobs 1 and 2, job 3, and jobs 4
// to 6. The plan cancels 3, pauses 5 and moves 6 to the top, so adding or resizing an earlier
// build for CarrierA shifts what those numbers mean.
const std::vector<Planned>& Plan()
{
    // Entries are sorted by sending tick, not by executing tick: the research executed at 21
    // stands before the alliances executed at 20. Entries that share a tick run in table order. In
    // BuildOrder the flag true adds jobs of a ship type, while with false the number is the job to
    // cancel.
    static const std::vector<Planned> plan = {
        {5, 10, 0, [] { if (BuildQueue* q = QueueOf("CarrierA")) q->predictJobs(Fighter(), 2, false); },
         [] { BuildOrder(0, namedShip("CarrierA"), Fighter(), true, EntID(), 2).Execute(); }},
        {5, 10, 1, [] { if (BuildQueue* q = QueueOf("CarrierB")) q->predictJobs(Fighter(), 1, false); },
         [] { BuildOrder(1, namedShip("CarrierB"), Fighter(), true, EntID(), 1).Execute(); }},
        {6, 12, 0, [] { universe->getPlayer(0)->m_ResearchManager.StartResearch(Study("QuickStudy"), 0.0f, true); },
         [] { ResearchOrder(0, Study("QuickStudy")).Execute(); }},
        {7, 13, 1, [] { universe->getPlayer(1)->m_ResearchManager.StartResearch(Study("LongStudy"), 0.0f, true); },
         [] { ResearchOrder(1, Study("LongStudy")).Execute(); }},
        {8, 15, 0, [] { if (BuildQueue* q = QueueOf("CarrierA")) q->predictJobs(Fighter(), 1, false); },
         [] { BuildOrder(0, namedShip("CarrierA"), Fighter(), true, EntID(), 1).Execute(); }},
        {9, 16, 1, [] { universe->getPlayer(1)->m_ResearchManager.MoveResearchToTop(Study("LongStudy"), true); },
         [] { MoveToTopOfResearchQueue(1, Study("LongStudy")).Execute(); }},
        {10, 18, 1, [] { if (BuildQueue* q = QueueOf("CarrierB")) q->predictJobs(Fighter(), 4, false); },
         [] { BuildOrder(1, namedShip("CarrierB"), Fighter(), true, EntID(), 4).Execute(); }},
        {10, 18, 0, [] { if (BuildQueue* q = QueueOf("CarrierA")) q->cancelBuildJob(3, true); },
         [] { BuildOrder(0, namedShip("CarrierA"), 3, false, EntID(), 1).Execute(); }},
        {12, 21, 0, [] { universe->getPlayer(0)->m_ResearchManager.StartResearch(Study("LongStudy"), 0.0f, true); },
         [] { ResearchOrder(0, Study("LongStudy")).Execute(); }},
        {14, 20, 0, [] {}, [] { AllianceOrder(0, 1, 0).Execute(); }},
        {14, 20, 1, [] {}, [] { AllianceOrder(1, 0, 0).Execute(); }},
        {20, 33, 0, [] { universe->getPlayer(0)->m_ResearchManager.CancelResearch(Study("LongStudy"), true); },
         [] { CancelResearchOrder(0, Study("LongStudy")).Execute(); }},
        {25, 35, 0, [] {}, [] { AllianceTransferOrder(0, 1, 250, namedSquadrons({"FighterA"})).Execute(); }},
        {40, 50, 0, [] { if (BuildQueue* q = QueueOf("CarrierA")) q->predictJobs(Fighter(), 3, false); },
         [] { BuildOrder(0, namedShip("CarrierA"), Fighter(), true, EntID(), 3).Execute(); }},
        {45, 54, 1, [] {}, [] { AllianceTransferOrder(1, 0, -30, SquadronList()).Execute(); }},
        {50, 59, 0, [] {}, [] { PauseBuildJobOrder(0, namedShip("CarrierA"), 5).Execute(); }},
        {52, 61, 0, [] { if (BuildQueue* q = QueueOf("CarrierA")) q->moveJobToTop(6, true); },
         [] { MoveToTopOfBuildQueue(0, namedShip("CarrierA"), 6).Execute(); }},
        {150, 161, 1, [] {}, [] { SurrenderOrder(1).Execute(); }},
    };
    return plan;
}

}  // namespace

ProductionFixture::ProductionFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers)
{
    // The types must exist before start(), since the script or the saved game refers to them by
    // name. Catalogues are handed out only after a new game has started.
    LuaLoadLevelLib::Install();
    MakeProductionTypes();
    start(levelInMemory("Production Fixture", "kit:productionfixture.level", kPlayers, &scriptBytes(kProductionLevelScript)),
          save);
    // A saved game holds its catalogues, caps and accounts.
    if (started() && !save.any())
        MakeCatalogues();
}

void ProductionFixture::Orders(int tick)
{
    // The local player's interface predicts its own orders when it sends them; every player's
    // orders execute alike, in the order they were planned.
    for (const Planned& order : Plan()) {
        // Predictions go first within a tick, so they may run ahead of the orders they build on.
        // Player 0 predicts the cancel of LongStudy at tick 20, although the order that starts it
        // executes at 21.
        if (order.sent == tick && order.player == m_perturbation.localPlayer)
            order.predict();
    }
    // The whole plan is scanned every tick; stopping at the first later entry would miss orders,
    // as executing ticks are not in ascending order.
    for (const Planned& order : Plan()) {
        if (order.executed == tick)
            order.execute();
    }
}

void ProductionFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    // Each name gets a leading space, so an empty list adds nothing and the line reads "queue
    // done". List order is kept, which lets a study moved to the top show up.
    const auto names = [](const std::list<ResearchData*>& items) {
        std::string joined;
        for (const ResearchData* item : items)
            joined += " " + item->m_Name;
        return joined;
    };
    for (int32_t p = 0; p < kPlayers && universe != nullptr; ++p) {
        const Player* player = universe->getPlayer(p);
        const float supply = player->getCurrentUnitsUsedByFamily(familyIndex(FamilyListMgr::UnitCaps, "Fighter"));
        std::fprintf(out, "P %d %d %d %d supply %g queue%s done%s\n", tick, p, player->getNumResourceUnitsFixedPoint().Raw(),
                     player->m_playerAlive ? 1 : 0, supply, names(player->m_ResearchManager.getResearchQueue()).c_str(),
                     names(player->m_ResearchManager.getCompletedResearch()).c_str());
    }
    for (const char* name : {"CarrierA", "CarrierB"}) {
        const BuildQueue* queue = QueueOf(name);
        // A missing queue still gets a line, so the number of J lines per tick stays at two.
        if (queue == nullptr) {
            std::fprintf(out, "J %d %s gone\n", tick, name);
            continue;
        }
        // Jobs are written in queue order as id, raw cost left and a "p" when paused: job 5 with
        // 51200 raw left and paused reads 5:51200p. Moving a job therefore changes the line even
        // if no cost does.
        std::string jobs;
        for (const BuildJob* job : queue->getJobs())
            jobs += " " + std::to_string(job->m_id) + ":" + std::to_string(job->m_costLeft.Raw()) + (job->m_paused ? "p" : "");
        std::fprintf(out, "J %d %s%s\n", tick, name, jobs.c_str());
    }
    printSquadronSlots(out, tick);
    dumpObjects(out, tick);
}

}  // namespace SimKit

/*
 * Plays a scripted level under changes that must leave the simulation's bits alone, and prints the
 * state that shows whether they did. The constructor sets up what surrounds the game, start()
 * opens a new, recorded or saved one, and step() then sends the tick's orders, runs one frame,
 * drives the interface and digests the universe. The orders find their fixture through a static
 * pointer that is set only while a frame runs. The free functions read or extend the global
 * universe and the global managers: the dumps and name lookups do nothing or return empty when
 * there is no universe, and the strike-group formations are added once a level runs.
 */
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKitDigest.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "Source/Engine/ATI.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/InGameUIModules.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace SimKit {

// The kit's order carries a plain function and a tick but no object, so this pointer is how
// RunOrders gets back to the fixture. It is null outside the frame call in step().
PlayedFixture* PlayedFixture::s_playing = nullptr;

namespace {

// The overlay the driven interface draws: every display's slots reach an item that shows for any
// flags (levels that draw nothing), so that filling them runs every frame.
const char kKitOverlay[] = R"(
healthBars = { { LODs = { 0, 'nothing' }, renderFlags = { 'scaleX', 'scaleY', 'clipRight' } } }
healthBarOutlines = { { LODs = { 0, 'nothing' } } }
function KitOverlayItems()
  local t = { EMPLevelIgnore = 1000, clampATIWidth = 0.2, tacticalIconColour = { 1, 1, 1, 1 } }
  local slots = { 0, 1, 2, 3, 5, 6, 7, 8, 10, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25 }
  local i = 1
  while slots[i] do
    local n = slots[i]
    t['f' .. n] = { placement2D = { factorWidth = 1, factorHeight = 1, visibility = { } }, floatParam = n,
                    mesh = { LODs = { 0, 'nothing' } } }
    t['c' .. n] = { placement2D = { visibility = { } }, colourParam = n, mesh = { LODs = { 0, 'nothing' } } }
    t['s' .. n] = { placement2D = { visibility = { } }, stringParam = n, text = { LODs = { 0, 'nothing' } } }
    t['g' .. n] = { placement2D = { visibility = { } }, graphicParam = n }
    i = i + 1
  end
  t.g4 = { placement2D = { visibility = { } }, graphicParam = 4 }
  t.g9 = { placement2D = { visibility = { } }, graphicParam = 9 }
  t.g11 = { placement2D = { visibility = { } }, graphicParam = 11, floatParam = 2 }
  t.g17 = { placement2D = { visibility = { } }, graphicParam = 17, colourParam = 16 }
  t.mark = { placement3D = { visibility = { } }, colourParam = 20, mesh = { LODs = { 0, 'nothing' } } }
  return t
end
friendly = KitOverlayItems()
allied = KitOverlayItems()
enemy = KitOverlayItems()
resource = KitOverlayItems()
missilefriendly = KitOverlayItems()
missileallied = KitOverlayItems()
missileenemy = KitOverlayItems()
subsystemFriendly = KitOverlayItems()
subsystemAllied = KitOverlayItems()
subsystemEnemy = KitOverlayItems()
sphereRangeModifierAllied = KitOverlayItems()
rallyPoint = KitOverlayItems()
)";

// The overlay file of the runs with a view, written once per process.
const char* KitOverlayPath()
{
    // Stays empty until a folder has been made, so a failed attempt is tried again by the next
    // fixture, while a successful one is reused for the rest of the process.
    static std::string folder;
    if (folder.empty()) {
        char made[] = "/tmp/qvkitoverlayXXXXXX";
        // mkdtemp writes the final name over the X's, which is why the template is a writable
        // array and not a literal. On failure the null result makes the constructor leave
        // ATILoadPath as it was.
        if (mkdtemp(made) == nullptr)
            return nullptr;
        if (std::FILE* file = std::fopen((std::string(made) + "/ATI.lua").c_str(), "wb")) {
            std::fputs(kKitOverlay, file);
            std::fclose(file);
        }
        folder = made;
    }
    // Taken out before it is put in, so that a second fixture in the same process does not
    // register the folder twice.
    removeAliasFolder("kitoverlay", folder);
    aliasFolder("kitoverlay", folder);
    return "kitoverlay:ATI.lua";
}

}  // namespace

// The noise starts from the hook seed alone (a seed of 0 gives 1, and the multiplication wraps at
// 32 bits), so equal perturbations drive the interface in the same way on each run. The heap
// blocks, the listing and the view are in place before the GameApp is built, so that its
// construction already happens under them.
PlayedFixture::PlayedFixture(const FixturePerturbation& perturbation, int players)
    : m_perturbation(perturbation), m_noise(perturbation.hookSeed * 2654435761u + 1u)
{
    if (m_perturbation.heapSeed != 0) {
        // Between 1 and 97 blocks of 16 to 4015 bytes. Seed 100 gives 1 + 100 % 97 = 4 blocks, of
        // 116, 153, 190 and 227 bytes.
        for (uint32_t i = 0; i < 1 + m_perturbation.heapSeed % 97; ++i)
            m_heapNoise.push_back(std::malloc(16 + (i * 37 + m_perturbation.heapSeed) % 4000));
    }
    if (m_perturbation.listingSeed != 0)
        FilePath::AddAlias("data", ShuffledListing::kName, 50, new ShuffledListing(m_perturbation.listingSeed), false);
    // The plain run has no view at all: the perturbed one's visuals, drawing and sounds must leave
    // the same bits.
    if (m_perturbation.hookSeed != 0 || m_perturbation.scriptedInterface) {
        // The view has to exist before the game and outlast it: the members are declared in that
        // order, so m_view is destroyed after m_app.
        m_view.emplace();
        // The game's overlay, drawn with the rest of the main screen.
        if (const char* overlay = KitOverlayPath())
            ATILoadPath = overlay;
    }
    m_app = std::make_unique<GameApp>(players);
    if (m_perturbation.localPlayer != 0)
        m_app->settings().setLocalPlayerIndex(static_cast<int32_t>(m_perturbation.localPlayer));
}

// Takes the set-up down from the inside out: the game first, then the overlay path, the shuffled
// listing and the heap blocks, and last, as a member, the view.
PlayedFixture::~PlayedFixture()
{
    // A game that never started never ends, so the type records the fixture made for it (as a
    // level's preload would) are not closed with a game: close them here.
    if (!m_started)
        staticClose();
    // Reset by hand because members are destroyed only after this body has run: the game would
    // otherwise still be alive while its data source is removed below.
    m_app.reset();
    if (m_view)
        ATILoadPath = "DATA:UI\\ATI\\ATI.lua";
    if (m_perturbation.listingSeed != 0)
        FilePath::RemoveAlias("data", ShuffledListing::kName);
    // Frees the constructor's blocks as well as those DisplayHooks added tick by tick.
    for (void* block : m_heapNoise)
        std::free(block);
}

// Picks one of three ways in: a new game (which may play back or record), a save file, or a save's
// bytes. Playback wins over recording when both are asked for. m_started keeps the result and
// decides whether the destructor has to close the type records itself.
void PlayedFixture::start(const LevelDesc& level, const SavedGame& save)
{
    m_app->settings().setLevel(level);
    if (!save.any()) {
        // Lives to the end of this branch, so the definitions are in place while StartGame runs.
        // The loading branches do not open this scope.
        KitDefinitionsScope definitions;
        if (!m_perturbation.playback.empty()) {
            const int32_t loaded = Recorder::i()->loadRecordedGame(m_perturbation.playback.c_str(), m_perturbation.checkedPlayback);
            // An unended recording is accepted like a complete one. Any other status returns with
            // m_started still false, before a game is begun or a stream reseeded.
            if (loaded != Recorder::Status_Loaded && loaded != Recorder::Status_LoadedUnended)
                return;
        } else if (m_perturbation.record) {
            // Switched on before StartGame, so that the recorder is already enabled when the game
            // begins.
            Recorder::i()->enableRecorder(true);
        }
        m_started = GameObj::StartGame();
    } else if (save.fromFile) {
        m_started = save.wholeGame ? loadWholeGameFile(save.path) : loadGameFile(save.path);
    } else {
        m_started = loadGame(save.bytes);
    }
    // Done last, so that seeds set while starting or loading do not replace these. Each stream
    // gets its own seed, 7919 apart: with streamSeed 5, stream 12 gets 5 + 12 * 7919 = 95033 and
    // stream 13 gets 102952.
    if (m_perturbation.streamSeed != 0 && randomStreams != nullptr) {
        for (int32_t i = 12; i < 18; ++i)
            randomStreams->stream(i).seedSet(m_perturbation.streamSeed + static_cast<uint32_t>(i) * 7919u);
    }
}

// Runs when the frame executes the order sent by step(). The tick is the one the order was made
// with. Outside a step there is no fixture to ask, and the call does nothing.
void PlayedFixture::RunOrders(int tick)
{
    if (s_playing != nullptr)
        s_playing->Orders(tick);
}

namespace {

// The player's interface driven between ticks, as a person at this machine would: selections of
// the player's ships and of others', hot-key groups made, recalled and cleared, and the mouse
// hovering somewhere. None of it may reach the simulation.
void DriveInterface(uint32_t noise)
{
    // Neither the interface nor the universe is checked here; DisplayHooks has already returned if
    // there is no universe. One noise word feeds all the choices below, each from its own shift,
    // so a tick can be replayed from that word.
    MainUI* ui = MainUI::i();
    Selector& selector = ui->selector();
    const Player* current = universe->getCurrentPlayer();
    // Hot-key groups count from 1, hence the 1 added to the remainder.
    const int32_t group = 1 + static_cast<int32_t>((noise >> 4) % Selector::kHotKeyGroups);
    // One of six actions a tick. Noise 20480 gives 20480 >> 12 = 5, the default case, which puts
    // the cursor at x = 2560 % 1000 / 1000 = 0.56 and y = 2 / 1000 = 0.002.
    switch ((noise >> 12) % 6) {
    case 0:
        ui->uiCommand(24, 0, 0, 0);
        break;
    case 1:
        ui->uiCommand(10, group, 0, 0);
        break;
    case 2:
        ui->uiCommand(11, group, 0, 0);
        break;
    case 3:
        selector.clearHotKeyGroup(group);
        selector.clearSelected();
        break;
    case 4:
        // Somebody else's ship, looked at.
        for (int32_t i = 0; i < static_cast<int32_t>(universe->getPlayerCount()); ++i) {
            const Player* other = universe->getPlayer(i);
            if (other != nullptr && other != current && !other->getAwakeShips().empty()) {
                // Takes the first awake ship of the first other player that has one. The break
                // ends the search, so at most one ship is added.
                selector.addToSelected(other->getAwakeShips()[0], true);
                break;
            }
        }
        break;
    default: {
        // Static because the cursor function stays installed after this call returns and reads
        // them later; locals would be gone by then. Both coordinates run from 0 to 0.999.
        static float s_x = 0.5f, s_y = 0.5f;
        s_x = static_cast<float>((noise >> 3) % 1000) / 1000.0f;
        s_y = static_cast<float>((noise >> 13) % 1000) / 1000.0f;
        MainUIImpl::s_cursorPosition = [](float& x, float& y) {
            x = s_x;
            y = s_y;
            return true;
        };
        // Called after the new position is installed, so that the update runs with this tick's
        // cursor and not the last one's.
        MainUIImpl::i()->updateSelTargs();
        break;
    }
    }
    // The main screen drawn as each frame draws it (unless "noRender" asks for no drawing): its
    // overlays, the order feedback of the selection as if it had just been ordered, the boxes,
    // bars and fade.
    if (!CmdLine::Exist("noRender")) {
        // On about one tick in four the selection counts as just ordered, before the screen is
        // drawn, so that frames with and without the feedback both occur.
        if ((noise >> 9) % 4 == 0)
            OrderFeedbackManager::registerRecentlyOrderedShips(selector.getSelected());
        ui->drawMainScreen();
        // The fixtures' camera sees few ships: each squadron's overlay is also drawn as if it were
        // on screen, with every situation bit, so that every slot is filled every frame.
        for (const auto& entry : universe->getSquadronIDMap()) {
            Squadron* squadron = entry.second;
            // Spreads the squadrons over a ten by ten grid by id: squadron 37 lands at x = 7 *
            // 0.09 = 0.63, y = 3 * 0.09 = 0.27. Ids that differ by 100 share a place. The width
            // varies with the noise from 0.05 to 0.44, so a box in the last column can reach past
            // 1.
            const float x = static_cast<float>(squadron->m_id % 10) * 0.09f;
            const float y = static_cast<float>((squadron->m_id / 10) % 10) * 0.09f;
            squadron->m_rectangle[0] = x;
            squadron->m_rectangle[1] = y;
            squadron->m_rectangle[2] = x + 0.05f + static_cast<float>((noise >> 5) % 40) * 0.01f;
            squadron->m_rectangle[3] = y + 0.05f;
            squadron->displayATI(1.0f, 0x3FFFFu);
            if (squadron->m_ship != nullptr)
                for (SubSystem* subsystem : squadron->m_ship->getSubSystems())
                    if (subsystem != nullptr)
                        subsystem->displayATI(nullptr, 0x3FFFFu);
        }
    }
}

}  // namespace

// Nothing here runs for a scripted interface with a zero hook seed, although the constructor did
// install the view for it: that caller does its own driving.
void PlayedFixture::DisplayHooks()
{
    if (m_perturbation.hookSeed == 0 || universe == nullptr)
        return;
    // A linear congruential step, wrapping at 32 bits, once per tick. The low bits of such a
    // generator repeat after few steps, so the pass count, 0 to 5, is taken from bit 16 upwards.
    m_noise = m_noise * 1103515245u + 12345u;
    displayPasses(static_cast<int>((m_noise >> 16) % 6));
    DriveInterface(m_noise);
    // Adds 8 to 519 bytes each tick and holds them, so that the heap's layout keeps shifting
    // during the run and not only at its start.
    if (m_perturbation.heapSeed != 0)
        m_heapNoise.push_back(std::malloc(8 + (m_noise >> 20) % 512));
}

// The pointer is set before the frame because the order calls back during it, and cleared straight
// after. The display hooks run before the digest, so anything they changed in the simulation shows
// in this tick's value. A result of 0 stands for no universe.
uint64_t PlayedFixture::step(int tick)
{
    s_playing = this;
    GameObj::SendOrder(std::make_unique<KitOrder>(1, 0, &PlayedFixture::RunOrders, tick));
    m_app->frame();
    s_playing = nullptr;
    DisplayHooks();
    return universe != nullptr ? digest(*universe) : 0;
}

const char* const kTwoPlayerLevelHead =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {40000, 8000, 40000})\n"
    "end\n"
    "function DetermChunk()\n";

// Formations are counted through the squadrons that point to them, strike groups through their
// members.
SaveContents saveContents()
{
    SaveContents contents;
    if (universe == nullptr)
        return contents;
    for (const auto& entry : universe->getSquadronIDMap()) {
        const Formation* formation = entry.second->m_formation;
        if (formation != nullptr && formation->getGoals().size() >= 2)
            ++contents.formationsWithGoals;
    }
    for (const auto& entry : universe->getStrikeGroups()) {
        StrikeGroup* group = entry.second;
        bool stationed = false;
        for (int32_t i = 0; i < group->getMemberLast() && !stationed; ++i) {
            const StrikeGroupMember* member = group->getMemberWithIndex(i);
            // Empty indices and dead members are passed over, and a parent of -2 marks a member
            // without a station. One stationed member is enough to count the group, and it ends
            // the scan.
            stationed = member != nullptr && member->live() && member->parent != -2;
        }
        contents.groupsWithStations += stationed ? 1 : 0;
    }
    return contents;
}

void sendOrder(std::unique_ptr<Order> order) { GameObj::SendOrder(std::move(order)); }

namespace {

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
        std::fprintf(out, "O %d %u health %08x\n", tick, id, floatBits(e->getCurrentHealth()));
        std::fprintf(out, "O %d %u position %08x %08x %08x\n", tick, id, floatBits(p.x), floatBits(p.y), floatBits(p.z));
        std::fprintf(out, "O %d %u velocity %08x %08x %08x\n", tick, id, floatBits(v.x), floatBits(v.y), floatBits(v.z));
        std::fprintf(out, "O %d %u orientation %08x %08x %08x %08x\n", tick, id, floatBits(q.w), floatBits(q.x), floatBits(q.y),
                     floatBits(q.z));
        std::fprintf(out, "O %d %u spin %08x %08x %08x\n", tick, id, floatBits(w.x), floatBits(w.y), floatBits(w.z));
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
    // Two separate statements keep the calls in a fixed order; as arguments of one call they could
    // be evaluated in either.
    const uint32_t minimal = SyncChecking::syncCheckingMinimal(true);
    const uint32_t binary = SyncChecking::syncCheckingExtremeBinary(true);
    std::fprintf(out, "S %d %08x %08x\n", tick, minimal, binary);
}

// A squadron without a lead ship is passed over, and a later one of the same name can still be
// found. namedShip relies on this: it uses the lead ship of the result without checking it.
Squadron* namedSquadron(const char* name)
{
    if (universe == nullptr)
        return nullptr;
    for (const auto& entry : universe->getSquadronIDMap()) {
        if (entry.second->m_name == name && entry.second->getLeadShip() != nullptr)
            return entry.second;
    }
    return nullptr;
}

EntID namedShip(const char* name)
{
    const Squadron* squadron = namedSquadron(name);
    return squadron != nullptr ? squadron->getLeadShip()->getEntID() : EntID();
}

// Names that match no living squadron are left out, so the result can be shorter than the list and
// its indices need not match the names'.
Selection namedShips(std::initializer_list<const char*> names)
{
    Selection ships(SelectionFlagMask(2));
    for (const char* name : names) {
        const Squadron* squadron = namedSquadron(name);
        if (Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr)
            ships.push_back(ship);
    }
    return ships;
}

SquadronList namedSquadrons(std::initializer_list<const char*> names)
{
    SquadronList list;
    for (const char* name : names) {
        if (Squadron* squadron = namedSquadron(name))
            list.push_back(squadron);
    }
    return list;
}

LatchManager::LatchPoint latchPointAt(const vector3& position)
{
    LatchManager::LatchPoint point;
    point.position = position;
    return point;
}

const std::vector<char>& scriptBytes(const char* script)
{
    // Keyed by the text, not its address: a script built in a temporary string may be freed and
    // its address reused by another script, which must not get the first one's bytes.
    static std::map<std::string, std::vector<char>> held;
    // The bytes are filled in only for a new text. Map entries stay where they are when others are
    // added, so references handed out earlier remain valid. The bytes carry no terminating zero.
    auto [entry, added] = held.try_emplace(script);
    if (added)
        entry->second.assign(entry->first.begin(), entry->first.end());
    return entry->second;
}

void printSquadronSlots(std::FILE* out, int tick)
{
    if (universe == nullptr)
        return;
    for (const auto& entry : universe->getSquadronIDMap()) {
        const Squadron* s = entry.second;
        std::fprintf(out, "Q %d squadron %u", tick, entry.first);
        // The order of this list is the order of the columns. commandStateOf is also called for an
        // empty slot, so it has to accept null.
        for (const Command* slot : {s->m_pActiveCommand, s->m_pInactiveCommand, s->m_pFrustratedCommand,
                                    s->m_pLatentCommand}) {
            std::fprintf(out, " %d:%d", slot != nullptr ? static_cast<int>(slot->getCommandType()) : -1,
                         commandStateOf(slot));
        }
        std::fprintf(out, "\n");
    }
}

namespace {

// The position in this array is the index that kitFormationIndex takes, and it must match the
// order of kScripts below.
constexpr const char* kKitFormations[2] = {"MVF_Wedge", "MVF_Globe"};

}  // namespace

int32_t kitSupplyFamily()
{
    FamilyList& families = FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps);
    // Added only when missing, so that the ship types and the formations, which both call this,
    // get the same index whoever comes first.
    if (!families.DoesExist("MVF_SUPPLY", false))
        families.AddFamily("MVF_SUPPLY");
    return families.GetFamilyIndex("MVF_SUPPLY", false, true);
}

void kitStrikeGroupFormations()
{
    static const char* const kScripts[2] = {
        "SpacingRange = { 100, 1.5, 100, 1.5 }\n"
        "strikegroup = { Name = 'root',\n"
        "  Children = { { Name = 'left', OffsetFromParent = { -1, 0, -1 } },\n"
        "               { Name = 'right', OffsetFromParent = { 1, 0, -1 } } } }\n",
        "SpacingRange = { 100, 1.5, 100, 1.5 }\nLayoutMode = 'Sphere'\nPopDecay = 0.25\n",
    };
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    for (int i = 0; i < 2; ++i) {
        // A formation already known by name is left as it is, which is what makes a second call
        // harmless.
        if (manager->getSGFormationByName(kKitFormations[i]) >= 0)
            continue;
        manager->addFormation(kKitFormations[i]);
        StrikeGroupFormation* formation =
            manager->getSGFormation(static_cast<uint32_t>(manager->getSGFormationByName(kKitFormations[i])));
        LuaConfig config("StrikeGroupFormation");
        config.RunString(kScripts[i], false);
        formation->load(config);
        // The two lists run in parallel: the supply family at an index goes with the limit at the
        // same index.
        formation->m_supplyFamilies = {kitSupplyFamily()};
        formation->m_supplyLimits = {1000.0f};
        // Only the first script has a "strikegroup" table, so only the wedge gets a tree of nodes.
        // Proxies are resolved from the root once the whole tree has been built.
        if (i == 0) {
            config.PushTable("strikegroup");
            formation->m_root = std::make_unique<StrikeGroupFormationNode>(config, nullptr);
            config.PopTable();
            formation->m_root->resolveProxies(formation->m_root.get());
        }
    }
    // The groups of a loaded game looked their formations up before the fixture added them: they
    // find them now, as they would have found the data's own.
    if (universe == nullptr)
        return;
    for (const auto& entry : universe->getStrikeGroups()) {
        StrikeGroup* group = entry.second;
        // Setting the name a group already has makes it look its formation up again. Groups that
        // have a formation, or whose name is still unknown to the manager, are not touched.
        if (group->getFormation() == nullptr && manager->getSGFormationByName(group->getFormationName()) >= 0)
            group->setFormationName(group->getFormationName());
    }
}

// Takes 0 or 1. Before kitStrikeGroupFormations has run the lookup gives a negative index, which
// the cast turns into a very large one.
uint32_t kitFormationIndex(int i)
{
    return static_cast<uint32_t>(StrikeGroupFormationManager::getInstance()->getSGFormationByName(kKitFormations[i]));
}

// If the folder cannot be made, m_folder stays empty and the animation system is not started; the
// destructor goes by the same sign and does nothing. Otherwise the alias is put in place before
// Startup, which is to run over these tables.
AnimationTablesFolder::AnimationTablesFolder(const char* tables)
{
    char folder[] = "/tmp/qvanimtablesXXXXXX";
    if (mkdtemp(folder) == nullptr)
        return;
    m_folder = folder;
    mkdir((m_folder + "/Scripts").c_str(), 0700);
    if (std::FILE* file = std::fopen((m_folder + "/Scripts/MeshAnimation.lua").c_str(), "wb")) {
        std::fputs(tables, file);
        std::fclose(file);
    }
    aliasFolder("data", m_folder);
    MadsSystem::Startup();
}

AnimationTablesFolder::~AnimationTablesFolder()
{
    if (m_folder.empty())
        return;
    // Undone in reverse: the system stops before its data goes away. rmdir removes only empty
    // folders, so the file goes first, then Scripts, then the folder itself.
    MadsSystem::Shutdown();
    removeAliasFolder("data", m_folder);
    unlink((m_folder + "/Scripts/MeshAnimation.lua").c_str());
    rmdir((m_folder + "/Scripts").c_str());
    rmdir(m_folder.c_str());
}

}  // namespace SimKit

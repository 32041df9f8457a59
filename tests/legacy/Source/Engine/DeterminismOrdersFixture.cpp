// The legacy driver's orders fixture (DeterminismOrdersFixture.h). Per period, after the "T" line:
// an "O" line per order the period executed (type, player, the squadrons it listed) and a "Q" line
// per squadron of the universe in id order (id, ships, the active command's type or -1, the
// tactics, the first formation's goal and the first ship's position as hexadecimal floats, the
// first ship's health). The orders go through the local network: sent in one period, run at the
// start of the next. The ships are the program's own Lancers, three a squadron.
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/DeterminismOrdersFixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureGames.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"

namespace OrdersFixture {
namespace {

std::string gLoadRefusal;
// The folder of recordings (`record FOLDER`, `playback FOLDER NAME`), with forward slashes.
std::string gRecordings;
// The network the played-back orders reach (the game's order road, which the driver has not).
INetwork* gNetwork = nullptr;

void ToNetwork(std::unique_ptr<Order> order, bool)
{
    if (gNetwork != nullptr)
        gNetwork->SendOrder(std::move(order));
}

// A recording as this fixture writes it, all little-endian 32-bit words: the frame its playback
// ends at, the number of orders, then per order the frame its network runs it in, its byte count
// and its bytes.
struct Recorded {
    uint32_t frame;
    std::string bytes;
};

void PutWord(std::string& out, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((word >> (8 * i)) & 0xFFu));
}

bool GetWord(const std::string& in, size_t& at, uint32_t& word)
{
    if (in.size() - at < 4)
        return false;
    word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + static_cast<size_t>(i)])) << (8 * i);
    at += 4;
    return true;
}

std::string RecordingFile(const std::string& name) { return gRecordings + "/playback/" + name + "/orders.rec"; }
// The orders executed since the last dump, as their lines' text.
std::vector<std::string> gExecuted;

void Executed(const Order& order)
{
    std::string line = std::to_string(order.type) + " " + std::to_string(order.player);
    if (const auto* listed = dynamic_cast<const SquadronListOrderBase*>(&order)) {
        for (const Squadron* squadron : listed->squadrons)
            line += " " + std::to_string(squadron->getID());
    }
    gExecuted.push_back(line);
}

// The fixture's squadrons: owner and where the first ship is (the others 40 apart along x).
struct Made {
    int32_t owner;
    vector3 position;
};

const Made kMade[12] = {
    {0, vector3(0.0f, 0.0f, 0.0f)},       {0, vector3(0.0f, 200.0f, 60.0f)},   {0, vector3(3000.0f, 0.0f, -2000.0f)},
    {0, vector3(-400.0f, 0.0f, 0.0f)},    {0, vector3(-400.0f, 300.0f, 0.0f)}, {0, vector3(400.0f, 0.0f, 300.0f)},
    {0, vector3(400.0f, 0.0f, -300.0f)},  {0, vector3(0.0f, 0.0f, -600.0f)},   {1, vector3(-800.0f, 0.0f, 4000.0f)},
    {1, vector3(800.0f, 0.0f, 4000.0f)},  {1, vector3(800.0f, 300.0f, 4200.0f)}, {0, vector3(0.0f, 0.0f, 1200.0f)},
};

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load) : FixtureRun(perturbation, 3)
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
        m_started = m_aliased && m_definitions.ready();
        m_started = m_started && m_services.start();
        if (!m_started) {
            m_refusal = "the orders fixture's services did not start";
            return;
        }
        m_savedHooks = SimHooks::session();
        SimHooks::session().orderExecuted = &Executed;
        gExecuted.clear();
        // The data's Lancer flies no waypoints and pings nothing; the fixture's do, a ping costing
        // 30 units (the type is read anew each run).
        if (auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false))) {
            lancer->setCommandData(LCOMMAND_WaypointMove, new WaypointMoveCommandStaticInfo());
            lancer->abilities[AB_SensorPing] = true;
            lancer->sensorPingData.reset(new SensorPingStatic());
            lancer->sensorPingData->m_duration = 1.0f;
            lancer->sensorPingData->m_expandTime = 1.0f;
            if (ITweak* tuning = ITweak::i())
                tuning->SensorPing.cost = 30.0f;
        }
        m_recording = perturbation.record;
        if (m_recording)
            Recorder::i()->setMode(Recorder::Mode_Record);
        if (!perturbation.playback.empty()) {
            m_playingBack = true;
            m_network = std::make_unique<PlaybackNetwork>();
            SimHooks::session().sendOrder = &ToNetwork;
        } else {
            // Recorded first (in the recorder's memory) when recording, then queued.
            m_network = std::make_unique<DummyNetwork>();
        }
        gNetwork = m_network.get();
        if (load.any) {
            m_started = SimKit::loadWorldThroughItsFolder(load.file, m_refusal);
            if (!m_started)
                gLoadRefusal = m_refusal;
        } else {
            int index = 0;
            for (const Made& made : kMade) {
                const std::string name = "order" + std::to_string(index++);
                Squadron* squadron = EntFactory::instance()->createSquadron(name.c_str(), "Lancer", made.owner, 0);
                if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                    m_refusal = "the orders fixture's " + name + " was not made";
                    m_started = false;
                    return;
                }
                FixtureGames::place(*squadron, made.position, vector3::zero);
                squadron->rouse();
            }
            m_world->u().getPlayer(0)->setNumResourceUnits(QV2_Fixed<10>(45));
        }
        for (const auto& entry : m_world->u().getSquadronIDMap())
            m_squadrons.push_back(entry.first);
        // Read once the squadrons it names exist.
        if (m_started && m_playingBack)
            m_started = ReadRecording(RecordingFile(perturbation.playback));
        if (m_started)
            FixtureGames::loadPatterns({"Lancer"});
        // The strike-group catalogue and the formation the fixture's order names, read while the
        // data is there.
        StrikeGroupFormationManager::release();
        if (m_started)
            StrikeGroupFormationManager::getInstance()->getFormation(
                StrikeGroupFormationManager::getInstance()->getFormationNameFromID(0));
        if (m_started)
            DropAliases();
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    ~Run() override
    {
        if (m_recording && m_started)
            WriteRecording();
        gNetwork = nullptr;
        Recorder::release();
        SimHooks::session() = m_savedHooks;
        m_network.reset();
        m_world.reset();
        StrikeGroupFormationManager::release();
        EntFactory::shutdown();
        staticClose();
        staticModelsClear();
        m_services.stop();
        DropAliases();
    }

    uint64_t step(int tick) override
    {
        // Last period's orders first, then this period's sent, then the ticks. Past the end of a
        // recording the network runs nothing and the game holds.
        const bool ran = m_network->Execute();
        if (!m_playingBack)
            Play(tick);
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
            const Formation* first = squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
            const vector3 goal = first != nullptr ? first->getOriginalGoal().getDynamicPoint().m_Position : vector3::zero;
            const Ent* ship = squadron->m_Ships.count() > 0 ? squadron->m_Ships[0] : nullptr;
            const vector3 at = ship != nullptr ? ship->getPosition() : vector3::zero;
            const Command* active = squadron->getActiveCommand();
            std::fprintf(out, "Q %d %u %u %d %d %a %a %a %a %a %a %a\n", tick, entry.first, squadron->m_Ships.count(),
                         active != nullptr ? active->getCommandType() : -1, squadron->getTactics(),
                         static_cast<double>(goal.x), static_cast<double>(goal.y), static_cast<double>(goal.z),
                         static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z),
                         static_cast<double>(ship != nullptr ? ship->getCurrentHealth() : 0.0f));
        }
        const Player* owner = m_world->u().getPlayer(0);
        std::fprintf(out, "R %d %d %d %u\n", tick, owner != nullptr ? owner->getNumResourceUnitsFixedPoint().Raw() : 0,
                     m_world->u().isPaused() ? 1 : 0, m_world->u().m_frameCount);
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
    SquadronList List(std::initializer_list<size_t> made) const
    {
        SquadronList list;
        for (size_t i : made) {
            if (Squadron* squadron = Find(i))
                list.push_back(squadron);
        }
        return list;
    }
    EntID ShipOf(size_t made, uint32_t i = 0) const
    {
        const Squadron* squadron = Find(made);
        Ent* ent = squadron != nullptr && i < squadron->m_Ships.count() ? squadron->m_Ships[i] : nullptr;
        return ent != nullptr ? ent->getEntID() : EntID();
    }
    Selection Ships(std::initializer_list<size_t> made) const
    {
        Selection ships;
        for (size_t i : made) {
            if (Ent* ent = ShipOf(i).getAliveEntPtr())
                ships.push_back(ent);
        }
        return ships;
    }
    template <class T, class... Args>
    void Send(Args&&... args)
    {
        auto order = std::make_unique<T>(std::forward<Args>(args)...);
        if (m_recording) {
            // Its network runs it at the next period's start, when the period's tick has moved the
            // counter on once.
            std::ostringstream bytes;
            order->Serialize(bytes);
            m_recorded.push_back({m_world->u().m_frameCount + 1, bytes.str()});
        }
        m_network->SendOrder(std::move(order));
    }

    void WriteRecording() const
    {
        std::string out;
        PutWord(out, m_world->u().m_frameCount);
        PutWord(out, static_cast<uint32_t>(m_recorded.size()));
        for (const Recorded& r : m_recorded) {
            PutWord(out, r.frame);
            PutWord(out, static_cast<uint32_t>(r.bytes.size()));
            out += r.bytes;
        }
        const std::string file = RecordingFile("temp");
        std::ofstream stream(file, std::ios::binary);
        stream.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!stream)
            std::fprintf(stderr, "the orders fixture could not write its recording %s\n", file.c_str());
    }

    // The fixture's recording made a recorded game beside it (the header, the running settings'
    // image, each order under the frame it runs in, closed at its end frame) and loaded by the
    // recorder from there, the profile folder over the recordings' folder while it reads.
    bool ReadRecording(const std::string& file)
    {
        std::ifstream stream(file, std::ios::binary);
        const std::string in((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        size_t at = 0;
        uint32_t end = 0, count = 0;
        if (!stream.good() && in.empty()) {
            m_refusal = file + ": the recording cannot be read";
            return false;
        }
        if (!GetWord(in, at, end) || !GetWord(in, at, count)) {
            m_refusal = file + ": the recording is cut before its orders";
            return false;
        }
        std::string records;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t frame = 0, length = 0;
            if (!GetWord(in, at, frame) || !GetWord(in, at, length) || in.size() - at < length) {
                m_refusal = file + ": the recording is cut at order " + std::to_string(i);
                return false;
            }
            PutWord(records, frame);
            PutWord(records, length);
            records += in.substr(at, length);
            at += length;
        }
        std::string game;
        PutWord(game, RecordedGame::kTag);
        PutWord(game, static_cast<uint32_t>(records.size()));
        PutWord(game, 0);
        PutWord(game, end);
        PutWord(game, 0);
        std::string image(GameSettings::kImageSize, '\0');
        const bool hadSettings = GameSettings::Started();
        if (hadSettings)
            GameSettings::Instance()->writeImage(reinterpret_cast<uint8_t*>(image.data()));
        game += image + records;
        const std::string folder = gRecordings + "/playback/";
        std::string name = file.substr(folder.size()) + ".game";
        {
            std::ofstream out(folder + name, std::ios::binary);
            out.write(game.data(), static_cast<std::streamsize>(game.size()));
        }
        for (char& c : name)
            c = c == '/' ? '\\' : c;
        std::string windows = gRecordings;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        const std::string source = "hd " + windows;
        FilePath::AddAlias("player", source.c_str(), 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
        const int32_t loaded = Recorder::i()->loadRecordedGame(name.c_str(), false);
        FilePath::RemoveAlias("player", source.c_str());
        if (!hadSettings)
            GameSettings::Shutdown();
        if (loaded != Recorder::Status_Loaded) {
            m_refusal = file + ": the recorded game does not load (" + std::to_string(loaded) + ")";
            return false;
        }
        return true;
    }

    // The orders, by period. The saves (after periods 45 and 120) fall where nothing is pending;
    // the strike groups come after the last (the strike-group fixture saves its own).
    void Play(int tick)
    {
        const auto path = [](const vector3& at, float side) {
            return std::vector<vector3>{at + vector3(0.0f, 0.0f, side), at + vector3(side, 0.0f, side),
                                        at + vector3(side, 0.0f, 0.0f)};
        };
        switch (tick) {
        case 2:
            // A group move (one far squadron passing a point on its line first), a slide, a move
            // to a ship of its own side, a path.
            Send<MoveOrder>(0, List({0, 1, 2}), vector3(0.0f, 0.0f, 2500.0f), vector3::zero, false, false);
            Send<MoveOrder>(0, List({3}), vector3(-380.0f, 0.0f, 60.0f), vector3(-400.0f, 0.0f, 0.0f), false, false);
            Send<MoveToEntOrder>(0, List({4}), ShipOf(0), vector3(-400.0f, 300.0f, 0.0f), vector3(-150.0f, 0.0f, 0.0f));
            Send<MoveWaypointOrder>(0, List({5}), vector3::zero, path(vector3(400.0f, 0.0f, 300.0f), 250.0f), 0, true,
                                    true, false);
            break;
        case 3:
            Send<AttackOrder>(0, List({6, 7}), Ships({8, 9}), false);
            Send<GuardOrder>(0, List({11}), Ships({0}));
            Send<SetTacticsOrder>(0, List({1, 2}), 0u);
            // Another player's squadrons are not its to move.
            Send<MoveOrder>(1, List({5, 6}), vector3(0.0f, 0.0f, -3000.0f), vector3::zero, false, false);
            break;
        case 10:
            Send<MoveTempWaypointOrder>(0, List({0, 1}), path(vector3(0.0f, 0.0f, 2500.0f), 600.0f), EntID());
            Send<SensorPingOrder>(0, List({3}), true);
            Send<HaltOrder>(1, List({10}), false);
            break;
        case 11:
            // The second ping is not paid for: 45 units less 30 leave 15.
            Send<SensorPingOrder>(0, List({4}), true);
            Send<RepairOrder>(0, List({3, 4}), Ships({6}));
            Send<HyperspaceOrder>(0, List({3, 4}), vector3(-2000.0f, 0.0f, 0.0f), vector3::zero, false, false);
            break;
        case 60:
            // The orders whose commands come later still run and reach the watch.
            Send<DockOrder>(0, List({5}), ShipOf(11));
            Send<ResourceOrder>(0, List({5}), Selection());
            Send<LaunchOrder>(0, List({5}), ShipOf(11), false);
            Send<ParadeOrder>(0, List({6}), ShipOf(11));
            Send<CaptureOrder>(0, List({7}), ShipOf(9));
            Send<SalvageOrder>(0, List({7}), ShipOf(9));
            Send<RetireOrder>(1, List({10}), true);
            Send<CloakOrder>(0, List({5}), true);
            Send<DefenseFieldOrder>(0, List({5}), true);
            Send<SetRallyPointOrder>(0, List({5}), vector3(1.0f, 2.0f, 3.0f));
            Send<LayMinesOrder>(0, List({5}), vector3::zero, vector3(0.0f, 0.0f, 1.0f), vector3(10.0f, 10.0f, 10.0f));
            Send<FormHyperspaceGateOrder>(0, List({5}), ShipOf(6));
            Send<HyperspaceViaGateOrder>(0, List({5}), ShipOf(6));
            Send<BuildOrder>(0, ShipOf(11), 2u, true, EntID());
            Send<ResearchOrder>(0, 3u);
            Send<AllianceOrder>(0, 2u, 0u);
            Send<ScuttleOrder>(1, Ships({8, 0}));
            break;
        case 80:
            Send<MoveOrder>(0, List({5, 6, 7, 11}), vector3(-500.0f, 100.0f, -1500.0f), vector3(0.0f, 0.0f, 400.0f),
                            true, false);
            Send<MoveToEntOrder>(1, List({8, 9}), ShipOf(0), vector3(0.0f, 0.0f, 4000.0f), vector3(0.0f, 0.0f, 200.0f));
            break;
        case 130:
            Send<FormStrikeGroupOrder>(0, List({0, 1}), 0u);
            Send<KamikazeOrder>(0, List({6, 7}), false);
            break;
        case 131:
            Send<MoveOrder>(0, List({0, 1, 2}), vector3(2000.0f, 0.0f, 0.0f), vector3::zero, false, false);
            break;
        case 140:
            Send<LeaveStrikeGroupOrder>(0, List({1}), true);
            Send<AddToStrikeGroupOrder>(0, List({2}), 1u);
            break;
        case 150:
            Send<PauseOrder>(0);
            break;
        // The counter runs on twice before the order does (the kit's period advances it as a game's
        // network would, and this network once more): an unpause for that frame resumes, one for
        // the frame it was sent in is taken as given before a later pause and ignored.
        case 152:
            Send<UnpauseOrder>(0, universe->m_frameCount);
            break;
        case 154:
            Send<UnpauseOrder>(0, universe->m_frameCount + 2);
            break;
        case 170:
            Send<SurrenderOrder>(1);
            break;
        default:
            break;
        }
    }

    std::unique_ptr<DummyNetwork> m_network;
    bool m_recording = false;
    bool m_playingBack = false;
    std::vector<Recorded> m_recorded;
    SimHooks::Session m_savedHooks;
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

void setRecordingsFolder(const std::string& folder)
{
    gRecordings = folder;
    for (char& c : gRecordings)
        c = c == '\\' ? '/' : c;
}

}  // namespace OrdersFixture

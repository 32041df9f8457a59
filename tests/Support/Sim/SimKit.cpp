/*
 * Builds small worlds of test objects, drives them through seeded orders and reduces their state
 * to a hash, so that two runs can be compared tick by tick. A World starts the engine's singletons
 * itself and steps the universe directly, while a GameApp sets up settings and tasks and lets task
 * dispatch run the game; a Scenario plays the same orders on either. A scenario step gives the
 * orders, simulates, stores the collision contacts for the next orders, runs the optional display
 * noise and then hashes. Object types without data files get definitions from memory. The
 * contacts, the current listeners and the playing scenario are process-wide, so two worlds or
 * scenarios must not be interleaved.
 */
#include "tests/Support/Sim/SimKit.h"

#include "Source/Engine/EntFactory.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Decal/DecalRefMesh.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/StaticModelRegistry.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/FrontEnd/PlayerProfile.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace SimKit {

// Diagnostics ---------------------------------------------------------------------------------

Diagnostics* Diagnostics::s_current = nullptr;

// The handler is a static function, so it finds its object through s_current; with several
// instances alive, the one made last receives the text.
Diagnostics::Diagnostics()
{
    s_current = this;
    dbSilentErrors(true);
    dbOutputHandlerAdd(&Diagnostics::Handler);
}

Diagnostics::~Diagnostics()
{
    dbOutputHandlerRmv(&Diagnostics::Handler);
    // A newer instance may have taken the pointer over, and then it must keep it.
    if (s_current == this)
        s_current = nullptr;
}

// Stores each piece of a message as a line of its own, so the searches below see pieces and not
// the joined message.
void Diagnostics::Handler(const char** pieces, uint32_t count, uint32_t)
{
    if (s_current == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
        s_current->m_lines.emplace_back(pieces[i]);
}

// Looks for the text inside single pieces: text that runs across two pieces is not found, and an
// empty text matches as soon as one piece has arrived.
bool Diagnostics::contains(const std::string& text) const
{
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Counts pieces that equal one of the two banners exactly; a longer piece that merely contains a
// banner adds nothing.
size_t Diagnostics::fatalCount() const
{
    size_t n = 0;
    for (const std::string& line : m_lines)
        n += line == kFatalBanner || line == kFatalExitBanner ? 1 : 0;
    return n;
}

// Recorder ------------------------------------------------------------------------------------

CallRecorder* CallRecorder::s_current = nullptr;

// Takes over two hooks of StandIn: the sink, which notes the calls, and the responder, which
// decides whether a call is to succeed.
CallRecorder::CallRecorder()
{
    s_current = this;
    StandIn::setSink(&CallRecorder::Sink);
    StandIn::setResponder(&CallRecorder::Succeeds);
}

CallRecorder::~CallRecorder()
{
    // The hooks belong to the recorder made last. When an older one is destroyed after a newer one
    // was made, the newer one keeps recording.
    if (s_current == this) {
        StandIn::setSink(nullptr);
        StandIn::setResponder(nullptr);
        s_current = nullptr;
    }
}

// A call succeeds unless the current recorder lists its name in m_failing; with no recorder, all
// calls succeed.
bool CallRecorder::Succeeds(const char* call) { return s_current == nullptr || s_current->m_failing.count(call) == 0; }

// Gives the position of the first call with this name, or -1, so tests can compare two positions
// to check the order of calls.
int CallRecorder::indexOf(const std::string& name) const
{
    for (size_t i = 0; i < m_calls.size(); ++i) {
        if (m_calls[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void CallRecorder::Sink(const char* call, uint32_t id)
{
    if (s_current != nullptr)
        s_current->m_calls.push_back(Call{call, id});
}

std::vector<std::string> CallRecorder::names() const
{
    std::vector<std::string> out;
    for (const Call& call : m_calls)
        out.push_back(call.name);
    return out;
}

std::vector<std::string> CallRecorder::namesWithout(std::initializer_list<const char*> prefixes) const
{
    std::vector<std::string> out;
    for (const Call& call : m_calls) {
        bool skip = false;
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test: "Ship::" drops "Ship::update" but keeps "KitShip::update".
        for (const char* prefix : prefixes)
            skip = skip || call.name.rfind(prefix, 0) == 0;
        if (!skip)
            out.push_back(call.name);
    }
    return out;
}

size_t CallRecorder::count(const std::string& name) const
{
    size_t n = 0;
    for (const Call& call : m_calls)
        n += call.name == name ? 1 : 0;
    return n;
}

// Keeps the order of the calls and repeats an id that was recorded more than once.
std::vector<uint32_t> CallRecorder::idsOf(const std::string& name) const
{
    std::vector<uint32_t> out;
    for (const Call& call : m_calls) {
        if (call.name == name)
            out.push_back(call.id);
    }
    return out;
}

// World ---------------------------------------------------------------------------------------

namespace {

// Contacts of the last collision pass, by handle, applied as damage with the next orders. They hold
// ids, so they go with the world whose ids they are.
std::vector<std::pair<EntID, EntID>> gContacts;

}  // namespace

// Fills the settings before anything else starts and the universe last. Races alternate between 1
// and 2, and players 0 and 1 share team 0 while later players have their own: four players get
// races 1, 2, 1, 2 and teams 0, 0, 2, 3.
World::World(int players, int rulesFormat)
{
    GameSettings* settings = GameSettings::Create(rulesFormat);
    for (int i = 0; i < players; ++i) {
        GameSettings::GPInfo info;
        info.race = 1 + static_cast<uint32_t>(i % 2);
        info.team = i < 2 ? 0 : i;
        info.name = u"Player";
        info.name.push_back(static_cast<char16_t>(u'0' + i));
        settings->addPlayer(info);
    }
    settings->setLocalPlayerIndex(0);
    EntID::Initialize();
    Qv2Identify::Initialize();
    // Remembers whether this call started the registry, because the destructor must leave running
    // one that something else started.
    m_ownsDecalRegistry = DecalRefMeshRegistry::Startup();
    StaticModelRegistry::Startup();
    staticInit();
    initAllRandomStreams();
    intStartup();
    Universe::Startup();
}

World::~World()
{
    gContacts.clear();
    Universe::Shutdown();
    EntID::Shutdown();
    staticClose();
    StaticModelRegistry::Shutdown();
    if (m_ownsDecalRegistry)
        DecalRefMeshRegistry::Shutdown();
    Qv2Identify::Shutdown();
    intShutdown();
    shutdownAllRandomStreams();
    Alliance::release();
    GameSettings::Shutdown();
    // The damage log setting is static and would otherwise carry over into the next world.
    WeaponFire::configDamageLog(false);
}

void World::tick(int count)
{
    for (int i = 0; i < count; ++i) {
        // No game loop runs here to count frames, so the count is advanced by hand, before the
        // simulation that belongs to it. The digest hashes it, so both sides of a comparison must
        // step the same way.
        universe->m_frameCount += 1;
        universe->simulate();
    }
}

// Records and objects -------------------------------------------------------------------------

// Records -------------------------------------------------------------------------------------

namespace {

// Set while model files are on (SimKitModelFiles.cpp): writes and loads a record's model.
bool (*gModelFileLoader)(EntStatic* record, const vector3& halfExtents) = nullptr;

}  // namespace

// Passing null switches the loader off, and plainRecord goes back to building its box in memory.
void setModelFileLoader(bool (*loader)(EntStatic* record, const vector3& halfExtents)) { gModelFileLoader = loader; }

namespace {

// The kit's object types have no data folder: behind every other source of "data:", this one
// serves a definition for any definition file asked for (ships and missiles load their model, as
// their definitions do; the other kinds' definitions are empty).
class KitDefinitions : public FilePath::Source {
public:
    static constexpr const char* kName = "sim kit definitions";

    bool ConvertFromAlias(char*, const char*, StreamMode) override { return false; }
    bool ConvertToAlias(char*, const char*) override { return false; }
    // Chooses the text by the extension alone, ignoring case, so any name works. Null tells the
    // caller that there is no such file, which differs from the empty definition that resources,
    // clouds and pebbles get: theirs is a valid stream of length zero.
    ByteStream* FileOpen(const char* rest, StreamMode mode) override
    {
        if (mode != SM_Read)
            return nullptr;
        const char* dot = std::strrchr(rest, '.');
        if (dot == nullptr)
            return nullptr;
        std::string text;
        if (strcasecmp(dot, ".ship") == 0) {
            // Kit ships collide as frigates (a ship type without a family cannot collide).
            kitCollisionFamily("Frigate");
            text = "s = StartShipConfig() s.CollisionFamily = \"Frigate\" LoadModel(s)";
        }
        else if (strcasecmp(dot, ".miss") == 0)
            text = "LoadModel(StartMissileConfig())";
        else if (strcasecmp(dot, ".subs") == 0)
            text = "LoadModel(StartSubSystemConfig())";
        else if (strcasecmp(dot, ".resource") != 0 && strcasecmp(dot, ".cloud") != 0 && strcasecmp(dot, ".pebble") != 0)
            return nullptr;
        auto* stream = new RamStream();
        stream->Open(static_cast<uint32_t>(text.size()));
        stream->Write(text.data(), static_cast<uint32_t>(text.size()));
        // Writing left the position at the end, so a reader would find nothing without this step
        // back to the start.
        stream->SetPos(0);
        return stream;
    }
    bool FileDel(const char*) override { return false; }
    int FileType(const char*, StreamMode) override { return 0; }
    void FileList(const char*, FilePath::NameList&) override {}
};

}  // namespace

// Whether the table was empty has to be noted before the alias is added, since the destructor uses
// it to restore that state. The priority of -1000 puts this source behind others, such as the 100
// that aliasFolder gives, so real files win.
KitDefinitionsScope::KitDefinitionsScope() : m_tableWasEmpty(FilePath::GetSourceTable().empty())
{
    FilePath::AddAlias("data", KitDefinitions::kName, -1000, new KitDefinitions(), false);
}

// The definitions are registered just for the length of this lookup, so other file access does not
// see them.
EntStatic* kitStaticGet(EntType type, const std::string& name)
{
    KitDefinitionsScope definitions;
    return staticGet(type, name, false);
}

KitDefinitionsScope::~KitDefinitionsScope()
{
    // Paths without an alias are plain disk paths only while no alias exists at all.
    if (m_tableWasEmpty)
        FilePath::RemoveAllAliases();
    else
        FilePath::RemoveAlias("data", KitDefinitions::kName);
}

// Adds the kit's four families only to an empty list. A list that already has entries is searched
// as it is, so the families of a loaded game are not mixed with these.
int32_t kitCollisionFamily(const char* name)
{
    FamilyList& list = FamilyListMgr::instance()->getList(FamilyListMgr::Collision);
    if (list.size() == 0) {
        for (const char* family : {"Small", "Frigate", "Capital", "Unmoveable"})
            list.AddFamily(family);
    }
    return list.GetFamilyIndex(name, false, true);
}

namespace {

// Ships and asteroids collide by their families: ships are frigates, asteroids unmoveable (the
// family list is made again when a game's end released it).
void EnsureKitFamily(EntStatic* record, EntType type)
{
    if (record == nullptr || (type != EntType::Ship && type != EntType::Asteroid))
        return;
    // Looked up even when the record already has its index, because the call also refills a list
    // that was released.
    const int32_t family = kitCollisionFamily(type == EntType::Ship ? "Frigate" : "Unmoveable");
    // A negative index means that no family is set; one that a definition chose is kept.
    if (record->CollisionFamily < 0)
        record->CollisionFamily = family;
}

}  // namespace

// Gets or makes the record, then gives it health, a family and a shape. It can be called again for
// the same name: the model and its root are reused and the health and size are overwritten, which
// also affects objects that already share the record.
EntStatic* plainRecord(EntType type, const char* name, float maxHealth, const vector3& halfExtents)
{
    EntStatic* record = kitStaticGet(type, name);
    record->maxhealth = maxHealth;
    EnsureKitFamily(record, type);
    // A loader that returns false has not supplied a model, and the box below takes its place.
    if (gModelFileLoader != nullptr && gModelFileLoader(record, halfExtents))
        return record;
    if (record->model == nullptr)
        record->model = std::make_shared<EntStatic::Model>();
    HierarchyStatic* hierarchy = record->model->hierarchy;
    if (hierarchy->getRoot() == nullptr)
        hierarchy->createChild("Root", "", HierarchyTransform());
    hierarchy->getRoot()->box = Collision::OBB(vector3::zero - halfExtents, halfExtents);
    // The sphere must enclose the box, so its radius is the distance to a corner: half extents of
    // 20, 10 and 40 give the root of 2100, about 45.8.
    record->boundingSphere.Radius = halfExtents.length();
    record->model->boundingSphere.Radius = record->boundingSphere.Radius;
    return record;
}

// Makes a ship type that steers itself. Naming a controller type is what sets it apart from a
// plain record, whose ships coast at the velocity they were given. The cast holds because records
// of type Ship are ShipStatic objects.
ShipStatic* flyerRecord(const char* name, float mainSpeed, float thrusterSpeed, float rotationSpeed,
                        const vector3& halfExtents)
{
    auto* type = static_cast<ShipStatic*>(plainRecord(EntType::Ship, name, 800.0f, halfExtents));
    type->controllerType = "Ship";
    type->mainEngineMaxSpeed = mainSpeed;
    type->thrusterMaxSpeed = thrusterSpeed;
    type->rotationMaxSpeed = rotationSpeed;
    type->maxBankingAmount = 0.6f;
    type->descendPitch = 0.8f;
    type->thrusterUsage = 0.3f;
    return type;
}

bool KitShip::update(float dt)
{
    // The call the formation makes, as the suites' call-order tables list it.
    StandIn::record("Ship::update", getID());
    ++m_updates;
    // The base update runs first, even when the ship is told to fail, so its effects on this tick
    // still happen. The health limit is inclusive and a negative one switches it off: with a limit
    // of 100, a ship at exactly 100 leaves.
    const bool stays = Ship::update(dt);
    const bool fail =
        !stays || m_failUpdate || (m_dieBelowHealth >= 0.0f && getCurrentHealth() <= m_dieBelowHealth);
    // The squadron has to let go of the ship before the false result lets the caller remove it, or
    // it would keep pointing at it.
    if (fail && getSquadron() != nullptr)
        getSquadron()->removeShip();
    return !fail;
}

// The result has the opposite sense to that of the ships: false while the shot goes on, true on
// the one update where it has taken itself out of the simulation and joined the zombie list. The
// base class's own result is not used.
bool KitWeaponFire::update(float dt)
{
    ++m_updates;
    WeaponFire::update(dt);
    if (m_updates != m_removeOnUpdate)
        return false;
    RemoveFromSimulation();
    universe->addToZombieList(this);
    return true;
}

// Ends the missile when the base class does or when its lifetime is reached, whichever comes
// first; a negative lifetime sets no limit.
bool KitMissile::update(float dt)
{
    const bool stays = Missile::update(dt);
    return stays && !(m_lifetime >= 0.0f && getExistTime() >= m_lifetime);
}

// The same scheme for a missile that has missed: a negative m_missAfter keeps it going, and the
// base class does not decide the end.
bool KitMissile::updateMisses()
{
    Missile::updateMisses();
    return !(m_missAfter >= 0.0f && getExistTime() >= m_missAfter);
}

// The result of the base update is dropped, so the asteroid leaves this way only when a test or an
// order sets m_failUpdate. KitSalvage works alike.
bool KitAsteroid::update(float dt)
{
    Resource::update(dt);
    return !m_failUpdate;
}

bool KitSalvage::update(float dt)
{
    Resource::update(dt);
    return !m_failUpdate;
}

// Ends on the update whose number equals m_endOnUpdate. A value of -1 is not reached by a count
// that rises from zero, so such a group goes on.
bool KitStrikeGroup::update(float dt)
{
    ++m_updates;
    StrikeGroup::update(dt);
    return m_updates != m_endOnUpdate;
}

KitShip* spawnShip(int32_t player, const vector3& position, const vector3& velocity, KitSquadron** squadronOut,
                   const char* type)
{
    // A type without a model gets a default box and 1000 health; one set up earlier through
    // plainRecord or flyerRecord keeps its values.
    if (kitStaticGet(EntType::Ship, type)->model == nullptr)
        plainRecord(EntType::Ship, type, 1000.0f, vector3(20.0f, 10.0f, 40.0f));
    // Repeated for records that already have a model, since the family list may have been released
    // after they were made.
    EnsureKitFamily(kitStaticGet(EntType::Ship, type), EntType::Ship);
    // When filing fails, no squadron is made and squadronOut is left unwritten, so callers must
    // check the returned ship first.
    KitShip* ship = file(new KitShip(type, universe->getPlayer(player)), position, velocity);
    if (ship == nullptr)
        return nullptr;
    // A ship damps its motion; a kit ship without a flight controller coasts at the velocity it
    // was given, as the suites that move objects expect.
    if (ship->getShipController() == nullptr && ship->getRigidBody() != nullptr)
        ship->getRigidBody()->setDamping(false, false);
    // The squadron must be known in two places, the universe and its owner's list; a player index
    // without a player skips the second.
    auto* squadron = new KitSquadron(ship, type);
    universe->addSquadron(squadron);
    if (Player* owner = universe->getPlayer(player))
        owner->m_ownedSquadrons.push_back(squadron);
    if (squadronOut != nullptr)
        *squadronOut = squadron;
    return ship;
}

// Makes one object of the given type under the name "kit_" plus the type's name, with a default
// record if it has no model yet. A type without a case falls through to the null at the end.
Ent* spawnOfType(EntType type, const vector3& position)
{
    const std::string name = std::string("kit_") + entTypeName(type);
    if (kitStaticGet(type, name)->model == nullptr)
        plainRecord(type, name.c_str());
    EnsureKitFamily(kitStaticGet(type, name), type);
    switch (type) {
    case EntType::Ship: return spawnShip(0, position, vector3::zero, nullptr, name.c_str());
    case EntType::WeaponFire: return file(new KitWeaponFire(name.c_str()), position);
    case EntType::Volume: return file(new Sphere("kit volume", vector3::zero, 100.0f, true), position);
    case EntType::Asteroid: return file(new KitAsteroid(name.c_str()), position);
    case EntType::Salvage: return file(new KitSalvage(name.c_str()), position);
    case EntType::DustCloud: return file(new DustCloud(name.c_str()), position);
    // The cast gives the null pointer a type, which selects the constructor that takes a squadron.
    case EntType::Formation: return file(new Formation(static_cast<Squadron*>(nullptr)), position);
    case EntType::Missile: return file(new KitMissile(name.c_str(), universe->getPlayer(0), 0), position);
    case EntType::Weapon: return file(new KitEnt(EntType::Weapon, name.c_str()), position);
    case EntType::SubSystem: return file(new SubSystem(name.c_str(), true, universe->getPlayer(0)), position);
    case EntType::Nebula: return file(new Nebula(name.c_str()), position);
    // The field gets its position and radius after filing, and only if filing succeeded.
    case EntType::DefenseField: {
        DefenseField* field = file(new DefenseField(EntID()), position);
        if (field != nullptr)
            field->Set(position, 100.0f);
        return field;
    }
    case EntType::Waypoint: return file(new Waypoint(position), position);
    case EntType::Pebble: return file(new Pebble(name.c_str()), position);
    case EntType::Cloud: return file(new Cloud(name.c_str()), position);
    }
    return nullptr;
}

// Goes through the game's own factory, unlike spawnShip, so the result is an ordinary ship in an
// ordinary squadron. The position is set afterwards, so the ship is told that it moved and is
// woken.
Ship* spawnSquadronShip(const char* type, int32_t player, const vector3& position)
{
    Squadron* squadron = EntFactory::instance()->createSquadron("kit", type, player, 0);
    if (squadron == nullptr)
        return nullptr;
    Ship* ship = squadron->getLeadShip();
    ship->setTransform(position, matrix3::ident);
    ship->changedPosition();
    universe->rouseEnt(ship);
    return ship;
}

// Records the frame in which the order ran, or 0 without a universe, so a test can check when it
// was carried out and not just that it was.
void KitOrder::Execute() const
{
    StandIn::record("KitOrder::Execute", universe != nullptr ? universe->m_frameCount : 0);
    if (m_action != nullptr)
        m_action(m_tick);
}

// Digest --------------------------------------------------------------------------------------

namespace {

// FNV-1a over raw bytes: each byte is mixed in before the multiplication, so the order of the
// values matters. Floats are hashed by their bits, so even 0.0 and -0.0 differ and no rounding
// error is forgiven.
class Fnv {
public:
    void add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            m_hash ^= bytes[i];
            m_hash *= 1099511628211ull;
        }
    }
    void u32(uint32_t value) { add(&value, 4); }
    void f32(float value) { add(&value, 4); }
    // Goes component by component, so nothing but the three floats enters the hash.
    void v3(const vector3& v)
    {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

void AddList(Fnv& h, const Selection& list)
{
    // The count marks where a list ends. Without it, an object moving from the end of the awake
    // list to the start of the sleeping one would leave the hash unchanged.
    h.u32(list.count());
    for (const Ent* ent : list) {
        h.u32(ent->getID());
        h.u32(static_cast<uint32_t>(ent->getEntType()));
        h.u32(ent->getDeterministicFlags());
        h.u32(ent->getScriptingFlags());
        h.f32(ent->getCurrentHealth());
        h.v3(ent->getPosition());
        h.v3(ent->getVelocity());
        const matrix3 m = ent->getCoordSys();
        h.add(m.m, sizeof m.m);
        h.v3(ent->getAngularVelocity());
    }
}

}  // namespace

// Hashes what two equal runs must agree on: objects in list order, squadrons, strike groups, time
// and random streams. Anything added or reordered here changes all digests, so values from before
// such a change cannot be compared with later ones.
uint64_t digest(Universe& u)
{
    Fnv h;
    AddList(h, u.getAwakeEnts());
    AddList(h, u.getSleepingEnts());
    h.u32(static_cast<uint32_t>(u.getSquadronIDMap().size()));
    for (const auto& entry : u.getSquadronIDMap()) {
        h.u32(entry.first);
        // A squadron without a ship is hashed with id 0 and not skipped, so losing its ship shows.
        h.u32(entry.second->m_ship != nullptr ? entry.second->m_ship->getID() : 0);
    }
    h.u32(static_cast<uint32_t>(u.getStrikeGroups().size()));
    for (const auto& entry : u.getStrikeGroups())
        h.u32(entry.first);
    h.u32(u.m_frameCount);
    h.f32(u.getTotalTime());
    // The state of the streams is included because an extra draw is a divergence even before it
    // has moved any object.
    if (randomStreams != nullptr) {
        for (int32_t i = 0; i < 12; ++i) {
            uint32_t words[5];
            randomStreams->stream(i).parametersGet(&words[0], &words[1], &words[2], &words[3], &words[4]);
            h.add(words, sizeof words);
        }
        h.u32(randomStreams->m_lastChecksum);
    }
    return h.value();
}

// Saves ----------------------------------------------------------------------------------------

std::string bytesOf(SaveGameData& data)
{
    // The length is passed explicitly because saved data is binary and may contain zero bytes,
    // where a plain C string would end.
    return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
}

// Saves to memory. GameObj::Save reports success with null, and saving is closed on failure too;
// the caller recognises a failure by the empty string.
std::string saveRunningGame(SaveType type)
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(type);
    const bool saved = GameObj::Save(&data, type) == nullptr;
    data.endSaving();
    return saved ? bytesOf(data) : std::string();
}

// Loading reads from a path, so the bytes go through a temporary file first. mkstemp gives a
// unique name, which lets several test processes load at the same time. A short write counts as
// failure and nothing is loaded from it.
bool loadGame(const std::string& bytes)
{
    char path[] = "/tmp/qvsaveXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    bool loaded = false;
    // The inner scope destroys the reader before the file is unlinked.
    if (written) {
        SaveGameData data(path, SM_Read, SST_ReadFile, SSWM_Binary);
        loaded = GameObj::LoadGame(&data);
    }
    unlink(path);
    return loaded;
}

namespace {

// Turns "/tmp/saves" into "\tmp\saves"; backslashes already present stay.
std::string WindowsPath(const std::string& folder)
{
    std::string windows = folder;
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    return windows;
}

}  // namespace

void aliasFolder(const char* alias, const std::string& folder)
{
    const std::string windows = WindowsPath(folder);
    FilePath::AddAlias(alias, ("hd " + windows).c_str(), 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite), false);
}

// Must build exactly the name that aliasFolder used, so both go through WindowsPath and the same
// prefix; the folder has to be spelled alike in both calls.
void removeAliasFolder(const char* alias, const std::string& folder)
{
    FilePath::RemoveAlias(alias, ("hd " + WindowsPath(folder)).c_str());
}

// The kit's level -------------------------------------------------------------------------------

namespace {

class KitLevelLibrary : public LuaLibrary {
public:
    KitLevelLibrary() { LuaLibMan::AddLibrary("lualoadlevel", this); }
    bool Register(LuaConfig& state) override
    {
        state.RegisterCFunc("KitLevelLoads", [](lua_State* L) {
            // On failure the call is recorded here, because lua_error leaves the script at once
            // and the chunks that would record it do not run. On success the recording is left to
            // KitLevelChunk, so the load is not listed an extra time.
            if (!StandIn::answer("LevelManager::LoadLevel", true)) {
                StandIn::record("LevelManager::LoadLevel");
                lua_error(L, "the kit level fails to load");
            }
            return 0;
        });
        // The argument tells the two chunks of the script apart: 1 comes from DetermChunk and adds
        // the ":Determ" suffix, 0 comes from NonDetermChunk.
        state.RegisterCFunc("KitLevelChunk", [](lua_State* L) {
            const uint32_t deterministic = static_cast<uint32_t>(lua_tonumber(L, 1));
            StandIn::record(deterministic != 0 ? "LevelManager::LoadLevel:Determ" : "LevelManager::LoadLevel", deterministic);
            return 0;
        });
        return true;
    }
    void DeRegister(LuaConfig& state) override
    {
        state.ClearFunction("KitLevelLoads");
        state.ClearFunction("KitLevelChunk");
    }
};

}  // namespace

// The description holds a pointer to the bytes, not a copy, so they must outlive it and whatever
// it is copied into.
LevelDesc levelInMemory(const char* name, const char* path, int maxPlayers, const std::vector<char>* bytes)
{
    LevelDesc level;
    level.name = name;
    level.path = path;
    level.maxPlayers = maxPlayers;
    level.cachedBytes = bytes;
    return level;
}

// The library and the bytes are static: the library registers itself once, on the first call, and
// the bytes stay valid for each description handed out. KitLevelLoads stands before the two
// functions in the script, so a refused load stops before they are defined.
LevelDesc kitLevel(int maxPlayers)
{
    static KitLevelLibrary library;
    static const std::string kScript = "maxPlayers = 8\nKitLevelLoads()\n"
                                       "function NonDetermChunk() KitLevelChunk(0) end\n"
                                       "function DetermChunk() KitLevelChunk(1) end\n";
    static const std::vector<char> kBytes(kScript.begin(), kScript.end());
    LevelDesc level = levelInMemory("Kit Level", "kit:kit.level", maxPlayers, &kBytes);
    return level;
}

// GameApp -------------------------------------------------------------------------------------

GameApp::GameApp(int players, int rulesFormat) : m_startedRegistry(NamedInterface::i() == nullptr)
{
    // A registry that is already running is used as it is, and the destructor shuts down only one
    // started here.
    if (m_startedRegistry)
        NamedInterfaceImpl::startup();
    initAllRandomStreams();
    taskStartup();
    // With a fixed step the simulated time does not depend on how fast the machine runs the
    // frames.
    taskSetFixedTimeElapsed(UniverseUpdatePeriod);
    static PlayerProfile profile(L"Kit");
    PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
    GameSettings* settings = GameSettings::Create(rulesFormat);
    for (int i = 0; i < players; ++i) {
        GameSettings::GPInfo info;
        // Player 0 is human and the rest are computer players, each on a team of their own, unlike
        // World, where the first two are allies.
        info.slotType = i == 0 ? GameSettings::PST_Human : GameSettings::PST_Computer;
        info.race = 1 + static_cast<uint32_t>(i % 2);
        info.team = i;
        info.name = u"Player";
        info.name.push_back(static_cast<char16_t>(u'0' + i));
        settings->addPlayer(info);
    }
    settings->setLocalPlayerIndex(0);
    settings->setLevel(kitLevel(players));
}

GameApp::~GameApp()
{
    gContacts.clear();
    // The game has to leave while the tasks, streams and settings it uses still exist. Without a
    // game this part is skipped.
    if (GameObj* game = GameObj::Instance()) {
        game->requestExit();
        game->ExitGame();
    }
    // Undoes the constructor's fixed step, which would otherwise hold for later users of the
    // tasks.
    taskSetFixedTimeElapsed(0.0f);
    taskShutdown();
    shutdownAllRandomStreams();
    GameSettings::Shutdown();
    Alliance::release();
    PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
    Recorder::i()->setMode(Recorder::Mode_Off);
    if (m_startedRegistry)
        NamedInterfaceImpl::shutdown();
}

GameSettings& GameApp::settings() { return *GameSettings::Instance(); }

void GameApp::frame(int count)
{
    for (int i = 0; i < count; ++i)
        taskDispatch();
}

// Hashes after each frame, so a comparison can name the first frame that differs. The universe
// must exist by the end of the first frame.
std::vector<uint64_t> GameApp::frameDigests(int count)
{
    std::vector<uint64_t> digests;
    for (int i = 0; i < count; ++i) {
        frame();
        digests.push_back(digest(*universe));
    }
    return digests;
}

// Scenario ------------------------------------------------------------------------------------

Scenario::Scenario(uint32_t seed, Perturbation perturbation)
    : m_state(seed), m_perturbation(perturbation), m_noiseState(perturbation.seed * 2654435761u + 1u)
{
    // Perturbed runs start with a differently filled heap, so that objects land at other addresses
    // and any result that depends on pointer values shows up. A seed of 100 makes 1 + 100 % 97 = 4
    // blocks, of 16, 53, 90 and 127 bytes.
    if (m_perturbation.enabled) {
        for (uint32_t i = 0; i < 1 + perturbation.seed % 97; ++i)
            m_heapNoise.push_back(std::malloc(16 + (i * 37) % 4000));
    }
}

Scenario::~Scenario()
{
    // The handles go before the game that gave them does.
    gContacts.clear();
    for (void* block : m_heapNoise)
        std::free(block);
}

// A linear congruential generator kept apart from the game's streams, so drawing orders does not
// advance those. The low eight bits are dropped because they repeat after short cycles, which
// would spoil the small remainders taken by the orders.
uint32_t Scenario::Next()
{
    m_state = m_state * 1664525u + 1013904223u;
    return m_state >> 8;
}

namespace {

// Maps three draws to a flat region around the origin: x and z from -1000 to 1000, y from -200 to
// 200, times the scale. A scale of 0.4 gives at most 400 sideways and 80 up or down.
vector3 Spread(uint32_t a, uint32_t b, uint32_t c, float scale)
{
    return vector3(static_cast<float>(a % 2001) - 1000.0f, static_cast<float>(b % 401) - 200.0f,
                   static_cast<float>(c % 2001) - 1000.0f) *
           scale;
}

// Starts at a drawn index and walks around the list once until an object is accepted: with 5
// objects and a draw of 13 it tries 3, 4, 0, 1, 2. An empty list skips the loop, so there is no
// division by zero, and gives null.
template <class Fn>
Ent* Pick(Selection& list, uint32_t r, Fn accept)
{
    const uint32_t n = list.count();
    for (uint32_t i = 0; i < n; ++i) {
        Ent* ent = list[(r + i) % n];
        if (accept(ent))
            return ent;
    }
    return nullptr;
}

bool Alive(const Ent* ent) { return !ent->isDead(); }


}  // namespace

// Tick 0 builds the records and objects and returns; later ticks give random orders. How many
// numbers a tick draws depends on the state of the world, so once two runs diverge their orders
// drift apart too, which makes the difference easier to notice.
void Scenario::Orders(int tick)
{
    Universe& u = *universe;
    if (tick == 0) {
        plainRecord(EntType::Ship, "kit_ship", 600.0f, vector3(20.0f, 10.0f, 40.0f));
        plainRecord(EntType::Asteroid, "kit_asteroid", 300.0f, vector3(30.0f, 30.0f, 30.0f));
        plainRecord(EntType::Salvage, "kit_salvage", 200.0f, vector3(15.0f, 15.0f, 15.0f));
        plainRecord(EntType::Missile, "kit_missile", 20.0f, vector3(2.0f, 2.0f, 6.0f));
        plainRecord(EntType::WeaponFire, "kit_fire", 1.0f, vector3(1.0f, 1.0f, 1.0f));
        plainRecord(EntType::DustCloud, "kit_dust", 100.0f, vector3(300.0f, 100.0f, 300.0f));
        plainRecord(EntType::Nebula, "kit_nebula", 100.0f, vector3(400.0f, 150.0f, 400.0f));
        EntStatic* shipRecord = kitStaticGet(EntType::Ship, "kit_ship");
        shipRecord->regentime = 60.0f;
        shipRecord->minRegenTime = 20.0f;
        for (int i = 0; i < 24; ++i) {
            const vector3 at = Spread(Next(), Next(), Next(), 0.4f);
            const vector3 velocity = Spread(Next(), Next(), Next(), 0.02f);
            KitShip* ship = spawnShip(i % 2, at, velocity);
            // With 600 health at the start, these ships leave once damage has brought them to 100
            // or less.
            ship->m_dieBelowHealth = 100.0f;
            if (i % 5 == 0)
                ship->setAngularVelocity(vector3(0.0f, 0.1f, 0.0f));
        }
        for (int i = 0; i < 10; ++i)
            file(new KitAsteroid("kit_asteroid"), Spread(Next(), Next(), Next(), 0.5f), Spread(Next(), Next(), Next(), 0.002f));
        for (int i = 0; i < 4; ++i)
            file(new KitSalvage("kit_salvage"), Spread(Next(), Next(), Next(), 0.5f));
        file(new DustCloud("kit_dust"), Spread(Next(), Next(), Next(), 0.3f));
        file(new DustCloud("kit_dust"), Spread(Next(), Next(), Next(), 0.3f));
        file(new Nebula("kit_nebula"), Spread(Next(), Next(), Next(), 0.3f));
        // The first group ends on its thirtieth update and the second one stays, so both a
        // changing and a lasting group are covered.
        u.addStrikeGroup(new KitStrikeGroup(30));
        u.addStrikeGroup(new KitStrikeGroup(-1));
        // Ships that fly under their controllers toward goals the orders change.
        flyerRecord("kit_flyer", 180.0f, 60.0f, 1.2f);
        for (int i = 0; i < 8; ++i) {
            KitShip* ship = spawnShip(i % 2, Spread(Next(), Next(), Next(), 0.4f), vector3::zero, nullptr, "kit_flyer");
            if (ship == nullptr)
                continue;
            ship->m_dieBelowHealth = 100.0f;
            DynamicPoint goal;
            goal.UseVector(Spread(Next(), Next(), Next(), 0.6f));
            ship->flyShipToDynamicPosition(goal, i % 3 == 0 ? 90.0f : 0.0f);
        }
        return;
    }
    if (Next() % 4 == 0) {
        Selection& all = u.getAwakeEntsOfType(EntType::Ship);
        // The flyers were made as "kit_flyer", but the comparison is with the upper-case form of
        // the record's name; a lower-case text here would match none.
        Ent* chosen = Pick(all, Next(), [](const Ent* e) { return !e->isDead() && e->getStatic()->name == "KIT_FLYER"; });
        if (chosen != nullptr) {
            DynamicPoint goal;
            if (Next() % 3 == 0) {
                // The chosen flyer is itself alive and in this list, so a target is found,
                // possibly the flyer itself.
                if (Ent* target = Pick(all, Next(), Alive))
                    goal.UseSpaceObject(target);
            } else {
                goal.UseVector(Spread(Next(), Next(), Next(), 0.6f));
            }
            static_cast<Ship*>(chosen)->flyShipToDynamicPosition(goal, 0.0f);
        }
    }
    // These contacts come from the previous tick and either object may have died since, so the
    // handles are resolved again. Both are checked before either is hurt, so the second still
    // takes its damage when the first dies of its own.
    for (const auto& contact : gContacts) {
        Ent* a = contact.first.getAliveEntPtr();
        Ent* b = contact.second.getAliveEntPtr();
        if (a != nullptr && b != nullptr) {
            a->takeCollisionDamage(3.0f, b);
            b->takeCollisionDamage(3.0f, a);
        }
    }
    // One draw decides all the events below through different divisors, so several can fall on one
    // tick: 105 is divisible by 3, 5 and 7 and brings a missile, a shot and a hit, but none of the
    // rarer events.
    const uint32_t r = Next();
    Selection& ships = u.getAwakeEntsOfType(EntType::Ship);
    if (r % 3 == 0 && ships.count() >= 2) {
        Ent* from = Pick(ships, Next(), Alive);
        Ent* to = Pick(ships, Next(), Alive);
        if (from != nullptr && to != nullptr) {
            vector3 heading = to->getPosition() - from->getPosition();
            heading.NormalizeToLength(40.0f);
            // The heading is made 40 long and serves as the velocity; half of it moves the
            // starting point away from the ship that fires.
            auto* missile = file(new KitMissile("kit_missile", static_cast<EntWithMesh*>(from)->getPlayerOwner(),
                                                static_cast<EntWithMesh*>(from)->getPlayerOwner()->m_playerIndex),
                                 from->getPosition() + heading * 0.5f, heading);
            if (missile != nullptr) {
                // Lifetimes run from 1.0 to 2.95 in steps of 0.05, and the limit for a miss lies
                // half a unit after that, so the two ends do not coincide.
                missile->m_lifetime = 1.0f + static_cast<float>(Next() % 40) * 0.05f;
                missile->m_missAfter = missile->m_lifetime + 0.5f;
            }
        }
    }
    if (r % 5 == 0) {
        auto* fire = file(new KitWeaponFire("kit_fire", static_cast<int32_t>(Next() % 2)), Spread(Next(), Next(), Next(), 0.4f),
                          Spread(Next(), Next(), Next(), 0.2f));
        if (fire != nullptr)
            fire->m_removeOnUpdate = 1 + static_cast<int>(Next() % 4);
    }
    if (r % 7 == 0) {
        if (Ent* target = Pick(ships, Next(), Alive))
            target->takeDamage(static_cast<float>(Next() % 300), nullptr, 1, Ent::RD_Damage, false);
    }
    if (r % 11 == 0) {
        if (Ent* target = Pick(ships, Next(), Alive))
            target->setVelocity(Spread(Next(), Next(), Next(), 0.03f));
    }
    Selection& asteroids = u.getAwakeEntsOfType(EntType::Asteroid);
    if (r % 13 == 0) {
        if (Ent* source = Pick(asteroids, Next(), Alive))
            Ent::applyFalloffRadiusDamage(source, 50.0f, 400.0f, 150.0f, 20.0f, false, false);
    }
    if (r % 17 == 0) {
        if (Ent* victim = Pick(asteroids, Next(), Alive))
            victim->kill();
    }
    if (r % 19 == 0) {
        Selection& sleeping = u.getSleepingEntsOfType(EntType::Asteroid);
        // With no sleepers the second draw is not made. With sleepers, an odd draw wakes one and
        // an even one puts another asteroid to sleep, so objects keep moving between the two
        // lists.
        if (!sleeping.empty() && (Next() & 1) != 0)
            u.rouseEnt(sleeping[Next() % sleeping.count()]);
        else if (Ent* sleeper = Pick(asteroids, Next(), Alive))
            u.anesthetizeEnt(sleeper);
    }
    if (r % 23 == 0)
        u.addStrikeGroup(new KitStrikeGroup(1 + static_cast<int>(Next() % 20)));
    if (r % 29 == 0) {
        Selection& salvage = u.getAwakeEntsOfType(EntType::Salvage);
        // The cast requires salvage objects to be of the kit's class, as those made on tick 0 are.
        // The object leaves with its next update.
        if (Ent* victim = Pick(salvage, Next(), Alive))
            static_cast<KitSalvage*>(victim)->m_failUpdate = true;
    }
}

// Adds zero to three display passes and a block of 8 to 519 bytes between ticks. Its numbers come
// from m_noiseState, separate from the orders' generator, so perturbed and plain runs still draw
// the same orders.
void Scenario::DisplayHooks()
{
    if (!m_perturbation.enabled)
        return;
    m_noiseState = m_noiseState * 1103515245u + 12345u;
    displayPasses(static_cast<int>((m_noiseState >> 16) % 4));
    m_heapNoise.push_back(std::malloc(8 + (m_noiseState >> 20) % 512));
}

// Calls the drawing side of each awake object the way rendering would, to show that none of it
// alters the simulation. Without a universe it does nothing.
void displayPasses(int passes)
{
    if (universe == nullptr)
        return;
    for (int f = 0; f < passes; ++f) {
        Interpolator::nextRenderFrame(0.004f + static_cast<float>(f) * 0.01f);
        Selection& all = universe->getAwakeEnts();
        MeshRenderProxy proxy;
        proxy.frameCounter = static_cast<uint32_t>(f);
        for (uint32_t i = 0; i < all.count(); ++i) {
            Ent* ent = all[i];
            // The distance grows with the place in the list, 0, 1000, 2000 and so on, so one pass
            // covers near and far objects.
            ent->getInterpolData().update(true, static_cast<float>(i) * 1000.0f);
            ent->renderSoftDot(ent->getPosition(), vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
            ent->uniquePixelColour(0.5f, 1.2f);
            if (EntWithMesh* mesh = ent->getEntMeshPtr()) {
                // The mesh objects' part of a frame: picking, shader values, the workspace.
                mesh->computeSelTarg();
                mesh->markShadersDirty();
                mesh->refreshShaders();
                mesh->renderUpdateWS(0.004f, proxy, 0);
                mesh->renderUpdateWS_Lights(nullptr, 0);
                mesh->getHighlightColour();
            }
            // The ships' drawing hooks, as the world renderer asks them each frame.
            if (Ship* ship = dynamic_cast<Ship*>(ent)) {
                ship->setViewMask(1);
                ship->setDistanceToCamera(static_cast<float>(i) * 700.0f);
                if (ship->renderThisFrame())
                    ship->renderUpdateWS(0.01f, proxy, f % 3);
            }
        }
    }
}

Scenario* Scenario::s_playing = nullptr;

// Runs on tick 0 alone, so a scenario has to be stepped from 0. Contacts of an earlier game are
// dropped, and a perturbed run seeds the render stream differently, which must leave the digests
// unchanged.
void Scenario::Begin()
{
    gContacts.clear();
    if (m_perturbation.enabled && randomStreams != nullptr)
        randomStreams->m_diceyRender.seedSet(m_perturbation.seed);
}

namespace {

// Replaces the old contacts with those of the tick just run. They are turned into handles at once
// because the object pointers may be gone by the time the next orders use them.
void CollectContacts()
{
    gContacts.clear();
    for (const CollisionPair& contact : Universe::lastCollisionContacts())
        gContacts.emplace_back(contact.first->getEntID(), contact.second->getEntID());
}

}  // namespace

// Plays one tick on a bare world. The display noise comes before the digest, so a drawing call
// that disturbs hashed state shows in the same tick.
uint64_t Scenario::step(World& world, int tick)
{
    if (tick == 0)
        Begin();
    Orders(tick);
    world.tick(1);
    CollectContacts();
    DisplayHooks();
    return digest(world.u());
}

// A KitOrder carries a plain function and a tick, so this static method finds its scenario through
// s_playing, which must be set while the order executes.
void Scenario::RunOrders(int tick)
{
    s_playing->Orders(tick);
    // The battle stream decides which ship takes a hit and how hard.
    Selection& ships = universe->getAwakeEntsOfType(EntType::Ship);
    // Drawn even on tick 0 and without ships, so the stream advances by one draw here whatever the
    // state of the world. A dead target wastes the hit; no second ship is drawn.
    const uint32_t draw = randomStreams->m_diceyBattle.hashRandom();
    if (tick > 0 && !ships.empty()) {
        Ent* target = ships[randomIndex(draw, ships.count())];
        if (!target->isDead())
            target->takeDamage(static_cast<float>((draw >> 8) % 40), nullptr, 1, Ent::RD_Damage, false);
    }
}

// Plays the same tick through the game: the orders travel as a sent order and run inside the
// frame. That order must execute within this one frame, because s_playing is null again
// afterwards.
uint64_t Scenario::step(GameApp& app, int tick)
{
    if (tick == 0)
        Begin();
    s_playing = this;
    GameObj::SendOrder(std::make_unique<KitOrder>(1, 0, &Scenario::RunOrders, tick));
    app.frame();
    s_playing = nullptr;
    CollectContacts();
    DisplayHooks();
    return digest(*universe);
}

}  // namespace SimKit

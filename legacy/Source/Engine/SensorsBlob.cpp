/*
 * Turns lists of game objects into merged spheres and draws them for the sensors view. AddObjects
 * makes a blob for each object with a positive radius, merges close ones and keeps the survivors
 * in the frustum. renderPrepare then picks their templates and fires battle pings, and the later
 * passes draw from the target and look it leaves behind. The pings run the same clustering again
 * on a second, shared array. The file-scope settings own the templates and blobs only point at
 * them, so start-up has to come before drawing.
 */
#include "Source/Engine/SensorsBlob.h"

#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char* const kBlobsFile = "data:UI\\SensorsManager\\Blobs.lua";
constexpr uint32_t kWarnBlobs = 0x424C4F42;  // 'BLOB'

// The clustering's scratch list (its capacity kept between frames).
std::vector<SensorsBlob*> gScratch;

// The sweep, in seconds into its cycle.
float gSweepPrevious = 0.0f;
float gSweepCurrent = 0.0f;

// Owns the templates in its looks: start-up allocates them and shut-down deletes them.
SensorsBlobSettings gSettings;
SensorsBlobHooks gHooks;

// The row with the null name ends the table. The values repeat the kFlag constants below, so a
// changed bit has to change in both places.
ATIPossibleVisFlag gBlobVisFlags[] = {
    {"BVF_ResourceTO", 0x1},    {"BVF_FriendlyTO", 0x2},   {"BVF_EnemyTO", 0x4},
    {"BVF_BlobName", 0x8},      {"BVF_MouseOver", 0x10},   {"BVF_MouseOverFoot", 0x20},
    {"BVF_MovementMode", 0x40}, {"BVF_Foreground", 0x80},  {"BVF_Inside", 0x100},
    {"BVF_RUCount", 0x200},     {nullptr, 0},
};

constexpr uint32_t kFlagResourceTO = 0x1;
constexpr uint32_t kFlagFriendlyTO = 0x2;
constexpr uint32_t kFlagEnemyTO = 0x4;
constexpr uint32_t kFlagBlobName = 0x8;
constexpr uint32_t kFlagMouseOver = 0x10;
constexpr uint32_t kFlagMovementMode = 0x40;
constexpr uint32_t kFlagForeground = 0x80;
constexpr uint32_t kFlagInside = 0x100;
constexpr uint32_t kFlagRUCount = 0x200;
// Set in render for a blob the current player has some visibility of; unlike the other bits it has
// no name in the table above.
constexpr uint32_t kFlagSeen = 0x1000;

// The overlay switches that show a template's resource, friendly and enemy items.
constexpr uint32_t kSwitchFriendly = 1u << 3;
constexpr uint32_t kSwitchEnemy = 1u << 4;
constexpr uint32_t kSwitchResources = 1u << 5;

// The renderer's capability numbers and blend factors the passes use.
constexpr BooleanCap kDepthTest = 1, kCull = 3, kLighting = 4, kBlend = 6, kTexture2DUnit0 = 8, kLineSmooth = 16;
constexpr unsigned int kBlendSrcAlpha = 772, kBlendInvSrcAlpha = 773;

Player* CurrentPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

Player* OwnerOf(const Ent* ent)
{
    const auto* mesh = const_cast<Ent*>(ent)->getEntMeshPtr();
    return mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
}

// A null on either side means not allied, so two ownerless sides do not count as friends.
bool AlliedWith(const Player* owner, const Player* player)
{
    return owner != nullptr && player != nullptr && (owner == player || owner->isAlliedWith(player));
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

vector4 Blend(const vector4& a, const vector4& b, float c) { return a * (1.0f - c) + b * c; }

// 0 near, 1 far, raised to the template's curve.
float Fade(const SensorsBlobArray& array, const SensorsBlob& blob)
{
    // The blob's distance must already be the squared one from the camera, hence the root, and
    // renderPrepare must have set the range. The range may be negative: with a reach of 1000 and
    // the default factors, near is 2000, far is 100 and the range -1900, so a blob 1050 away gives
    // -950 / -1900 = 0.5. The clamp keeps the base of the power from going below 0.
    const float f = Clamp01((std::sqrt(blob.distance) - array.getNearDistance()) / array.getDistanceRange());
    return std::pow(f, blob.look->blobColourCurve);
}

// Null when the ship has no attack command, as the cast passes a null through.
AttackCommand* AttackOf(const Ship* ship)
{
    return dynamic_cast<AttackCommand*>(ship->tryToGetCommand(COMMAND_Attack));
}

bool Fights(const Ship* ship) { return ship->isAttacking() || ship->isBeingAttacked(); }

PrimRectangle TargetRect(const SelTarg& target)
{
    PrimRectangle rect{};
    target.getRectangle(&rect, false, 1.0f);
    return rect;
}

// What a draw pass changes, put back when it ends.
class PassState {
public:
    // Records the old state before changing it. Without a renderer the object does nothing, here
    // and in the destructor.
    PassState(rndTable* gl, const BooleanCap* caps) : m_gl(gl)
    {
        if (m_gl == nullptr)
            return;
        m_gl->ensureCaps(caps, &m_changed);
        m_lighting = m_gl->setCap(kLighting, false);
        m_texture = m_gl->setCap(kTexture2DUnit0, false);
        m_depthWrite = m_gl->getDepthWrite();
        m_src = m_gl->getSrcBlend();
        m_dst = m_gl->getDestBlend();
        m_gl->setDepthWrite(false);
        m_gl->setSrcBlend(kBlendSrcAlpha);
        m_gl->setDestBlend(kBlendInvSrcAlpha);
    }
    // Runs on every way out of a pass. The capability list is put back last because it was changed
    // first.
    ~PassState()
    {
        if (m_gl == nullptr)
            return;
        m_gl->setSrcBlend(m_src);
        m_gl->setDestBlend(m_dst);
        m_gl->setDepthWrite(m_depthWrite);
        m_gl->setCap(kTexture2DUnit0, m_texture);
        m_gl->setCap(kLighting, m_lighting);
        m_gl->restoreCaps(&m_changed);
    }
    // A copy would restore the same state a second time.
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

private:
    rndTable* m_gl;
    CapChanges m_changed{};
    bool m_lighting = false;
    bool m_texture = false;
    bool m_depthWrite = true;
    unsigned int m_src = 0;
    unsigned int m_dst = 0;
};

}  // namespace

SensorsBlobSettings& sensorsBlobSettings() { return gSettings; }

void sensorsBattleSweep(float& previous, float& current)
{
    previous = gSweepPrevious;
    current = gSweepCurrent;
}

const SensorsBlobHooks& sensorsBlobHooks() { return gHooks; }

// Copies the whole set, so passing a default-made one returns every slot to its neutral answer.
void setSensorsBlobHooks(const SensorsBlobHooks& hooks) { gHooks = hooks; }

// ---- Start-up ----------------------------------------------------------------------------------

bool sensorsBlobsStartup()
{
    gSweepPrevious = gSweepCurrent = 0.0f;
    // Frees the templates of an earlier start-up before the assignment below overwrites the
    // pointers to them. It also allows start-up to be called twice in a row.
    sensorsBlobsShutdown();
    SensorsBlobSettings& s = gSettings;
    s = SensorsBlobSettings();
    // A missing ping template is reported by the ping manager; without it no ping is made.
    if (const auto find = SimHooks::session().findPingTemplate)
        s.battlePing = find("battle");
    ATIPossibleVisFlagsAdd(gBlobVisFlags);
    LuaConfig config("Blobs");
    // On failure every template slot stays null and the numbers keep their defaults. The drawing
    // code tests for null templates, so it copes with this state.
    if (!config.LoadFile(kBlobsFile)) {
        dbWarningfAux(kWarnBlobs, "Blob file '%s' could not be loaded: the sensors view shows no blobs.", kBlobsFile);
        return false;
    }
    // "objective" comes last into the enemies' slot, so a file with both draws enemies with it.
    static const struct {
        const char* table;
        SensorsBlobSettings::Kind kind;
    } kTables[] = {{"friendlies", SensorsBlobSettings::Friendlies}, {"allies", SensorsBlobSettings::Allies},
                   {"enemies", SensorsBlobSettings::Enemies},       {"resources", SensorsBlobSettings::Resources},
                   {"objective", SensorsBlobSettings::Enemies},     {"unknownEnemy", SensorsBlobSettings::UnknownEnemy},
                   {"battle", SensorsBlobSettings::Battle}};
    for (const auto& t : kTables) {
        // A table missing from the file leaves its slot as it was: null, or for the enemies' slot
        // what "enemies" loaded earlier.
        if (config.GetType(t.table) != LuaConfig::LT_Table)
            continue;
        // The enemies' slot can be filled twice in this loop, so the first template is freed
        // before the second replaces it.
        delete s.looks[t.kind];
        s.looks[t.kind] = new ATITemplateBlob(config, t.table);
    }
    // The creation parameters are copied out, so they hold usable defaults even when the template
    // is missing.
    if (const ATITemplateBlob* friendlies = s.looks[SensorsBlobSettings::Friendlies])
        s.shipParams = friendlies->creation;
    if (const ATITemplateBlob* resources = s.looks[SensorsBlobSettings::Resources])
        s.resourceParams = resources->creation;
    smReadFloat(config, "sbNearestBlob", s.nearestBlob);
    smReadFloat(config, "sbFarthestBlob", s.farthestBlob);
    smReadFloat(config, "sbBattlePingSweepTime", s.battlePingSweepTime);
    return true;
}

bool sensorsBlobsShutdown()
{
    // Nulling each slot makes a second shut-down harmless. Blobs keep plain pointers to these
    // templates, so an array filled earlier must be cleared before it is drawn again.
    for (ATITemplateBlob*& look : gSettings.looks) {
        delete look;
        look = nullptr;
    }
    SensorsBlobArray::battleArray().Clear();
    ATIPossibleVisFlagsRemove(gBlobVisFlags);
    return true;
}

// ---- SensorsBlob -------------------------------------------------------------------------------

void SensorsBlob::itemize(const Player* player)
{
    // Everything is counted from zero, so the method can run again on the same blob.
    status = 0;
    shipCount = resourceUnits = resourceCount = ownShipCount = alliedShipCount = enemyShipCount = 0;
    largestShip = nullptr;
    highestVisibility = 0;
    const Player* current = CurrentPlayer();
    const int32_t me = player != nullptr ? player->getPlayerIndex() : -1;
    float largest = 0.0f;
    for (Ent* ent : objects) {
        // Visibility is taken for the current player, while the counts and the other status bits
        // below use the player passed in.
        if (current != nullptr && current->getPlayerIndex() >= 0)
            highestVisibility = std::max<int32_t>(
                highestVisibility, ent->getVisibility().getVisibility(static_cast<uint32_t>(current->getPlayerIndex())));
        const EntType type = ent->getEntType();
        if (type == EntType::Asteroid || type == EntType::Salvage) {
            // Each resource is cut to whole units before it is added, 1024 raw to the unit: two
            // resources of raw 1536 add 1 + 1 = 2, not 3.
            if (const auto* resource = dynamic_cast<const Resource*>(ent))
                resourceUnits += resource->getResourceValue().Raw() >> 10;
            ++resourceCount;
            if (me >= 0 && ent->getVisibility().getVisibility(static_cast<uint32_t>(me)) == VisFull)
                status |= kResourcesSeen;
            continue;
        }
        Ship* ship = ent->getShipPtr();
        if (ship == nullptr)
            continue;
        // The blob-name priority ranks ship types by size.
        const ShipStatic* shipType = ship->getShipStatic();
        // The strict comparison keeps the first of equal ships. A ship whose priority is 0 or less
        // is never chosen, so a blob of such ships has no largest ship and draws no name.
        if (shipType != nullptr && shipType->blobNamePriority > largest) {
            largest = shipType->blobNamePriority;
            largestShip = ship;
        }
        if (ship->isAttacking())
            status |= kAttacking;
        if (ship->isBeingAttacked())
            status = kUnderAttack;
        const Player* owner = ship->getPlayerOwner();
        // A ship without an owner ends up among the enemies, and so does every ship when no player
        // is given.
        if (owner != nullptr && owner == player) {
            ++ownShipCount;
        } else if (owner != nullptr && player != nullptr && owner->isAlliedWith(player)) {
            ++alliedShipCount;
            // Bit n of the owner's mask stands for player n, so player 3 tests 0x8. Only indices 0
            // to 15 are looked up.
            if (me >= 0 && me < 16 && (owner->getSharedVisionMask() & (1u << me)) != 0)
                status |= kSharedVision;
        } else {
            ++enemyShipCount;
        }
        ++shipCount;
    }
}

// ---- SensorsBlobArray --------------------------------------------------------------------------

SensorsBlobArray::~SensorsBlobArray() { Clear(); }

SensorsBlobArray& SensorsBlobArray::battleArray()
{
    static SensorsBlobArray battles;
    return battles;
}

void SensorsBlobArray::Clear()
{
    for (SensorsBlob* blob : m_blobs)
        delete blob;
    m_blobs.clear();
    // Both point at blobs just freed.
    m_mouseOver = m_marked = nullptr;
    m_reach = 0.0f;
}

void SensorsBlobArray::sort()
{
    // AddObjects leaves the squared camera distance in each blob, which orders them as the true
    // distance would. Blobs appended by several calls can therefore be sorted together.
    VRK::StdLib::Sort::sort(m_blobs.begin(), m_blobs.end(),
                            [](const SensorsBlob* a, const SensorsBlob* b) { return a->distance < b->distance; });
}

// Works in three steps: a blob per object in the scratch list, a greedy merge in order of distance
// from the world origin, then a pass that frees merged and out-of-view blobs and appends the rest.
// Blobs already in the array are left alone and take no part in the merge.
void SensorsBlobArray::AddObjects(const Camera* camera, const Player* player, float (*radiusOf)(Ent*), int count,
                                  const Selection** lists, const CreationParams* params)
{
    gScratch.clear();
    size_t objects = 0;
    for (int l = 0; l < count; ++l)
        objects += lists[l] != nullptr ? lists[l]->count() : 0u;
    gScratch.reserve(objects);
    // A mark set before this call is lost, so setMarked has to follow the last AddObjects and
    // precede render.
    m_mouseOver = m_marked = nullptr;

    const vector3 origin(0.0f, 0.0f, 0.0f);
    bool exhausted = false;
    for (int l = 0; l < count && !exhausted; ++l) {
        if (lists[l] == nullptr)
            continue;
        for (Ent* ent : *lists[l]) {
            const float r = radiusOf(ent);
            // Written as a negation so that a NaN radius is refused too.
            if (!(r > 0.0f))
                continue;
            SensorsBlob* blob = new SensorsBlob(ent, r, origin);
            // The pool could not get a further block: cluster what was made this frame.
            if (blob == nullptr) {
                exhausted = true;
                break;
            }
            gScratch.push_back(blob);
        }
    }
    VRK::StdLib::Sort::sort(gScratch.begin(), gScratch.end(),
                            [](const SensorsBlob* a, const SensorsBlob* b) { return a->distance < b->distance; });

    // The share of the smaller sphere's radius that must fit inside the larger. Without parameters
    // it is 0, and a blob merges as soon as its centre lies inside the other.
    const float keep = 1.0f - (params != nullptr ? params->protrude : 1.0f);
    const size_t n = gScratch.size();
    for (size_t i = 0; i < n; ++i) {
        SensorsBlob* b = gScratch[i];
        // Already merged into another blob, so it may not absorb anything itself.
        if (b->radius == 0.0f)
            continue;
        const auto absorb = [b, keep](SensorsBlob* c) {
            // With protrude 0.25, keep is 0.75, so a blob of radius 100 absorbs one of radius 40
            // when their centres are less than 100 - 30 = 70 apart. The test for t above 0 is
            // needed because squaring would turn a negative t into a passing one.
            const float t = b->radius - keep * c->radius;
            const vector3 d = c->position - b->position;
            if (t > 0.0f && t * t > dot(d, d)) {
                c->radius = 0.0f;
                b->combine(c);
            }
        };
        // Nearer blobs whatever their size; farther ones only when not larger.
        for (size_t j = i; j-- > 0;) {
            // The index counts down and the test comes before the decrement, so the unsigned value
            // never wraps inside the loop.
            if (gScratch[j]->radius != 0.0f)
                absorb(gScratch[j]);
        }
        for (size_t j = i + 1; j < n; ++j) {
            if (gScratch[j]->radius != 0.0f && gScratch[j]->radius <= b->radius)
                absorb(gScratch[j]);
        }
    }

    const vector3 eye = camera != nullptr ? camera->getPosition() : origin;
    for (SensorsBlob* blob : gScratch) {
        if (blob->radius == 0.0f) {
            delete blob;
            continue;
        }
        // The origin distance is saved before the camera distance replaces it. The reach also
        // takes in blobs about to be dropped, so the sweep and the fade do not shift as the camera
        // turns.
        blob->originDistance = blob->distance;
        m_reach = std::max(m_reach, blob->originDistance + blob->radius);
        // Without a camera every blob is dropped, and only the reach is updated.
        if (camera == nullptr || !camera->getFrustum().isSphereInside(blob->position, blob->radius)) {
            delete blob;
            continue;
        }
        const vector3 d = blob->position - eye;
        blob->distance = dot(d, d);
        blob->itemize(player);
        // Kept past the frame: watched from here, so a member leaving the simulation leaves it.
        blob->objects.ClearFlag(SF_Unwatched);
        m_blobs.push_back(blob);
    }
    gScratch.clear();
}

void SensorsBlobArray::computeTarget(SensorsBlob* blob, const Camera* camera) const
{
    blob->target.compute(blob->position, blob->radius, matrix3::ident, 0.0f, camera);
}

// Needs the blobs of AddObjects and must run before the other passes, which rely on the targets,
// looks and distances set here. The sweep is shared, so each array's call moves it on by dt.
void SensorsBlobArray::renderPrepare(float dt, float, const Camera* camera)
{
    const SensorsBlobSettings& s = gSettings;
    const float period = s.battlePingSweepTime;
    // Tested before dt is added, so the step that passes the period still runs to its end and
    // covers the outermost blobs. With a period of 2, a current time of 2.01 and dt 0.02, the next
    // call sweeps from 0 to 0.03.
    const bool wrapped = gSweepCurrent > period;
    gSweepPrevious = gSweepCurrent;
    gSweepCurrent += dt;
    if (wrapped) {
        gSweepCurrent -= period;
        gSweepPrevious = 0.0f;
    }
    // The sweep time becomes a radius around the world origin: halfway through the period the ring
    // stands at half the reach. A period of 0 gives an empty ring, hence no pings.
    const float ringFrom = period != 0.0f ? gSweepPrevious * m_reach / period : 0.0f;
    const float ringTo = period != 0.0f ? gSweepCurrent * m_reach / period : 0.0f;
    m_nearDistance = s.nearestBlob * m_reach;
    m_farDistance = m_reach * s.farthestBlob;
    m_distanceRange = m_farDistance - m_nearDistance;
    // Fade divides by this; an empty array has reach 0 and would otherwise divide by zero.
    if (m_distanceRange == 0.0f)
        m_distanceRange = 1.0f;

    const Selection* pointer = gHooks.mouseOverSelection != nullptr ? gHooks.mouseOverSelection() : nullptr;
    for (SensorsBlob* blob : m_blobs) {
        computeTarget(blob, camera);
        if (!blob->target.isOnScreen())
            continue;
        if (pointer != nullptr) {
            for (Ent* ent : *pointer) {
                // Only the inner loop stops, so when several on-screen blobs hold pointed-at
                // objects the last one is kept.
                if (blob->objects.has(ent)) {
                    m_mouseOver = blob;
                    break;
                }
            }
        }
        // The order decides mixed blobs: one resource among own ships makes it a resource blob. If
        // no case fits, the look stays null and the blob gets no background, foot or equator.
        if (blob->resourceCount > 0)
            blob->look = s.looks[SensorsBlobSettings::Resources];
        else if (blob->ownShipCount > 0)
            blob->look = s.looks[SensorsBlobSettings::Friendlies];
        else if ((blob->status & SensorsBlob::kSharedVision) != 0)
            blob->look = s.looks[SensorsBlobSettings::Allies];
        blob->displayRadius = blob->objects.getInterpolatedExtents(nullptr, nullptr, &blob->displayCentre);
        if (blob->look != nullptr)
            blob->displayRadius += blob->look->creation.subBlobRadius;
        // The lower bound is included and the upper is not, so consecutive steps meet without
        // overlap. While the reach stays the same, a fighting blob is pinged once per cycle.
        if ((blob->status & (SensorsBlob::kUnderAttack | SensorsBlob::kAttacking)) != 0 &&
            ringFrom <= blob->originDistance && blob->originDistance < ringTo)
            addBattlePings(camera, blob);
    }
}

// Passed to AddObjects as the radius function: the 0 returned for anything not fighting keeps it
// out of the battle clusters. It is also 0 without a battle template, so then there are no fights
// at all.
float SensorsBlobArray::battleSubBlob(Ent* ent)
{
    Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
    if (ship == nullptr || !Fights(ship))
        return 0.0f;
    const ATITemplateBlob* battle = gSettings.looks[SensorsBlobSettings::Battle];
    return battle != nullptr ? battle->creation.subBlobRadius : 0.0f;
}

// Gathers the blob's objects with their attackers and targets, clusters the fighting ones into the
// battle array, then scores each cluster and pings its enemies.
void SensorsBlobArray::addBattlePings(const Camera* camera, const SensorsBlob* blob)
{
    const SensorsBlobSettings& s = gSettings;
    ATITemplateBlob* battle = s.looks[SensorsBlobSettings::Battle];
    const CreationParams params = battle != nullptr ? battle->creation : CreationParams();

    Selection combatants(1u << SF_Unwatched);
    for (Ent* ent : blob->objects) {
        combatants.push_back(ent);
        Ship* ship = ent->getShipPtr();
        if (ship == nullptr)
            continue;
        // Attackers and targets may lie outside the blob, so a fight is clustered whole even when
        // its sides belong to different blobs.
        for (Ent* attacker : ship->getShipsAttacking())
            combatants.push_back(attacker);
        if (ship->isAttacking()) {
            if (AttackCommand* attack = AttackOf(ship)) {
                for (Ent* target : attack->m_targetList) {
                    if (target->getShipPtr() != nullptr)
                        combatants.push_back(target);
                }
            }
        }
    }

    SensorsBlobArray& fights = battleArray();
    // Frees the fights of the previous call, including any that were handed to a battle event, so
    // nobody may hold on to those pointers.
    fights.Clear();
    const Selection* lists[1] = {&combatants};
    fights.AddObjects(camera, CurrentPlayer(), &SensorsBlobArray::battleSubBlob, 1, lists, &params);

    Player* current = CurrentPlayer();
    const auto ping = SimHooks::session().selectionPing;
    const auto parameter = SimHooks::session().setPingParameter;
    for (SensorsBlob* fight : fights.m_blobs) {
        float a = 0.0f, b = 0.0f;
        int32_t marked = 0, newlyMarked = 0;
        Selection enemies(1u << SF_Unwatched);
        for (Ent* ent : fight->objects) {
            Ship* ship = ent->getShipPtr();
            if (ship == nullptr)
                continue;
            // Allied ships count with one sign and all others with the opposite one, so both sums
            // are balances between the two sides.
            if (AlliedWith(ship->getPlayerOwner(), current)) {
                a -= ship->getDamageDone();
                b += ship->getRecentHealthChanges();
                if (AttackCommand* attack = AttackOf(ship)) {
                    // The mark stays on the attack command, so each attack counts as new only
                    // once. The event is flagged as new when fresh attacks outnumber marked ones:
                    // 2 against 1 is new, 1 against 1 is not.
                    if (attack->m_NDspawnedBattleEvent) {
                        ++marked;
                    } else {
                        attack->m_NDspawnedBattleEvent = true;
                        ++newlyMarked;
                    }
                }
            } else {
                a += ship->getDamageDone();
                b -= ship->getRecentHealthChanges();
                enemies.push_back(ship);
            }
        }
        float ratio = 1.0f;
        // Both must be nonzero: a is the divisor, and the event is published only in this case.
        // With a = -40 and b = -20 the ratio is 20 × 0.5 = 10. If one sum is zero the other is
        // used alone, and if both are zero the ratio stays 1.
        if (a != 0.0f && b != 0.0f) {
            ratio = (b - a) * std::fabs(b / a);
            if (GameEventSys* events = GameEventSys::Instance())
                events->PublishEvent(NDGameEvent_BattleStatus(current, ratio, fight, marked < newlyMarked));
        } else if (b != 0.0f) {
            ratio = b;
        } else if (a != 0.0f) {
            ratio = a;
        }
        // The ping is placed on enemy ships, so a fight with none gets no ping, though its event
        // may already be out.
        if (enemies.empty())
            continue;
        fight->look = battle;
        if (ping == nullptr || s.battlePing == nullptr)
            continue;
        // An id of 0 means no ping was made, so there is nothing to hand the ratio to.
        const uint32_t id = ping(L"", s.battlePing, enemies);
        if (id != 0 && parameter != nullptr)
            parameter(id, 0, ratio);
    }
}

// Runs after renderPrepare, which supplies the look and the display sphere.
void SensorsBlobArray::addMetaSelTargs(const Camera* camera)
{
    for (SensorsBlob* blob : m_blobs) {
        if (!blob->target.isOnScreen())
            continue;
        if (blob->look != nullptr && blob->look->metaSelPriority > 0.0f) {
            // Replaces the target made from the cluster sphere with one from the display sphere,
            // so the later draw passes use this rectangle too. The priority handed on is cut to a
            // whole number: 2.7 becomes 2.
            blob->target.compute(blob->displayCentre, blob->displayRadius, matrix3::ident, 0.0f, camera);
            if (gHooks.addMetaSelTarg != nullptr)
                gHooks.addMetaSelTarg(blob->objects, blob->target.m_x, blob->target.m_y, blob->target.m_screenRadius,
                                      blob->target.m_depth, blob->look->flags,
                                      static_cast<uint32_t>(blob->look->metaSelPriority));
        }
        // Reached for on-screen blobs without a look as well, so their sub-blobs can still become
        // click targets.
        blob->subBlobs.addMetaSelTargs(camera);
    }
}

void SensorsBlobArray::renderBackground(float alpha, const Camera* camera)
{
    if (m_blobs.empty())
        return;
    static const BooleanCap kCaps[] = {kCull, kCapListEnd};
    const PassState state(Core::m_gl, kCaps);
    // Walks the array backwards, so once sort has run the farthest blobs are drawn first and
    // nearer ones go over them.
    for (auto it = m_blobs.rbegin(); it != m_blobs.rend(); ++it) {
        SensorsBlob* blob = *it;
        if (!blob->target.isOnScreen() || blob->look == nullptr)
            continue;
        ATITemplateBlob& look = *blob->look;
        const float curve = Fade(*this, *blob);
        const bool over = blob == m_mouseOver;
        vector4 colour = Blend(over ? look.colourMouseOverNear : look.colourNear,
                               over ? look.colourMouseOverFar : look.colourFar, curve);
        colour.w *= alpha;
        ATIParameter params[10];
        params[1].kind = ATIParameter::Colour;
        params[1].value.p = &colour;
        // Both sides are squared lengths, so the factor acts as the square of a scale: radius 100
        // and factor 1.44 count as inside when the camera is nearer than 120.
        const uint32_t flags = blob->radius * blob->radius * look.blobInsideRadius > blob->distance ? kFlagInside : 0u;
        const vector3 scale(blob->radius, blob->radius, blob->radius);
        const PrimRectangle rect = TargetRect(blob->target);
        look.display3D(camera, &blob->position, &scale, rect.width * rect.height, params, 10, flags, 0.0f);
    }
}

void SensorsBlobArray::render(ATITemplate* look, const Camera* camera, unsigned flags)
{
    if (look == nullptr)
        return;
    for (SensorsBlob* blob : m_blobs) {
        // Computes the target itself, so it also works for arrays that never went through
        // renderPrepare.
        computeTarget(blob, camera);
        if (!blob->target.isOnScreen())
            continue;
        const PrimRectangle rect = TargetRect(blob->target);
        look->display2D(&rect, nullptr, 0, flags, 0.0f);
    }
}

void SensorsBlobArray::render(float alpha, const Camera* camera)
{
    // Cleared before the early return, so an empty array does not keep the rings of the last
    // frame.
    m_equators.clear();
    if (m_blobs.empty())
        return;
    static const BooleanCap kCaps[] = {kCull, kDepthTest, kLineSmooth, kBlend, kCapListEnd};
    const PassState state(Core::m_gl, kCaps);
    const SensorsBlobSettings& s = gSettings;
    float discHeight = 0.0f;
    const bool moveMode = gHooks.moveMode != nullptr && gHooks.moveMode(discHeight);
    // The hook may have written a height even though it answered no.
    if (!moveMode)
        discHeight = 0.0f;
    const uint32_t switches = gHooks.overlaySwitches != nullptr ? gHooks.overlaySwitches() : 0u;
    uint32_t overlayFlags = 0;
    if ((switches & kSwitchResources) != 0)
        overlayFlags |= kFlagResourceTO;
    if ((switches & kSwitchFriendly) != 0)
        overlayFlags |= kFlagFriendlyTO;
    if ((switches & kSwitchEnemy) != 0)
        overlayFlags |= kFlagEnemyTO;
    const Player* current = CurrentPlayer();

    for (SensorsBlob* blob : m_blobs) {
        if (!blob->target.isOnScreen())
            continue;
        ATIParameter params[10];
        uint32_t flags = kFlagForeground | overlayFlags;
        if (blob->highestVisibility > 0)
            flags |= kFlagSeen;
        if (blob == m_mouseOver)
            flags |= kFlagMouseOver;
        if (moveMode)
            flags |= kFlagMovementMode;
        // The parameters hold pointers, so this text, and the colours and scale below, must live
        // until both display calls of this blob are done.
        std::wstring label;
        // Known resource units take the place of the sub-blobs; a blob gets one or the other.
        if (blob->resourceUnits >= 1 && (blob->status & SensorsBlob::kResourcesSeen) != 0) {
            label = sensorsRULabel(blob->resourceUnits);
            params[7].kind = ATIParameter::Text;
            params[7].value.p = label.c_str();
            flags |= kFlagRUCount;
        } else {
            blob->subBlobs.render(s.looks[SensorsBlobSettings::UnknownEnemy], camera, flags);
        }
        if (blob->look == nullptr)
            continue;
        ATITemplateBlob& look = *blob->look;
        vector4 ownerColour;
        if (blob->largestShip != nullptr) {
            if (const EntStatic* type = blob->largestShip->getStatic()) {
                params[8].kind = ATIParameter::Text;
                params[8].value.p = type->blobName.c_str();
                flags |= kFlagBlobName;
            }
            const Player* owner = OwnerOf(blob->largestShip);
            // The current player's own blobs leave this parameter unset, as do those for which the
            // hook has no colour.
            if (owner != current && gHooks.ownerColour != nullptr &&
                gHooks.ownerColour(AlliedWith(owner, current), ownerColour)) {
                params[9].kind = ATIParameter::Colour;
                params[9].value.p = &ownerColour;
            }
        }
        const float curve = Fade(*this, *blob);
        const bool marked = blob == m_marked;
        vector4 foot = Blend(marked ? look.colourMouseOverFootNear : look.colourFootNear,
                             marked ? look.colourMouseOverFootFar : look.colourFootFar, curve);
        foot.w *= alpha;
        params[1].kind = ATIParameter::Colour;
        params[1].value.p = &foot;
        // The foot reaches down to the world plane, or to the move disc's height while it is up.
        const float y = blob->position.y;
        // The height is signed: a blob at 300 over a disc at 100 gives 200, and one below the disc
        // gives a negative scale that turns the foot upwards.
        const vector3 footScale(1.0f, y - discHeight, 1.0f);
        params[2].kind = ATIParameter::Scale;
        params[2].value.p = &footScale;
        const float r = blob->radius;
        // The ring is where the sphere meets the plane at height 0, whatever the move disc's
        // height: radius 5 at height 3 gives a ring of radius 4. A sphere that does not reach the
        // plane has none, which also keeps the root's argument from going negative.
        if (look.drawEquator && std::fabs(y) < r) {
            const float e = std::sqrt(r * r - y * y);
            if (e > 0.0f)
                m_equators.addCircle(vector3(blob->position.x, 0.0f, blob->position.z), e * look.equatorScale,
                                     Blend(look.colourEquatorNear, look.colourEquatorFar, curve));
        }
        const PrimRectangle rect = TargetRect(blob->target);
        look.display2D(&rect, params, 10, flags, 0.0f);
        const vector3 scale(r, r, r);
        look.display3D(camera, &blob->position, &scale, rect.width * rect.height, params, 10, flags, 0.0f);
    }
    // The rings can be cut against each other only once all of them have been added, and they are
    // drawn while the pass state still holds.
    m_equators.computeIntersections();
    m_equators.render();
}

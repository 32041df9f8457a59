/*
 * Groups ships and resources into spherical blobs, draws them and offers them for picking.
 * sensorsBlobsStartup loads the looks and grouping parameters; sensorsAddUniverseBlobs then feeds
 * the object lists to AddObjects, which merges, culls and counts. renderPrepare must follow before
 * the drawing calls, since it computes the screen targets, colour distances and looks that they
 * read. It also moves the battle sweep, which gathers fights from the blobs it passes and sends
 * pings for them. The settings, scratch list, battle list and sweep times are shared by all
 * arrays, so this code must not run on two threads at once.
 */
#include "Source/Engine/SensorsBlob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Source/Camera/Camera.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Set by addBattlePings before it groups a fight; battleSubBlob reads it from here because a plain
// function pointer can carry no parameters of its own.
SensorsBlobArray::CreationParams SensorsBlobArray::s_subBlobProperties;

namespace {

const char* const kBlobsFile = "data:UI\\SensorsManager\\Blobs.lua";

// The grouping's scratch list (keeps its capacity between frames) and the battle list.
std::vector<SensorsBlob*> gScratch;
SensorsBlobArray gBattleList;

// The battle sweep, in seconds into its cycle.
float gSweepPrevious = 0.0f;
float gSweepCurrent = 0.0f;

SensorsBlobSettings gSettings;

// Where a kFlag constant below has a matching name here, both hold the same bit, as BVF_Foreground
// 128 and kFlagForeground 0x80 do, so the two lists must change together. The null row ends the
// table.
ATIPossibleVisFlag gBlobVisFlags[] = {
    {"BVF_ResourceTO", 1},    {"BVF_FriendlyTO", 2},      {"BVF_EnemyTO", 4},
    {"BVF_BlobName", 8},      {"BVF_MouseOver", 16},      {"BVF_MouseOverFoot", 32},
    {"BVF_MovementMode", 64}, {"BVF_Foreground", 128},    {"BVF_Inside", 256},
    {"BVF_RUCount", 512},     {nullptr, 0},
};

constexpr uint32_t kFlagForeground = 0x80;
constexpr uint32_t kFlagVisible = 0x1000;
constexpr uint32_t kFlagMouseOver = 0x10;
constexpr uint32_t kFlagMovementMode = 0x40;
constexpr uint32_t kFlagRUCount = 0x200;
constexpr uint32_t kFlagBlobName = 0x8;
constexpr uint32_t kFlagInside = 0x100;
constexpr uint32_t kFlagResourceTO = 0x1;
constexpr uint32_t kFlagFriendlyTO = 0x2;
constexpr uint32_t kFlagEnemyTO = 0x4;

int32_t LocalPlayer() { return GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0; }

int32_t OwnerIndex(const Ship* ship)
{
    const Player* owner = ship->getPlayerOwner();
    return owner != nullptr ? owner->m_playerIndex : -1;
}

bool IsResourceKind(EntType type)
{
    return type == EntType::Asteroid || type == EntType::Salvage || type == EntType::DustCloud ||
           type == EntType::Nebula;
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

vector4 Blend(const vector4& a, const vector4& b, float c) { return a * (1.0f - c) + b * c; }

// The blob's colour fraction: 0 near, 1 far, raised to the template's curve.
float ColourFraction(const SensorsBlobArray& array, const SensorsBlob& blob)
{
    // distance is the squared distance to the camera by now, hence the root. With near 1000, range
    // 4000 and a blob 3000 away t is 0.5, and a curve of 2 makes it 0.25. The clamp keeps pow from
    // a negative base.
    const float t = Clamp01((std::sqrt(blob.distance) - array.getNearDistance()) / array.getDistanceRange());
    return std::pow(t, blob.look->blobColourCurve);
}

MainUIImpl* Interface() { return MainUIImpl::i(); }

// The blob flags of the tactical overlay's current switches: its resource, friendly and enemy
// overlays show or hide the template items that stand for them.
uint32_t TacticalOverlayFlags()
{
    const uint32_t switches = TacticalOverlay::i()->getCurrentSwitches();
    uint32_t flags = 0;
    if ((switches & TacticalOverlay::TO_Resources) != 0)
        flags |= kFlagResourceTO;
    if ((switches & TacticalOverlay::TO_Friendly) != 0)
        flags |= kFlagFriendlyTO;
    if ((switches & TacticalOverlay::TO_Enemy) != 0)
        flags |= kFlagEnemyTO;
    return flags;
}

// The rectangle the blob's screen circle covers.
PrimRectangle TargetRect(const SelTarg& target)
{
    PrimRectangle rect;
    target.getRectangle(&rect, false, 1.0f);
    return rect;
}

float TargetArea(const SelTarg& target)
{
    const PrimRectangle rect = TargetRect(target);
    return rect.width * rect.height;
}

}  // namespace

SensorsBlobSettings& sensorsBlobSettings() { return gSettings; }

void sensorsBattleSweep(float& previous, float& current)
{
    previous = gSweepPrevious;
    current = gSweepCurrent;
}

// ---- Start-up ----------------------------------------------------------------------------------

bool sensorsBlobsStartup()
{
    gSweepPrevious = gSweepCurrent = 0.0f;
    SensorsBlobSettings& s = gSettings;
    s = SensorsBlobSettings();
    // A missing ping template is reported fatally by the ping manager; without it no ping is made.
    if (const auto find = SimHooks::session().findPingTemplate) {
        s.battlePing = find("battle");
        s.damagePing = find("damage");
    }
    // Registered before the file is loaded, so the flag names are known by the time its templates
    // are built.
    ATIPossibleVisFlagsAdd(gBlobVisFlags);
    LuaConfig config("Blobs");
    if (!config.LoadFile(kBlobsFile))
        return false;
    // The order must match the kinds in SensorsBlobSettings, since index i picks both the name and
    // the slot. A name with no table in the file builds no template, and the code that uses a look
    // tests it for null.
    static const char* const kNames[SensorsBlobSettings::KindCount] = {
        "friendlies", "allies", "enemies", "resources", "objective", "unknownEnemy", "battle"};
    for (int i = 0; i < SensorsBlobSettings::KindCount; ++i) {
        if (config.GetType(kNames[i]) == LuaConfig::LT_Table)
            s.looks[i] = new ATITemplateBlob(config, kNames[i]);
    }
    if (const ATITemplateBlob* friendlies = s.looks[SensorsBlobSettings::Friendlies]) {
        s.shipParams = friendlies->creation;
        s.hasShipParams = true;
    }
    if (const ATITemplateBlob* resources = s.looks[SensorsBlobSettings::Resources]) {
        s.resourceParams = resources->creation;
        s.hasResourceParams = true;
    }
    smReadFloat(config, "sbNearestBlob", s.nearestBlob);
    smReadFloat(config, "sbFarthestBlob", s.farthestBlob);
    smReadFloat(config, "sbBattlePingSweepTime", s.battlePingSweepTime);
    return true;
}

bool sensorsBlobsShutdown()
{
    for (ATITemplateBlob*& look : gSettings.looks) {
        delete look;
        look = nullptr;
    }
    gBattleList.Clear();
    ATIPossibleVisFlagsRemove(gBlobVisFlags);
    return true;
}

// ---- SensorsBlob -------------------------------------------------------------------------------

void SensorsBlob::itemize(const Player* player)
{
    // Recounts from zero. Visibility is measured for the local player, whereas ownership, alliance
    // and seen resources are measured for the player passed in; a null player turns every ship
    // into an other ship.
    stateFlags = moreFlags = 0;
    shipCount = resourceUnits = resourceCount = ownShipCount = alliedShipCount = otherShipCount = 0;
    nameShip = nullptr;
    highestVisibility = 0;
    const int32_t local = LocalPlayer();
    const int32_t me = player != nullptr ? player->m_playerIndex : -1;
    float bestPriority = 0.0f;
    for (Ent* ent : objects) {
        if (local >= 0)
            highestVisibility = std::max<int32_t>(highestVisibility, ent->getVisibility().getVisibility(local));
        const EntType type = ent->getEntType();
        if (IsResourceKind(type)) {
            // The shift drops ten fraction bits for each resource on its own, so raw 2560 counts
            // as 2 and two such resources as 4.
            if (const auto* resource = dynamic_cast<const Resource*>(ent))
                resourceUnits += static_cast<int32_t>(resource->getResourceValue().Raw() >> 10);
            ++resourceCount;
            if (me >= 0 && ent->getVisibility().getVisibility(me) == VisFull)
                moreFlags |= kResourcesSeen;
            continue;
        }
        Ship* ship = ent->getShipPtr();
        if (ship == nullptr)
            continue;
        const ShipStatic* type2 = ship->getShipStatic();
        // Strictly greater, from a start of 0: the first of equal priorities keeps the name, and a
        // type with priority 0 never gives one.
        if (type2 != nullptr && type2->blobNamePriority > bestPriority) {
            bestPriority = type2->blobNamePriority;
            nameShip = ship;
        }
        if (ship->isAttacking())
            stateFlags |= kAttacking;
        if (ship->isBeingAttacked() || ship->isTakingDamage())
            stateFlags |= kUnderFire;
        const int32_t owner = OwnerIndex(ship);
        // Own ships first, then unowned ships or no viewer, and only then alliances, so isAllied
        // is asked about two real player indices. The three counts add up to shipCount.
        if (owner >= 0 && owner == me)
            ++ownShipCount;
        else if (owner < 0 || me < 0)
            ++otherShipCount;
        else if (Alliance::isAllied(owner, me)) {
            ++alliedShipCount;
            const Alliance* alliance = Alliance::instance();
            if (alliance != nullptr &&
                alliance->getSharedVision(static_cast<uint32_t>(owner), static_cast<uint32_t>(me)))
                moreFlags |= kSharedVision;
        } else {
            ++otherShipCount;
        }
        ++shipCount;
    }
}

// ---- SensorsBlobArray --------------------------------------------------------------------------

SensorsBlobArray::~SensorsBlobArray() { Clear(); }

void SensorsBlobArray::Clear()
{
    for (SensorsBlob* blob : m_blobs)
        delete blob;
    m_blobs.clear();
    // AddObjects only ever raises the far distance, so without this reset an old maximum would
    // outlive the blobs it came from.
    m_farDistance = 0.0f;
}

void SensorsBlobArray::AddObjects(const Player* player, float (*radius)(Ent*), int count, const Selection** lists,
                                  const CreationParams* params)
{
    // The scratch list is shared by all arrays, so a radius callback must not start another
    // AddObjects. The results are added to the blobs already held; merging happens only within one
    // call.
    gScratch.clear();
    m_mouseOver = nullptr;
    const vector3 origin(0.0f, 0.0f, 0.0f);
    for (int l = 0; l < count; ++l) {
        if (lists[l] == nullptr)
            continue;
        for (Ent* ent : *lists[l]) {
            const float r = radius(ent);
            // Zero, negative and NaN radii make no blob. This also keeps a radius of 0 free to
            // mark absorbed blobs below.
            if (!(r > 0.0f))
                continue;
            if (SensorsBlob* blob = new SensorsBlob(ent, r, origin))
                gScratch.push_back(blob);
        }
    }
    VRK::StdLib::Sort::sort(gScratch.begin(), gScratch.end(), SensorsBlob::sortCB);

    // protrude is the share of the other blob's radius that may stick out. For a of 100, b of 40
    // and protrude 0.25, keep is 0.75 and the reach 100 - 30 = 70; protrude 1 accepts any b whose
    // centre is inside a, protrude 0 only one that lies wholly inside. Null params act like 1.
    const float keep = 1.0f - (params != nullptr ? params->protrude : 1.0f);
    const size_t n = gScratch.size();
    for (size_t i = 0; i < n; ++i) {
        SensorsBlob* a = gScratch[i];
        if (a->radius == 0.0f)
            continue;
        // A takes B when B's position lies within A's reach.
        const auto absorb = [a, keep](SensorsBlob* b) {
            const float reach = a->radius - keep * b->radius;
            const vector3 d = b->position - a->position;
            if (reach > 0.0f && dot(d, d) < reach * reach) {
                // The mark makes both loops pass over b from here on. It is deleted only in the
                // last pass, so the indices into gScratch stay valid while blobs merge.
                b->radius = 0.0f;
                a->combine(b);
            }
        };
        // Earlier blobs in reach, whatever their size; later ones only when not larger.
        for (size_t j = i; j-- > 0;) {
            if (gScratch[j]->radius != 0.0f)
                absorb(gScratch[j]);
        }
        for (size_t j = i + 1; j < n; ++j) {
            if (gScratch[j]->radius != 0.0f && gScratch[j]->radius <= a->radius)
                absorb(gScratch[j]);
        }
    }

    size_t survivors = 0;
    for (SensorsBlob* blob : gScratch)
        survivors += blob->radius != 0.0f ? 1u : 0u;
    m_blobs.reserve(m_blobs.size() + survivors);
    const vector3 eye = Camera::m_primaryCam.eye;
    for (SensorsBlob* blob : gScratch) {
        if (blob->radius == 0.0f) {
            delete blob;
            continue;
        }
        blob->originDistance = blob->distance;
        // Raised before the frustum test, so blobs out of view count too and the colour range and
        // sweep do not shift as the camera turns.
        m_farDistance = std::max(m_farDistance, blob->originDistance + blob->radius);
        if (!Camera::calcInFrustums(blob->position, blob->radius)) {
            delete blob;
            continue;
        }
        const vector3 d = blob->position - eye;
        // From here distance is squared and measured from the camera; originDistance keeps the
        // earlier one, taken from the world origin, for the battle sweep.
        blob->distance = dot(d, d);
        blob->itemize(player);
        m_blobs.push_back(blob);
        blob->objects.ClearFlag(SF_Unwatched);
    }
    gScratch.clear();
}

void SensorsBlobArray::sort() { VRK::StdLib::Sort::sort(m_blobs.begin(), m_blobs.end(), SensorsBlob::sortCB); }

void SensorsBlobArray::computeTarget(SensorsBlob* blob) const
{
    blob->target.compute(blob->position, blob->radius, matrix3::ident, Camera::m_subviewCur, 0.0f);
}

void SensorsBlobArray::renderPrepare(float dt, float)
{
    const SensorsBlobSettings& s = gSettings;
    const float period = s.battlePingSweepTime;
    const float old = gSweepCurrent;
    gSweepPrevious = gSweepCurrent;
    gSweepCurrent += dt;
    // The old time is tested, so the frame that crosses the period still runs past the far edge
    // before the cycle restarts. With a period of 4, an old time of 4.05 and a dt of 0.1, the next
    // slice covers 0 to 0.15.
    if (old > period) {
        gSweepCurrent -= period;
        gSweepPrevious = 0.0f;
    }
    // m_farDistance arrives as the reach found by AddObjects and leaves as the far colour
    // distance, so this method goes with one rebuild of the array; a second run would scale the
    // scaled value. The sweep uses the unscaled extent.
    const float extent = m_farDistance;
    m_nearDistance = s.nearestBlob * extent;
    m_farDistance = s.farthestBlob * extent;
    m_distanceRange = m_farDistance - m_nearDistance;
    // ColourFraction divides by the range, so 1 stands in when near and far coincide, as they do
    // with no blobs at all.
    if (m_distanceRange == 0.0f)
        m_distanceRange = 1.0f;
    // The time slice becomes a band of distances from the origin: with a period of 4, an extent of
    // 1000 and times 1 to 1.1 it is 250 to 275. A zero period gives an empty band, so no pings.
    const float bandLow = period != 0.0f ? gSweepPrevious * extent / period : 0.0f;
    const float bandHigh = period != 0.0f ? gSweepCurrent * extent / period : 0.0f;

    const Ent* mouseOver = Interface()->m_selector.getFirstMouseOver();
    for (SensorsBlob* blob : m_blobs) {
        computeTarget(blob);
        if (!blob->target.isOnScreen())
            continue;
        if (mouseOver != nullptr && blob->objects.has(mouseOver))
            m_mouseOver = blob;
        if (blob->resourceCount > 0)
            blob->look = s.looks[SensorsBlobSettings::Resources];
        else if (blob->ownShipCount > 0)
            blob->look = s.looks[SensorsBlobSettings::Friendlies];
        else if ((blob->moreFlags & SensorsBlob::kSharedVision) != 0)
            blob->look = s.looks[SensorsBlobSettings::Allies];
        // Picking uses the extents of the objects themselves, not the blob's radius, which for a
        // fleet is its sensor reach; addMetaSelTargs reads both values.
        blob->pickRadius = blob->objects.getExtents(nullptr, nullptr, &blob->extentsCentre);
        if (blob->look != nullptr)
            blob->pickRadius += blob->look->creation.subBlobRadius;
        // The band is half-open, so the slices of consecutive frames meet without overlap and a
        // blob on the border is swept once.
        if ((blob->stateFlags & (SensorsBlob::kAttacking | SensorsBlob::kUnderFire)) != 0 &&
            blob->originDistance >= bandLow && blob->originDistance < bandHigh)
            addBattlePings(blob);
    }
}

void SensorsBlobArray::addMetaSelTargs()
{
    Selector& selector = Interface()->m_selector;
    for (SensorsBlob* blob : m_blobs) {
        if (!blob->target.isOnScreen())
            continue;
        if (blob->look != nullptr && blob->look->metaSelPriority > 0.0f) {
            // Replaces the target made for the whole sphere with one for the pick circle.
            // renderBackground and render(float) read this same target without computing it, so
            // they draw at whichever size was computed last.
            blob->target.compute(blob->extentsCentre, blob->pickRadius, matrix3::ident, Camera::m_subviewCur, 0.0f);
            selector.addMetaSelTarg(&blob->objects, blob->target.m_screenCentre, blob->target.m_screenRadius,
                                    blob->target.m_depth, blob->look->flags,
                                    static_cast<uint32_t>(blob->look->metaSelPriority));
        }
        blob->subBlobs.addMetaSelTargs();
    }
}

// Radius callback for a fight: only a ship attacking, attacked or damaged counts. The call also
// clears the damage mark, so damage alone brings a ship into one grouping, until the mark is set
// again.
float SensorsBlobArray::battleSubBlob(Ent* ent)
{
    Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
    if (ship == nullptr || !(ship->isAttacking() || ship->isBeingAttacked() || ship->isTakingDamage()))
        return 0.0f;
    ship->setTakingDamage(false);
    return s_subBlobProperties.subBlobRadius;
}

void SensorsBlobArray::addBattlePings(const SensorsBlob* blob)
{
    const SensorsBlobSettings& s = gSettings;
    const ATITemplateBlob* battle = s.looks[SensorsBlobSettings::Battle];
    s_subBlobProperties = battle != nullptr ? battle->creation : CreationParams();

    Selection combatants(1u << SF_Unwatched);
    for (Ent* ent : blob->objects) {
        combatants.push_back(ent);
        Ship* ship = ent->getShipPtr();
        if (ship == nullptr)
            continue;
        // Attackers and targets from beyond the blob are drawn in, so a fight can be grouped whole
        // even when its sides lie in different blobs.
        for (Ent* attacker : ship->getShipsAttacking())
            combatants.push_back(attacker);
        if (ship->isAttacking()) {
            if (auto* attack = dynamic_cast<AttackCommand*>(ship->tryToGetCommand(COMMAND_Attack))) {
                for (Ent* target : attack->m_targetList) {
                    if (target->getShipPtr() != nullptr)
                        combatants.push_back(target);
                }
            }
        }
    }

    const int32_t local = LocalPlayer();
    const Player* localPlayer = universe != nullptr ? universe->getPlayer(local) : nullptr;
    // The fights of the last call live until this point. The BattleStatus event below carries a
    // pointer to one, which must not be used after the next clear.
    gBattleList.Clear();
    const Selection* lists[1] = {&combatants};
    gBattleList.AddObjects(localPlayer, &SensorsBlobArray::battleSubBlob, 1, lists, &s_subBlobProperties);

    const auto ping = SimHooks::session().selectionPing;
    const auto parameter = SimHooks::session().setPingParameter;
    for (SensorsBlob* fight : gBattleList.m_blobs) {
        float A = 0.0f, D = 0.0f;
        int32_t oldAllies = 0, newAllies = 0;
        Selection enemies(1u << SF_Unwatched);
        for (Ent* ent : fight->objects) {
            Ship* ship = ent->getShipPtr();
            if (ship == nullptr)
                continue;
            const int32_t owner = OwnerIndex(ship);
            if (owner >= 0 && local >= 0 && Alliance::isAllied(owner, local)) {
                if (auto* attack = dynamic_cast<AttackCommand*>(ship->tryToGetCommand(COMMAND_Attack))) {
                    // Each attack command is counted as new once and as old on later sweeps. The
                    // event's last argument is true when newcomers outnumber the rest, as with two
                    // new against one old.
                    if (attack->m_sensorsBattleCounted) {
                        ++oldAllies;
                    } else {
                        ++newAllies;
                        attack->m_sensorsBattleCounted = true;
                    }
                }
                A += ship->getRecentHealthChanges();
                D -= ship->getDamageDone();
            } else {
                enemies.push_back(ship);
                A -= ship->getRecentHealthChanges();
                D += ship->getDamageDone();
            }
        }
        float value = 1.0f;
        if (!fight->objects.empty()) {
            if (A != 0.0f && D != 0.0f) {
                // The difference gives the sign and the ratio the weight: A -300 and D 100 give
                // -400 * 3 = -1200. With either at 0 the other stands alone, or 1 if both are 0,
                // and no event goes out.
                value = (A - D) * std::fabs(A / D);
                if (GameEventSys* events = GameEventSys::Instance()) {
                    Player* who = universe != nullptr ? universe->getPlayer(local) : nullptr;
                    events->PublishEvent(NDGameEvent_BattleStatus(who, value, fight, oldAllies < newAllies));
                }
            } else if (A == 0.0f) {
                value = D != 0.0f ? D : 1.0f;
            } else {
                value = A;
            }
        }
        fight->look = const_cast<ATITemplateBlob*>(battle);
        if (ping == nullptr)
            continue;
        uint32_t id = 0;
        // With ships not allied to the local player in the fight, the battle ping goes on those
        // ships; without any, the damage ping goes on all the fight's objects. The value is passed
        // on only if a ping was made, id 0 meaning none.
        if (!enemies.empty()) {
            if (s.battlePing != nullptr)
                id = ping(L"", s.battlePing, enemies);
        } else if (s.damagePing != nullptr) {
            id = ping(L"", s.damagePing, fight->objects);
        }
        if (id != 0 && parameter != nullptr)
            parameter(id, 0, value);
    }
}

void SensorsBlobArray::renderBackground(float alpha)
{
    for (auto it = m_blobs.rbegin(); it != m_blobs.rend(); ++it) {
        SensorsBlob* blob = *it;
        if (!blob->target.isOnScreen() || blob->look == nullptr)
            continue;
        ATITemplateBlob& look = *blob->look;
        const float c = ColourFraction(*this, *blob);
        const bool over = blob == m_mouseOver;
        vector4 colour = Blend(over ? look.colourMouseOverNear : look.colourNear,
                               over ? look.colourMouseOverFar : look.colourFar, c);
        colour.w *= alpha;
        // Parameters hold pointers to locals, so these must live through the display call. The
        // slot numbers are fixed: 0 here, and 1, 2, 7, 8 and 9 in render(float).
        ATIParameter params[10];
        params[0].kind = ATIParameter::Colour;
        params[0].value.p = &colour;
        // Both sides are squared: with radius 100 and blobInsideRadius 0.81 the camera counts as
        // inside when closer than 90.
        const uint32_t flags =
            blob->radius * blob->radius * look.blobInsideRadius > blob->distance ? kFlagInside : 0u;
        const vector3 scale(blob->radius, blob->radius, blob->radius);
        look.display3D(&blob->position, &scale, TargetArea(blob->target), params, 10, flags, 0.0f);
    }
}

// Draws with one given look instead of each blob's own, as render(float) asks for sub-blobs.
// renderPrepare does not visit sub-blobs, so the targets are computed here.
void SensorsBlobArray::render(ATITemplate* look, unsigned flags)
{
    if (look == nullptr)
        return;
    for (SensorsBlob* blob : m_blobs) {
        computeTarget(blob);
        if (!blob->target.isOnScreen())
            continue;
        const PrimRectangle rect = TargetRect(blob->target);
        look->display2D(&rect, nullptr, 0, flags, 0.0f);
    }
}

void SensorsBlobArray::render(float alpha)
{
    m_equators.clear();
    m_equatorLines = 0;
    if (m_blobs.empty())
        return;
    const SensorsBlobSettings& s = gSettings;
    MainUI* ui = MainUI::i();
    const bool moveMode = ui->isMoveMode();
    const float discHeight = moveMode ? ui->getMoveOrigin().y : 0.0f;
    const uint32_t overlayFlags = TacticalOverlayFlags();
    for (SensorsBlob* blob : m_blobs) {
        if (!blob->target.isOnScreen())
            continue;
        ATIParameter params[10];
        uint32_t flags = kFlagForeground | overlayFlags;
        if (blob->highestVisibility > 0)
            flags |= kFlagVisible;
        if (blob == m_mouseOver)
            flags |= kFlagMouseOver;
        if (moveMode)
            flags |= kFlagMovementMode;
        // Declared outside the branch because params[7] points into its buffer until the display
        // calls below are done.
        std::wstring label;
        if (blob->resourceUnits > 0 && (blob->moreFlags & SensorsBlob::kResourcesSeen) != 0) {
            label = sensorsRULabel(blob->resourceUnits);
            params[7].kind = ATIParameter::Text;
            params[7].value.p = label.c_str();
            flags |= kFlagRUCount;
        } else {
            // Sub-blobs show only when no resource label does. This runs before the look test, so
            // a blob without a look still shows them.
            blob->subBlobs.render(s.looks[SensorsBlobSettings::UnknownEnemy], flags);
        }
        if (blob->look == nullptr)
            continue;
        ATITemplateBlob& look = *blob->look;
        vector4 ownerColour;
        if (blob->nameShip != nullptr) {
            if (const ShipStatic* type = blob->nameShip->getShipStatic()) {
                params[8].kind = ATIParameter::Text;
                params[8].value.p = type->blobName.c_str();
                flags |= kFlagBlobName;
            }
            // Another player's ship names its blob in that player's overlay colour at full health.
            const int32_t owner = OwnerIndex(blob->nameShip);
            const int32_t local = LocalPlayer();
            if (owner != local) {
                const ATITemplateEnts* health = Alliance::isAllied(owner, local) ? ATIAllied : ATIEnemy;
                if (health != nullptr) {
                    ownerColour = health->ATIGetHealthColour(1.0f);
                    params[9].kind = ATIParameter::Colour;
                    params[9].value.p = &ownerColour;
                }
            }
        }
        const float c = ColourFraction(*this, *blob);
        const bool over = blob == m_mouseOver;
        vector4 foot = Blend(over ? look.colourMouseOverFootNear : look.colourFootNear,
                             over ? look.colourMouseOverFootFar : look.colourFootFar, c);
        foot.w *= alpha;
        params[1].kind = ATIParameter::Colour;
        params[1].value.p = &foot;
        // The foot reaches down to the world plane, or in move mode to the move disc's height.
        const float y = blob->position.y;
        // The height is signed: a blob at 300 over a disc at 100 gets 200, and one below the disc
        // gets a negative scale.
        const vector3 footScale(1.0f, y - discHeight, 1.0f);
        params[2].kind = ATIParameter::Scale;
        params[2].value.p = &footScale;
        const float r = blob->radius;
        // True when the sphere cuts the plane y = 0; the cut is a circle of radius e. At height 30
        // with radius 50, e = sqrt(2500 - 900) = 40.
        if ((y > 0.0f && y - r < 0.0f) || (y <= 0.0f && y + r > 0.0f)) {
            const float e = std::sqrt(r * r - y * y);
            if (e > 0.0f && look.drawEquator)
                m_equators.addCircle(vector3(blob->position.x, 0.0f, blob->position.z), e * look.equatorScale,
                                     Blend(look.colourEquatorNear, look.colourEquatorFar, c));
        }
        const PrimRectangle rect = TargetRect(blob->target);
        look.display2D(&rect, params, 10, flags, 0.0f);
        const vector3 scale(r, r, r);
        look.display3D(&blob->position, &scale, rect.width * rect.height, params, 10, flags, 0.0f);
    }
    drawEquators();
}

void SensorsBlobArray::drawEquators()
{
    // render(float) collects the circles blob by blob and calls this once at the end, because all
    // of them must be present before their intersections are worked out.
    m_equators.computeIntersections();
    if (!gG3WS.initialised || m_equators.arcs().empty())
        return;
    static dynHandle surface = kInvalidHandle;
    if (GFX_surfInstanceGet(surface) == nullptr)
        surface = GFX_surfInstanceCreate(GFX_surfLoad("ovr_sensorarcs", false));
    GFX_batchGeoStart(BATCH_Lines, surface);
    GFX_batchGeoAutoSubviews(BATCH_Lines, true, 3);
    m_equatorLines = m_equators.render();
    GFX_batchGeoEnd(BATCH_Lines);
}

// ---- The interface's blobs ---------------------------------------------------------------------

namespace {

// A ship of the local player or an ally reaches as far as it sees: the larger of its primary
// sensors range and its visual range, so a fleet groups into the blob of what it watches. Another
// ship makes a point blob (radius 1) only while the local player sees it fully and its type names
// blobs; otherwise none.
float ShipRadius(Ent* ent)
{
    Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
    if (ship == nullptr)
        return 0.0f;
    const int32_t local = LocalPlayer();
    const int32_t owner = OwnerIndex(ship);
    if (owner >= 0 && local >= 0 && Alliance::isAllied(owner, local))
        return std::max(ship->getPrimarySensorsRange(), ship->getVisualRange());
    const ShipStatic* type = ship->getShipStatic();
    if (local >= 0 && ent->getVisibility().getVisibility(static_cast<uint32_t>(local)) > VisSecondary &&
        type != nullptr && type->blobNamePriority > 0.0f)
        return 1.0f;
    return 0.0f;
}

// Asteroids and salvage: their type's blob radius.
float ResourceRadius(Ent* ent)
{
    const auto* resource = dynamic_cast<const Resource*>(ent);
    return resource != nullptr ? resource->getBlobRadius() : 0.0f;
}

}  // namespace

float sensorsCloudBlobRadius(Ent* ent)
{
    // A negative radius, like 0, makes AddObjects skip the entity.
    if (ent == nullptr || ent->isLocalFlagSet(Ent::LF_NotSelectable))
        return -1.0f;
    return ResourceRadius(ent);
}

void sensorsAddUniverseBlobs(SensorsBlobArray& blobs, const Player* player)
{
    if (universe == nullptr)
        return;
    SensorsBlobSettings& s = gSettings;
    std::vector<const Selection*> ships;
    for (uint32_t i = 0; i < universe->getPlayerCount(); ++i) {
        if (const Player* p = universe->getPlayer(static_cast<int32_t>(i)))
            ships.push_back(&p->getAwakeShips());
    }
    // All players' ships go into one call, so ships of different owners can share a blob. Each
    // call groups only its own lists, so resources never merge with ships, nor one kind of
    // resource with another.
    if (s.hasShipParams)
        blobs.AddObjects(player, &ShipRadius, static_cast<int>(ships.size()), ships.data(), &s.shipParams);
    if (s.hasResourceParams) {
        // Each kind with its own radius, in this order: asteroids, nebulae, dust clouds, salvage.
        // A cloud that cannot be touched (no resources to harvest) makes no blob.
        static const struct {
            EntType kind;
            float (*radius)(Ent*);
        } kinds[4] = {{EntType::Asteroid, &ResourceRadius},
                      {EntType::Nebula, &sensorsCloudBlobRadius},
                      {EntType::DustCloud, &sensorsCloudBlobRadius},
                      {EntType::Salvage, &ResourceRadius}};
        for (const auto& k : kinds) {
            const Selection* list[1] = {&universe->getAwakeEntsOfType(k.kind)};
            blobs.AddObjects(player, k.radius, 1, list, &s.resourceParams);
        }
    }
    // The calls above each append their own run, so the combined list needs one more sort.
    blobs.sort();
}

// The group actions that change what a group's ships are and how they look: owner, health and
// damage, death, subsystems, invulnerability, build options and multipliers, speed, disabling,
// capture behaviour, recorded weapon fire, the persistent fleet; placement, simulation and script
// flags, visibility, animation state, engine glow, team colours, battle scars and shader values.
// See LuaTeamActions.h for the rules every action follows.
#include <cmath>
#include <cstring>
#include <list>
#include <vector>

#include "src/Foreign/Lua/lua.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaTeamActions.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaHooks.h"
#include "Source/Saga/TeamColourHooks.h"

using GroupLibrary::Members;
using GroupLibrary::OwnerIndex;
using GroupLibrary::ShipOf;

namespace {

// Finds a group by name, checks the script's values and applies one change to its squadrons or to
// their lead ships, mostly through EachShip. Build restrictions and multipliers share helpers that
// turn a name or a wanted value into what the engine stores. Glow, scars, selection and team
// colours go through hook tables that may be empty when nothing is drawn, so those actions test
// the hook before calling it. The changes stay in the engine's objects, and this code keeps no
// state of its own between calls.
constexpr const char* kShipsChannel = "SGAction";
// The largest finite single-precision value: the damage that kills whatever the ship's health.
constexpr float kKillingDamage = 3.4028235e38f;
// Hit points a script may deal at once.
constexpr float kMaxHitPoints = 99999.0f;
// The ship kinds of the collision span's queries.
constexpr uint32_t kShipsOnly = 0x1;
// The capture states: 0 not capturable, 1 capturable, 2 capturable also when not hostile.
constexpr int kCaptureStates = 3;
// Shader channels a script may write, and the offset that sends values to the ships rather than
// to their subsystems.
constexpr int kShaderChannels = 32;

// Keeps null script arguments away from the text lookups, comparisons and "%s" conversions below.
const char* ShipsText(const char* s) { return s != nullptr ? s : ""; }

ENTGroup* FindShipsGroup(const char* caller, const char* name) { return GroupLibrary::Find(kShipsChannel, caller, name); }

// Calls `fn` with each ship of the group (squadrons without one skipped), in list order.
template <typename F>
void EachShip(const ENTGroup& group, F fn)
{
    // The ship is looked up when its squadron's turn comes, so `fn` works on the state left by its
    // own earlier calls. A `return` inside `fn` ends the work for that ship only, not for the
    // group.
    for (Squadron* squadron : Members(group))
        if (Ship* ship = ShipOf(squadron))
            fn(*ship);
}

// Subsystem definitions whose type string has that identity.
class SubSystemFinderById : public StaticFinder {
public:
    // EntGroup_CreateSubSystem uses this finder, which compares ids; Restrict uses the one below,
    // which compares texts.
    explicit SubSystemFinderById(uint32_t id) : m_id(id) {}
    bool operator()(const EntStatic* record) const override
    {
        // The type has to be checked before the cast: reading a record of another kind as a
        // SubSystemStatic would be undefined.
        if (record == nullptr || record->type != EntType::SubSystem)
            return false;
        return static_cast<const SubSystemStatic*>(record)->typeStringId == m_id;
    }

private:
    uint32_t m_id;
};

// Subsystem definitions whose type string equals the text without regard to case.
class SubSystemFinder : public StaticFinder {
public:
    // Keeps the pointer and not a copy, so the text must outlive the finder. Restrict builds one
    // just for its call to DefinitionsNamed.
    explicit SubSystemFinder(const char* text) : m_text(text) {}
    bool operator()(const EntStatic* record) const override
    {
        // The same guard as in SubSystemFinderById: null and other kinds of record are turned away
        // before the cast.
        if (record == nullptr || record->type != EntType::SubSystem)
            return false;
        return GroupLibrary::SameText(static_cast<const SubSystemStatic*>(record)->typeString.c_str(), m_text);
    }

private:
    const char* m_text;
};

// The name's own definition, or every subsystem definition that `generic` finds.
std::list<EntStatic*> DefinitionsNamed(const char* name, const StaticFinder& generic)
{
    std::list<EntStatic*> out;
    // An exact definition wins over the generic search and need not be a subsystem, so a ship's
    // name works too. The finder is consulted only when the id is 0 or leads to no definition; the
    // list may then hold several entries, or none.
    const uint32_t id = Qv2Identify::GetEntStaticId(ShipsText(name));
    if (EntStatic* own = id != 0 ? Qv2Identify::GetStatic(id) : nullptr)
        out.push_back(own);
    else
        staticGetMatchingStatics(generic, out);
    return out;
}

// The common body of restricting and unrestricting, so both resolve an item name in the same way.
void Restrict(const char* caller, const char* name, const char* item, bool restrict)
{
    ENTGroup* group = FindShipsGroup(caller, name);
    if (group == nullptr)
        return;
    // The ids are worked out once, before the ships are visited, because they do not depend on the
    // ship. A generic subsystem name may give several ids, and each of them is applied to every
    // queue.
    std::vector<uint32_t> items;
    for (const EntStatic* definition : DefinitionsNamed(item, SubSystemFinder(ShipsText(item))))
        items.push_back(Qv2Identify::GetEntStaticId(definition->name));
    EachShip(*group, [&](Ship& ship) {
        BuildQueue* queue = ship.getBuildQueue();
        // A ship that cannot build has no queue; the others in the group are still handled.
        if (queue == nullptr)
            return;
        for (uint32_t id : items) {
            if (restrict)
                queue->restrictBuildableItem(id);
            else
                queue->unRestrictBuildableItem(id);
        }
    });
}

// Moves each ship's base factor so that its effective multiplier becomes the value; the last
// ship's old multiplier, -1 without a ship.
float SetMultiplier(const char* caller, const char* name, MultiplierType type, float value)
{
    ENTGroup* group = FindShipsGroup(caller, name);
    if (group == nullptr)
        return -1.0f;
    // Overwritten for each ship, so a group with differing multipliers reports only the last one.
    // -1 is also the answer for an unknown group.
    float old = -1.0f;
    EachShip(*group, [&](Ship& ship) {
        // Has to be read before the factor is written, since both the new factor and the return
        // value are based on it.
        old = ship.getMultiplier(type);
        MultiplierContainer& factors = ship.getMultiplierContainer();
        // Adds the gap between the wanted and the current multiplier to the base factor. With a
        // base of 1.0, an effective 1.25 and a wanted 2.0, the new base is 1.0 + 2.0 - 1.25 =
        // 1.75, which keeps the 0.25 that comes from elsewhere.
        factors.setResearchMultiplier(type, factors.getResearchMultiplier(type) + value - old);
    });
    return old;
}

// The lead ship of the group's first squadron that has one.
Ship* FirstShipOf(const char* caller, const char* name, bool& found)
{
    const ENTGroup* group = FindShipsGroup(caller, name);
    // Lets the caller tell a missing group from a group without ships, as both give a null ship.
    found = group != nullptr;
    return GroupLibrary::FirstShip(group);
}

}  // namespace

namespace luateamactions {

// ---- Owner, health, damage ----

void EntGroup_SwitchOwner(const char* name, int player)
{
    // The order of the tests matters: the universe must exist before its player count is read, and
    // negative values must be gone before the cast, which would turn -1 into a huge index.
    if (universe == nullptr || player < 0 || static_cast<uint32_t>(player) >= universe->getPlayerCount()) {
        sagaTracef(kShipsChannel, "EntGroup_SwitchOwner: bad player index %d", player);
        return;
    }
    ENTGroup* group = FindShipsGroup("EntGroupSwitchOwner", name);
    if (group == nullptr)
        return;
    // The squadrons are gathered in a separate list and handed over in one call, so the transfer
    // does not work on the group's own list while owners change.
    SquadronList copy(SquadronList::SL_Transient);
    for (Squadron* squadron : Members(*group))
        copy.push_back_no_find(squadron);
    if (!copy.empty())
        StrikeGroup::transferSquadronListToPlayer(copy, player);
}

void EntGroup_SetHealth(const char* name, float fraction)
{
    ENTGroup* group = FindShipsGroup("EntGroup_SetHealth", name);
    // NaN is the one value that differs from itself. The clamp below would let it through, because
    // both of its comparisons are false for NaN.
    if (group == nullptr || fraction != fraction)
        return;
    // Out-of-range values are pulled to the nearest end: -0.2 becomes 0 and 1.7 becomes 1.
    fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    // Health is set on the squadron as a whole; the ship is needed only as a sign that there is
    // something to set.
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->setHealth(squadron->getMaxHealth() * fraction);
}

void EntGroup_TakeDamage(const char* name, float fraction)
{
    ENTGroup* group = FindShipsGroup("EntGroup_TakeDamage", name);
    // Out-of-range fractions are refused, not clamped as in EntGroup_SetHealth. The negated form
    // also refuses NaN, for which both comparisons are false.
    if (group == nullptr || !(fraction >= 0.0f && fraction <= 1.0f))
        return;
    // The fraction is of the maximum and not of the health left: at a maximum of 400, 0.25 deals
    // 100 however damaged the squadron is.
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->takeDamage(squadron->getMaxHealth() * fraction);
}

void EntGroup_TakeDamageAbsolute(const char* name, float hitPoints)
{
    ENTGroup* group = FindShipsGroup("EntGroup_TakeDamageAbsolute", name);
    // Both ends of the range are allowed; negative values, NaN and anything above the limit do
    // nothing.
    if (group == nullptr || !(hitPoints >= 0.0f && hitPoints <= kMaxHitPoints))
        return;
    // Each squadron takes the full amount; it is not shared out over the group.
    for (Squadron* squadron : Members(*group))
        if (ShipOf(squadron) != nullptr)
            squadron->takeDamage(hitPoints);
}

void EntGroup_MakeDead(const char* name)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_MakeDead", name))
        EachShip(*group, [](Ship& ship) {
            // A ship that is already dead is passed over, so its death is not started a second
            // time.
            if (!ship.isDead())
                ship.makeDead(Ent::RD_ScriptGroupKill, 0xFFFFFFFFu, nullptr);
        });
}

void EntGroup_DoDamageProximityEntGroup(const char* name, int player, float damage, float radius)
{
    ENTGroup* group = FindShipsGroup("EntGroup_DoDamageProximityEntGroup", name);
    if (group == nullptr)
        return;
    // Every ship of the group is a centre of its own. A target within reach of three of them takes
    // the damage three times, so 50 becomes 150 unless it dies earlier.
    EachShip(*group, [&](Ship& source) {
        std::vector<Ent*> found;
        universe->Query(Collision::Sphere(source.getPosition(), radius), kShipsOnly, found);
        for (Ent* ent : found) {
            Ship* other = ent != nullptr ? ent->getShipPtr() : nullptr;
            // The query also finds the ship at the centre, which must not hurt itself. The test
            // for death covers targets killed from an earlier centre.
            if (other == nullptr || other == &source || other->isDead())
                continue;
            // Only the owner decides: other ships of this same group are hit too if they belong to
            // `player`. The typed null selects the overload that takes a weapon shot and says that
            // there was none.
            if (OwnerIndex(other->getSquadron()) == player)
                other->takeDamage(damage, static_cast<WeaponFire*>(nullptr));
        }
    });
}

// ---- Subsystems ----

float EntGroup_GetHardPointHealth(const char* name, const char* subsystem)
{
    ENTGroup* group = FindShipsGroup("EntGroup_GetHardPointHealth", name);
    if (group == nullptr)
        return 0.0f;
    // The first ship that has the subsystem answers for the group, and later ones are not read.
    for (Squadron* squadron : Members(*group)) {
        const Ship* ship = ShipOf(squadron);
        const SubSystem* part = ship != nullptr ? ship->getSubSystem(ShipsText(subsystem)) : nullptr;
        if (part != nullptr) {
            const float max = part->getMaxHealth();
            // A fraction from current and maximum: 150 of 600 gives 0.25. The test avoids a
            // division by zero. A result of 0 can therefore mean no health left, no maximum, no
            // such subsystem or no such group.
            return max > 0.0f ? part->getCurrentHealth() / max : 0.0f;
        }
    }
    return 0.0f;
}

void EntGroup_SetHardPointHealth(const char* name, const char* subsystem, float fraction)
{
    ENTGroup* group = FindShipsGroup("EntGroup_SetHardPointHealth", name);
    if (group == nullptr)
        return;
    // Written as a negated range so that NaN is refused along with values outside 0 to 1.
    if (!(fraction >= 0.0f && fraction <= 1.0f)) {
        sagaTracef(kShipsChannel, "EntGroup_SetHardPointHealth: new health value (%f) is wrong, should be between 0 and 1",
                   static_cast<double>(fraction));
        return;
    }
    for (Squadron* squadron : Members(*group)) {
        const Ship* ship = ShipOf(squadron);
        SubSystem* part = ship != nullptr ? ship->getSubSystem(ShipsText(subsystem)) : nullptr;
        if (part != nullptr) {
            // Stops after the first ship that has the subsystem, the same one
            // EntGroup_GetHardPointHealth reads if the group has not changed in between.
            part->forceCurrentHealthTo(fraction * part->getMaxHealth());
            return;
        }
    }
}

void EntGroup_SetInvulnerability(const char* name, bool on)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetInvulnerability", name))
        EachShip(*group, [on](Ship& ship) { ship.setInvincible(on); });
}

void EntGroup_SetInvulnerabilityOfHardPoint(const char* name, const char* subsystem, bool on)
{
    // Reaches the subsystem on all the group's ships, whereas the health actions above stop at the
    // first match.
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetInvulnerabilityOfHardPoint", name))
        EachShip(*group, [&](Ship& ship) {
            if (SubSystem* part = ship.getSubSystem(ShipsText(subsystem)))
                part->setInvincible(on);
        });
}

bool EntGroup_CreateSubSystem(const char* name, const char* subsystem)
{
    ENTGroup* group = FindShipsGroup("EntGroup_CreateSubSystem", name);
    if (group == nullptr)
        return false;
    // DefinitionsNamed first tries the name as that of a definition. Only if there is none does
    // the finder compare this id with the type string ids, which can give several candidates.
    const uint32_t id = Qv2Identify::GetEntStaticId(ShipsText(subsystem));
    const std::list<EntStatic*> types = DefinitionsNamed(subsystem, SubSystemFinderById(id));
    bool built = false;
    EachShip(*group, [&](Ship& ship) {
        // The call stands to the left of `||` on purpose: with `built` first, the short circuit
        // would skip all further building after the first success.
        for (const EntStatic* type : types)
            built = ship.instantlyBuildSubSystem(Qv2Identify::GetEntStaticId(type->name)) || built;
    });
    // One subsystem built on one ship is enough for true; ships or definitions that failed are
    // then not reported.
    if (built)
        return true;
    sagaTracef(kShipsChannel, "EntGroup_CreateSubSystem: could not create Subsystem (%s)", ShipsText(subsystem));
    sagaTracef(kShipsChannel,
               "EntGroup_CreateSubSystem: either Ship doesn't have slots, slots are full, or trying to build a Race "
               "Specific subsystem");
    return false;
}

void EntGroup_ChangePower(const char* name, const char* weapon, bool on)
{
    // Switches the weapon through the squadron, so squadrons without a lead ship are addressed as
    // well.
    if (ENTGroup* group = FindShipsGroup("EntGroup_ChangePower", name))
        for (Squadron* squadron : Members(*group))
            squadron->setEnableDisableWeapon(ShipsText(weapon), on);
}

// ---- Build options, multipliers, speed ----

void EntGroup_RestrictBuildOption(const char* name, const char* item)
{
    Restrict("EntGroup_RestrictBuildOption", name, item, true);
}

void EntGroup_UnRestrictBuildOption(const char* name, const char* item)
{
    Restrict("EntGroup_UnRestrictBuildOption", name, item, false);
}

float EntGroup_SetBuildSpeedMultiplier(const char* name, float value)
{
    // Returns what SetMultiplier read before the change, which a script can keep to restore the
    // value later.
    return SetMultiplier("EntGroup_SetBuildSpeedMultiplier", name, BUILDSPEED, value);
}

float EntGroup_SetDamageMultiplier(const char* name, float value)
{
    return SetMultiplier("EntGroup_SetDamageMultiplier", name, WEAPONDAMAGE, value);
}

void EntGroup_SetMaxSpeed(const char* name, float speed)
{
    ENTGroup* group = FindShipsGroup("EntGroup_SetMaxSpeed", name);
    // Refuses negative speeds and NaN; 0 is allowed and gives a factor of 0.
    if (group == nullptr || !(speed >= 0.0f))
        return;
    // Read once, as it does not depend on the ship; the factor is divided by it below.
    const float formation = ITweak::VelocityMultiplier();
    EachShip(*group, [&](Ship& ship) {
        // Both divisors must be above zero. For a wanted speed of 300, an engine speed of 200 and
        // a velocity multiplier of 1.5, the factor is 300 / 200 / 1.5 = 1.0.
        const float current = ship.getMainEngineMaxSpeed();
        // A ship that cannot move has no factor that would give it a speed.
        if (current > 0.0f && formation > 0.0f)
            ship.getMultiplierContainer().setResearchMultiplier(MAXSPEED, speed / current / formation);
    });
}

void EntGroup_Disable(const char* name, float seconds)
{
    // Negative times and NaN both fail the comparison and become 0.
    if (ENTGroup* group = FindShipsGroup("EntGroup_Disable", name))
        EachShip(*group, [seconds](Ship& ship) { ship.setDisabledTime(seconds > 0.0f ? seconds : 0.0f); });
}

void EntGroup_SetAsDeployed(const char* name)
{
    ENTGroup* group = FindShipsGroup("EntGroup_SetAsDeployed", name);
    if (group == nullptr)
        return;
    for (Squadron* squadron : Members(*group)) {
        const Ship* ship = ShipOf(squadron);
        // Only squadrons whose lead ship has an exclusive move command lose their commands; the
        // rest of the group carries on as before.
        if (ship != nullptr && MoveCommandStaticInfo::exclusive(ship->getCommandDataStatic(COMMAND_Move)))
            squadron->disableCommands();
    }
}

// ---- Capture, weapon fire, persistent fleet ----

void EntGroup_SetCaptureState(const char* name, int state)
{
    // Checked before the group is looked up, so a bad state is reported even if the name is wrong
    // too.
    if (state < 0 || state >= kCaptureStates) {
        sagaTracef(kShipsChannel, "EntGroup_SetCaptureState: bad capture state %d", state);
        return;
    }
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetCaptureState", name))
        EachShip(*group, [state](Ship& ship) {
            // A ship may have either manager, both or neither. The same state goes to each one
            // present, so that the two do not disagree.
            if (CaptureManager* capture = ship.getCaptureManager())
                capture->m_activationState = state;
            if (SalCapManager* salCap = ship.getSalCapManager())
                salCap->m_activationState = state;
        });
}

void EntGroup_SetCaptureAlwaysDisables(const char* name, bool on)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetCaptureAlwaysDisables", name))
        EachShip(*group, [on](Ship& ship) {
            // This setting belongs to the CaptureManager alone; ships without one are passed over.
            if (CaptureManager* capture = ship.getCaptureManager())
                capture->m_captureAlwaysDisables = on;
        });
}

void EntGroup_InactiveWhenCaptured(const char* name, bool on)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_InactiveWhenCaptured", name))
        EachShip(*group, [on](Ship& ship) { SalCapManager::setInactiveWhenCaptured(ship, on); });
}

bool EntGroup_SetFiredAtEntGroup(const char* name, const char* targetName, const char* weapon)
{
    bool found = false;
    // Only the first ship on each side is watched, not every pair of ships in the two groups.
    const Ship* attacker = FirstShipOf("EntGroup_SetFiredAtEntGroup", name, found);
    if (!found)
        return false;
    // `found` is reused, but the check on `target` below covers both a missing group and a group
    // without ships.
    const Ship* target = FirstShipOf("EntGroup_SetFiredAtEntGroup", targetName, found);
    if (attacker == nullptr || target == nullptr)
        return false;
    // One watch per shooter, target and weapon: asking again keeps the watch (and whether it fired).
    if (universe->FindWeaponFireEvent(attacker->getEntID(), target->getEntID(), ShipsText(weapon)) == nullptr)
        universe->addWeaponFireEvent(new WeaponFireEvent(attacker->getEntID(), target->getEntID(), ShipsText(weapon)));
    // True means that a watch is in place, new or old, and not that a shot has been fired.
    return true;
}

// No group is looked up here, unlike in the neighbouring actions: the name goes straight to the id
// lookup.
void EntGroup_LoadPersistantData(const char* name)
{
    // The name is the ship type of the fleet's anchor.
    if (SimHooks::session().loadPersistantFleet != nullptr)
        SimHooks::session().loadPersistantFleet(Qv2Identify::GetEntStaticId(ShipsText(name)));
    // Runs after the fleet hook, and also when no hook is installed, so the start is recorded
    // either way.
    if (StatLogging* statistics = StatLogging::Instance())
        statistics->RecordStart(universe);
}

// ---- Placement and flags ----

void EntGroup_SetPosition(const char* name, vector3 point)
{
    // Every ship gets the very same point, with no stations or spacing, so a group of several
    // ships ends up in one place.
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetPosition", name))
        EachShip(*group, [&](Ship& ship) { ship.setPosition(point); });
}

void EntGroup_SetTransform(const char* name, matrix3 orientation)
{
    // Each ship keeps its position and takes only the orientation, which is why its own position
    // is passed back in.
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetCoordSys", name))
        EachShip(*group, [&](Ship& ship) { ship.setTransform(ship.getPosition(), orientation); });
}

void EntGroup_Tumble(const char* name, vector3 rotation)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_Tumble", name))
        EachShip(*group, [&](Ship& ship) { ship.tumbleForever(rotation); });
}

void EntGroup_ClearTumble(const char* name)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_ClearTumble", name))
        EachShip(*group, [](Ship& ship) { ship.clearTumbleForever(); });
}

void EntGroup_SetInRadiation(const char* name)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetInRadiation", name))
        EachShip(*group, [](Ship& ship) { ship.setInRadiation(); });
}

void EntGroup_SetRetaliation(const char* name, bool retaliate)
{
    // The ship stores the opposite of the argument: `retaliate` true clears the "do not retaliate"
    // setting.
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetRetaliation", name))
        EachShip(*group, [retaliate](Ship& ship) { ship.setDoNotRetaliate(!retaliate); });
}

void EntGroup_SetInherentVisibility(const char* name, int player, int level)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetInherentVisibility", name))
        EachShip(*group, [&](Ship& ship) {
            ship.getVisibility().inherentlyVisible(static_cast<uint32_t>(player), static_cast<VisibilityLevel>(level));
        });
}

void EntGroup_SetIgnoreWorldBounds(const char* name, bool on)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetIgnoreWorldBounds", name))
        for (Squadron* squadron : Members(*group))
            squadron->m_bIgnoreWorldBounds = on;
}

bool EntGroup_InWorldBound(const char* name, bool inner)
{
    ENTGroup* group = FindShipsGroup("EntGroup_InWorldBound", name);
    if (group == nullptr)
        return false;
    // One squadron outside decides the result, and the rest are not asked. An empty group counts
    // as inside, because nothing contradicts it.
    for (Squadron* squadron : group->getSquadrons())
        if (!(inner ? squadron->inWorldBoundInner() : squadron->inWorldBoundOuter()))
            return false;
    return true;
}

void EntGroup_SetHidden(const char* name, float hidden)
{
    // Scripts pass a number here: 0 shows the squadron again, and any other value, such as 0.5 or
    // -1, hides it.
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetHidden", name))
        for (Squadron* squadron : Members(*group))
            squadron->setHidden(hidden != 0.0f);
}

void EntGroup_SetGhost(const char* name, float ghost)
{
    // Uses the same number rule as EntGroup_SetHidden, but is applied to the lead ships rather
    // than to the squadrons.
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetGhost", name))
        EachShip(*group, [ghost](Ship& ship) { ship.setGhost(ghost != 0.0f); });
}

void EntGroup_MakeSelectable(const char* name, bool selectable)
{
    // The flag says "not selectable", so the argument is inverted; EntGroup_IsSelectable inverts
    // it back.
    if (ENTGroup* group = FindShipsGroup("EntGroup_MakeUnselectable", name))
        EachShip(*group, [selectable](Ship& ship) { ship.setLocalFlag(Ent::LF_NotSelectable, !selectable); });
}

bool EntGroup_IsSelectable(const char* name)
{
    // Only the first ship is asked, so a group with mixed flags answers for that ship. A missing
    // group or one without ships gives false.
    const Ship* ship = GroupLibrary::FirstShip(FindShipsGroup("EntGroup_IsSelectable", name));
    return ship != nullptr && !ship->isLocalFlagSet(Ent::LF_NotSelectable);
}

void EntGroup_SetScriptFlag(const char* name, unsigned int mask)
{
    // Setting and clearing pass the same mask and differ only in the final argument, so a script
    // can undo a flag with the value it set.
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetScriptFlag", name))
        EachShip(*group, [mask](Ship& ship) { ship.setScriptFlag(mask, true); });
}

void EntGroup_ClearScriptFlag(const char* name, unsigned int mask)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_ClearScriptFlag", name))
        EachShip(*group, [mask](Ship& ship) { ship.setScriptFlag(mask, false); });
}

void EntGroup_AllowPassiveActionsAlways(const char* name, bool on)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_AllowPassiveActionsAlways", name))
        for (Squadron* squadron : Members(*group))
            squadron->m_allowPassiveActionsEvenIfTurnedOff = on;
}

void EntGroup_SetEventID(const char* name, int id)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetEventID", name))
        for (Squadron* squadron : Members(*group))
            squadron->setEventID(id);
}

// ---- Looks ----

void EntGroup_SetMadState(const char* name, const char* state)
{
    ENTGroup* group = FindShipsGroup("EntGroup_SetMadState", name);
    if (group == nullptr)
        return;
    // The text is turned into its number once, before the loop, since the lookup does not depend
    // on the ship.
    const int32_t value = madsGetStateFromString(ShipsText(state));
    EachShip(*group, [value](Ship& ship) {
        // Ships without an animation state are passed over.
        if (MadState* mads = ship.getMadState())
            mads->setState(value);
    });
}

void EntGroup_ManualEngineGlow(const char* name, float strength)
{
    ENTGroup* group = FindShipsGroup("EntGroup_ManualEngineGlow", name);
    // The engine trails are the view's: without a view there is no glow to hold.
    const SagaHooks::Table& hooks = SagaHooks::get();
    // Tested once for the whole group, because the loop below calls the hook without a check of
    // its own.
    if (group == nullptr || hooks.engineGlow == nullptr)
        return;
    // Brings the strength into 0 to 1: 2.5 becomes 1 and -1 becomes 0.
    const float glow = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
    EachShip(*group, [&](Ship& ship) { hooks.engineGlow(ship, true, glow); });
}

void EntGroup_AutoEngineGlow(const char* name)
{
    ENTGroup* group = FindShipsGroup("EntGroup_AutoEngineGlow", name);
    const SagaHooks::Table& hooks = SagaHooks::get();
    if (group == nullptr || hooks.engineGlow == nullptr)
        return;
    // The false flag ends the hold that EntGroup_ManualEngineGlow sets with true; the strength of
    // 0 only fills the argument.
    EachShip(*group, [&](Ship& ship) { hooks.engineGlow(ship, false, 0.0f); });
}

void EntGroup_SetTeamColours(const char* name, vector3 team, vector3 stripe, const char* badge)
{
    ENTGroup* group = FindShipsGroup("EntGroup_SetTeamColours", name);
    if (group == nullptr)
        return;
    // Without the view's registry there is no entry to give (a server without drawing).
    const TeamColourHooks::Table& hooks = TeamColourHooks::get();
    // Without this test the call below would go through a null function pointer.
    if (hooks.add == nullptr)
        return;
    // Registered once and shared: all ships of the group get the same handle rather than an entry
    // each.
    const uint32_t handle = hooks.add(team, stripe, ShipsText(badge));
    EachShip(*group, [handle](Ship& ship) {
        // The handle is stored before the shaders are marked, so that the refresh finds the new
        // colours.
        ship.setOriginalTeamColourHandle(handle);
        ship.markShadersDirty();
    });
}

void EntGroup_SetDisplayedRestrictedHardpoint(const char* name, int value)
{
    if (ENTGroup* group = FindShipsGroup("EntGroup_SetDisplayedRestrictedModuleSlot", name))
        EachShip(*group, [value](Ship& ship) { ship.setNbRestrictedHardpoints(value); });
}

void EntGroup_FillBattleScar_Debug(const char* name, const char* scar, unsigned long count)
{
    // The group is looked up only to see that it exists; the hook receives the name and finds the
    // ships itself.
    if (FindShipsGroup("EntGroup_FillBattleScar", name) == nullptr)
        return;
    // The scars live in the view's render models; without a view there is nothing to fill.
    const SagaHooks::Table& hooks = SagaHooks::get();
    if (hooks.fillBattleScar != nullptr)
        hooks.fillBattleScar(name, scar, count);
}

// The ordinary form is the debug form with a fixed count of 100.
void EntGroup_FillBattleScar(const char* name, const char* scar) { EntGroup_FillBattleScar_Debug(name, scar, 100); }

// ---- Selection (the local interface) ----

void EntGroup_SelectEntGroup(const char* name)
{
    ENTGroup* group = FindShipsGroup("EntGroup_SelectEntGroup", name);
    const SagaHooks::Table& hooks = SagaHooks::get();
    if (group == nullptr || hooks.selectShips == nullptr)
        return;
    // The ships are collected first and handed over in a single call, so the interface receives
    // the group as one selection.
    Selection ships;
    GroupLibrary::ShipsOf(*group, ships);
    hooks.selectShips(ships);
}

void EntGroup_DeSelectAll()
{
    const SagaHooks::Table& hooks = SagaHooks::get();
    // Needs no group, so the hook is the only condition.
    if (hooks.deselectAll != nullptr)
        hooks.deselectAll();
}

int EntGroup_SetShaderValues(lua_State* L)
{
    // Lua's own conversions: a number passes as a string, a numeric string as a number.
    static const struct {
        // True if the argument is read as text, false if it is read as a number; `what` goes into
        // the trace.
        bool text;
        const char* what;
    } kArguments[] = {
        {true, "Entgroup name"},
        {false, "Immediate (16+) vs Network Player (player id)"},
        {false, "Affect ships"},
        {true, "Subsystem mask name"},
        {false, "Base channel"},
        {false, "Channel data"},
    };
    // Lua counts arguments from 1, hence i + 1. A wrong type is only traced and the call goes on,
    // so the code below still has to cope with missing or unsuitable arguments.
    for (int i = 0; i < 6; ++i)
        if ((kArguments[i].text ? lua_isstring(L, i + 1) : lua_isnumber(L, i + 1)) == 0)
            sagaTracef(kShipsChannel, "EntGroup_SetShaderValues : Incorrect type for parameter %d - %s", i + 1,
                       kArguments[i].what);
    const char* name = lua_tostring(L, 1);
    ENTGroup* group = FindShipsGroup("EntGroup_SetShaderValues", name);
    if (group == nullptr)
        return 0;
    const int player = static_cast<int>(lua_tonumber(L, 2));
    const double affect = lua_tonumber(L, 3);
    // A missing mask name becomes an empty text, so that its first character can be read below.
    const char* maskName = lua_isstring(L, 4) ? lua_tostring(L, 4) : "";
    int32_t mask = 0;
    // "*" sets every bit of the mask, an empty name leaves it 0, and any other text is turned into
    // an identifier.
    if (maskName[0] == '*')
        mask = static_cast<int32_t>(0xFFFFFFFFu);
    else if (maskName[0] != '\0')
        mask = static_cast<int32_t>(GFX_identGenStr(maskName, true));
    const int base = static_cast<int>(lua_tonumber(L, 5));
    // Must come before the values are read: the base limits how many fit, and a negative one would
    // let the loop run past the end of `values`.
    if (base < 0 || base >= kShaderChannels)
        return 0;
    float values[kShaderChannels] = {};
    uint32_t count = 0;
    // Values start at argument 6 and end at the first one that is not a number, or when the
    // channels run out. From base 28 at most four are taken, for channels 28 to 31, and further
    // arguments are ignored.
    while (base + static_cast<int>(count) < kShaderChannels && lua_isnumber(L, 6 + static_cast<int>(count)) != 0) {
        values[count] = static_cast<float>(lua_tonumber(L, 6 + static_cast<int>(count)));
        ++count;
    }
    // The channel number also carries the destination: base 5 is sent as 37 for the subsystems
    // when `affect` is below 0.5, and as 5 otherwise.
    const uint16_t channel = static_cast<uint16_t>(affect < 0.5 ? base + kShaderChannels : base);
    sendShaderData(group->getSquadrons(), static_cast<uint32_t>(player), channel, count, mask, values);
    // For Lua this is the number of results, so the script gets nothing back whether or not data
    // was sent.
    return 0;
}

}  // namespace luateamactions

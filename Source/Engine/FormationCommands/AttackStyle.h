// The attack style a formation attack command hosts: the data-driven way a formation flies and
// fires at its targets. A style keeps the formation's current target and aim point, flies the
// formation, makes it fire, and now and then performs a weighted random action drawn from the
// lists of its tuning. Eight styles exist (the classes named in the type table below); which one a
// formation uses is decided per attacking ship type and per attack family of the target, from the
// attack style scripts every ship type loads ("data:scripts\attack\<name>.lua").
//
// Ownership: the formation attack command owns its style and deletes it when the style's run ends
// or the attack ends. A style refers to its formation and command by pointer and to everything
// else by id; its tuning record belongs to the ship type's static data and is only borrowed.
// Every random number a style draws comes from deterministic stream 8. Game thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Formation;
class FormationAttackCommand;
class FormationTargetInfo;
class LuaConfig;
class Ship;
class Squadron;
class AttackStyleStatic;

// One weighted action of a tuning's list.
struct AttackAction {
    enum Type : int32_t {
        NoAction = 0,
        PickNewTarget = 1,
        FlightManeuver = 2,
        InterpolateTarget = 3,
        MoveRoundTarget = 4,
        StrafeReRange = 5,
        StrafeReHeight = 6,
        StrafeReSpin = 7,
    };
    static constexpr int32_t kTypeCount = 8;
    static constexpr uint32_t kEveryStance = 0xFFFFFFu;

    int32_t type = NoAction;
    float minParam = 0.0f;
    float maxParam = 0.0f;
    uint32_t maneuver = 0;
    int32_t weighting = 0;
    float budgetCost = 0.0f;
    float heatCost = 0.0f;
    float heatThresh = -1.0f;
    uint32_t stanceMask = kEveryStance;

    // The mask a "stance" string gives: the stance bits replaced by those it names ("Ag"; "Ev" or
    // "De"; "Pa" or "Ne"), the upper bits kept; an empty string keeps every stance.
    static uint32_t stanceMaskFrom(const char* text);
};

// The tuning of one attack style for one ship type and target family; base of the eight tuning
// records. Owns its actions.
class AttackStyleStatic {
public:
    AttackStyleStatic() = default;
    AttackStyleStatic(const AttackStyleStatic&) = delete;
    AttackStyleStatic& operator=(const AttackStyleStatic&) = delete;
    virtual ~AttackStyleStatic() = default;

    // Reads the record's keys from the current table (missing keys keep their defaults).
    virtual bool loadData(LuaConfig& config);
    // 8: the base is no style of its own.
    virtual int32_t GetType() const { return 8; }

    // An empty record of the type's class; null above 7.
    static AttackStyleStatic* createStatic(int32_t type);
    // Empties the list, then appends every action of the named table that loads, in the table's
    // walking order.
    static void loadActions(const char* tableName, std::vector<AttackAction>& list, LuaConfig& config);
    // One action from the current table; false (traced) without "Type" or "Weighting".
    static bool loadAction(LuaConfig& config, AttackAction& out);
    // Reads a by-stance key: the plain key into all three (aggressive, evasive, neutral), then the
    // "Ag" and "Ev" keys into their own element when present.
    static void readByStance(LuaConfig& config, const char* key, float (&values)[3]);

    int32_t howToBreakFormation = 1;
    std::vector<AttackAction> randomActions;
    std::vector<AttackAction> beingAttackedActions;
    std::vector<AttackAction> firingActions;
    float moveAttackMaxDistanceMultiplier = 1.2f;
    bool strikeGroupFaceFlightDir = false;
    int32_t strikeGroupFacingPolicy = 0;
    float budgetInit = 0.0f;
    float budgetRate = 0.0f;
};

class AttackStyle : public SaveObject {
public:
#include "Source/Engine/FormationCommands/AttackStyle_common.inl"
    // The result of an update: the run is over and the remaining targets are in m_Targets; the
    // style goes on; the attack is over.
    enum Result : int32_t { RunOver = 0, Running = 1, Finished = 2 };
    enum FacingPolicy : int32_t { LeaderFacing = 0, TargetFacing = 1, FlightFacing = 2 };
    // The most candidates one selection considers.
    static constexpr uint32_t kMaxCandidates = 128;

    AttackStyle(const FormationAttackCommand* parent, Formation* formation, const Selection& targets, int32_t family);
    // Empty, for restore.
    explicit AttackStyle(SaveGameData* data);
    ~AttackStyle() override = default;

    // A new style for the formation's lead ship and targets, null without a lead ship or style.
    static AttackStyle* CreateAttackStyle(const FormationAttackCommand* parent, Formation* formation,
                                          const Selection& targets, bool healing);
    // The facing policy of a name (any case); 3 after a fatal report for an unknown one.
    static int32_t getStrikeGroupFacingFromString(const char* name);

    virtual void SetStateToStart() = 0;
    virtual bool doesAttackStyleDictateTargetPoint() const = 0;
    virtual bool getCommandOrientInfo(vector3& direction) const
    {
        (void)direction;
        return false;
    }
    // 0 the run is over, 1 going on, 2 the attack is over. Every style's update ends in the base
    // update (updateBase) unless it ends the attack itself.
    virtual int32_t update(float dt) = 0;
    virtual int32_t GetType() const = 0;
    virtual Ent* getEntToNotAvoid() const;
    virtual bool handleMoveRequest(const vector3& point, bool fromAction)
    {
        (void)point;
        (void)fromAction;
        return false;
    }
    virtual bool canHandleMoveRequests() const { return false; }
    virtual float getMainEngineMult() const { return 1.0f; }
    virtual bool chooseInterpolationTarget() { return false; }
    virtual bool interpolateTarget(float time)
    {
        (void)time;
        return false;
    }

    void setTime(float t) { m_Time = t; }
    // The speed factor the squadron reads.
    float getMultiplier() const { return getMainEngineMult(); }

    // The tuning for the target family (cached after the first update finds one).
    const AttackStyleStatic* getStaticInfo() const;
    // The squadron's stance index (0 aggressive, 1 evasive, 2 neutral); `none` without squadron.
    int32_t stanceOr(int32_t none) const;
    // A strike-group member whose attack-style movement is disabled only fires.
    bool movementDisabled() const;

    // Selects and performs an action when none is in progress; true when one goes on.
    bool PerformActions(uint32_t stanceMask);
    AttackAction* SelectAction(uint32_t stanceMask);
    bool PerformAction(AttackAction* action);
    // The formation fires at the current target (heals for a healing attack).
    void fireAtCurrentTarget();

    void postRestore(SaveGameData*) override {}

    FormationAttackCommand* m_pParent = nullptr;
    Formation* m_pAttackers = nullptr;
    Selection m_Targets;
    WeaponTargetInfo m_CurrentTarget;
    float m_rangeToCurrentTarget = 0.0f;
    float m_Time = 0.0f;
    float m_nLastRecordedHealth = 0.0f;
    int32_t m_currentActionType = 0;
    int32_t m_targetAttackFamily = 0;
    bool m_healingAttack = false;
    float m_actionBudget = 0.0f;
    float m_cooldown = 0.0f;

protected:
    // The common end of every update: budget, heat, the retaliation scan, the action timer, the
    // validity checks (0) and the action in progress (1).
    int32_t updateBase(float dt);
    void processActions();
    // A debounced request for `state`: each consecutive request of the same state adds 0.1 to
    // `time` (a new one starts it at 0.1); true, with `time` back at -0.1, once it reaches the
    // state's delay (at once without delays).
    static bool requestState(int32_t state, int32_t& desired, float& time, const float* delays, int32_t delayCount);
    // Move orders reach the style: it takes them, has tuning, a target and a lead ship, and the
    // target lies within the weapon range × moveAttackMaxDistanceMultiplier.
    bool withinMoveReach(bool accepting) const;
    // A style's save: its chunk, then the base chunk.
    bool saveWith(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows);
    bool restoreWith(SaveGameData* data, const char* chunk, std::span<const SaveData> rows);

    mutable const AttackStyleStatic* m_static = nullptr;
    bool m_budgetStarted = false;

private:
    friend struct AttackStyleSaveRows;
};

#include "Source/Engine/FormationCommands/AttackStyleMath.h"

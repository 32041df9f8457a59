// The legacy edition's attack styles as its formation attack command hosts them: five action kinds
// in three weighted lists, no stances, budgets or heat, and no healing attacks. What a style does
// and keeps that both editions share is declared in AttackStyle_common.inl; the style scripts are
// read by AttackStyleStatic.cpp. A style borrows its record from the ship type's static data, is
// owned by its formation attack command and draws only from stream 8. Game thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Mathlib/quat.h"
#include "Source/Mathlib/vector3.h"

class Ent;
class Formation;
class FormationAttackCommand;
class LuaConfig;
class Ship;
class Squadron;

// One weighted action of a tuning's list.
struct AttackAction {
    enum Type : int32_t {
        NoAction = 0,
        PickNewTarget = 1,
        FlightManeuver = 2,
        InterpolateTarget = 3,
        MoveRoundTarget = 4,
    };
    static constexpr int32_t kTypeCount = 5;
    // This edition's actions belong to no stance: every mask takes them.
    static constexpr uint32_t kEveryStance = 0xFFFFFFu;

    int32_t type = NoAction;
    float minParam = 0.0f;
    float maxParam = 0.0f;
    uint32_t maneuver = 0;
    // Never below 0: a negative weighting reads as 0.
    int32_t weighting = 0;
};

// The tuning of one attack style for one ship type and target family; base of the style records.
// Owns its actions.
class AttackStyleStatic {
public:
    AttackStyleStatic() = default;
    AttackStyleStatic(const AttackStyleStatic&) = delete;
    AttackStyleStatic& operator=(const AttackStyleStatic&) = delete;
    virtual ~AttackStyleStatic() = default;

    // Reads the base keys from the current table (missing keys keep their defaults); true.
    virtual bool loadData(LuaConfig& config);
    // The style the record is for; 8 for the base.
    virtual int32_t GetType() const { return 8; }

    // An empty record of the type's class; null outside 0 to 7.
    static AttackStyleStatic* createStatic(int32_t type);
    // Empties the list, then appends every action of the named table that loads, in the table's
    // walking order. `script` names the file in the traces.
    static void loadActions(const char* tableName, std::vector<AttackAction>& list, LuaConfig& config,
                            const char* script);
    // One action from the current table; false (traced) without a known "Type" or a "Weighting".
    static bool loadAction(LuaConfig& config, AttackAction& out, const char* script = "");

    int32_t howToBreakFormation = 1;
    std::vector<AttackAction> randomActions;
    std::vector<AttackAction> beingAttackedActions;
    std::vector<AttackAction> firingActions;
    float moveAttackMaxDistanceMultiplier = 1.2f;
    // The script the record came from, for the traces of its reading.
    std::string script;
};

class AttackStyle : public SaveObject {
public:
#include "Source/Engine/FormationCommands/AttackStyle_common.inl"
    // What an update tells the command: the style's run is over (the command keeps what is left of
    // the targets and makes a fresh style), it goes on, or the attack is finished.
    enum Result : int32_t { RunOver = 0, Continue = 1, Finished = 2 };

    AttackStyle(const FormationAttackCommand* command, Formation* formation, const Selection& targets,
                int32_t family = -1);
    // Empty, for restore.
    explicit AttackStyle(SaveGameData* data);
    ~AttackStyle() override;
    // Takes an object that leaves the simulation off the targets.
    void forgetTarget(const Ent* gone);

    // The style for the formation's lead ship and its best target, or none (no lead ship, no
    // targets, or a target type without a style).
    static AttackStyle* CreateAttackStyle(const FormationAttackCommand* command, Formation* formation,
                                          const Selection& targets);
    // The style of the type for the command, formation and targets; none outside 0 to 7.
    static AttackStyle* createOfType(int32_t type, const FormationAttackCommand* command, Formation* formation,
                                     const Selection& targets, int32_t family);

    // Every style's state back to its start (a fresh target).
    virtual void SetStateToStart() {}
    virtual bool doesAttackStyleDictateTargetPoint() const { return true; }
    // The base update that every style's update ends in: the retaliation scan, the action timer,
    // the validity checks (0) and the action in progress (1).
    virtual int32_t update(float dt);
    virtual int32_t GetType() const { return NoStyle; }
    // The object the formation's avoidance leaves out: the current target (its carrier for a
    // hard point).
    virtual Ent* getEntToNotAvoid() const;
    virtual bool handleMoveRequest(const vector3& point)
    {
        (void)point;
        return false;
    }
    virtual bool canHandleMoveRequests() const { return false; }
    virtual bool chooseInterpolationTarget() { return false; }
    virtual bool interpolateTarget(float time)
    {
        (void)time;
        return false;
    }

    // The lead ship's record for the target family when it is this style's; none without ships.
    const AttackStyleStatic* getStaticInfo() const;
    // This edition has no stances and no strike-group members held still: every action is every
    // stance's and a style always flies its formation.
    bool movementDisabled() const { return false; }
    // Draws and performs an action when none is in progress; true when one goes on.
    bool PerformActions(uint32_t stanceMask = AttackAction::kEveryStance);
    // The action drawn by weight from the list the formation's situation picks; none for an
    // empty list or without tuning.
    const AttackAction* SelectAction();
    bool PerformAction(const AttackAction* action);
    // The formation fires at the current target.
    void fireAtCurrentTarget();
    // The ship's shots have been blocked more often in a row than the flight tuning allows.
    static bool blockedLineOfFire(const Ship* ship);

    void postRestore(PostRestoreArg) override {}

    Selection m_Targets;
    Formation* m_pAttackers = nullptr;
    FormationAttackCommand* m_pParent = nullptr;
    WeaponTargetInfo m_CurrentTarget;
    float m_nLastRecordedHealth = 0.0f;
    float m_Time = 0.0f;
    int32_t m_currentActionType = 0;
    float m_rangeToCurrentTarget = 0.0f;
    int32_t m_targetAttackFamily = 0;
    // Set by a fatal report of an unknown state or action: the next base update ends the run.
    bool m_failed = false;

protected:
    // The base update, by the name the styles of both editions call it.
    int32_t updateBase(float dt) { return AttackStyle::update(dt); }
    void processActions();
    // A debounced request for `state`: each consecutive request of the same state adds 0.1 to
    // `time` (a new one starts it at 0.1); true, with `time` back at -0.1, once it reaches the
    // state's delay (at once without delays).
    static bool requestState(int32_t state, int32_t& desired, float& time, const float* delays, int32_t delayCount);
    // A style's save: its chunk, then the base chunk.
    bool saveWith(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows);
    bool restoreWith(SaveGameData* data, const char* chunk, std::span<const SaveData> rows);

private:
    friend struct AttackStyleSaveRows;
};

#include "Source/Engine/FormationCommands/AttackStyleMath.h"

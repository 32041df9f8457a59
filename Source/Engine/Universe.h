// The one simulated world of a running game.
//
// Ownership: the universe owns every simulation object through its per-kind lists, the players,
// the squadrons and strike groups (by id), the focus points, the event pointer manager, the
// subtitle counters and the two broad-phase spans. Everything else refers to objects through EntID
// handles. It lives from the "Universe" entry of the game start-up list to that entry's shut-down
// and is reached through the global `universe`. Game thread only; no locks.
//
// Deaths are deferred: an object that dies is queued by handle, becomes a zombie at the end of the
// tick (out of the simulation, its handles yield null) and is deleted at the start of the next.
// Every list walks in insertion order and every map in ascending id: the simulation's
// determinism rests on these orders.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SelectionManager.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/WaypointManager.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"

namespace Collision {
class Sphere;
namespace Internal {
class Span;
}
}  // namespace Collision
class Ent;
class EventPointerManager;
struct FocusPoint;
class Player;
class Squadron;
class StrikeGroup;
class SubtitleCounter;
class Timer;
class WeaponFireEvent;

extern const float UniverseUpdateRate;
extern const float UniverseUpdatePeriod;
extern const float UniverseDOTMultiplier;
extern const float K_MinSlowDown;

// A request to reload the strike-group formations (the build-manager key command sets it).
extern bool gHELP_Flushformations;
// The option "flushSGs", read once (-1: not read yet).
extern int32_t gHELP_CanFlushformations;

// The player's client data: saved with full saves only.
class UniverseClientData : public Saveable {
public:
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "UClientData"; }
    bool isDeterministic() const override { return false; }

    WaypointManager waypointManager;
};

// A contact found by a broad-phase pass.
struct CollisionPair {
    Ent* first;
    Ent* second;
    vector3 point;
};

class Universe : public Saveable {
public:
    friend void universeAllocateAndAddPlayers();
    Universe();
    ~Universe() override;
    Universe(const Universe&) = delete;
    Universe& operator=(const Universe&) = delete;

    // The "Universe" entry of the game start-up list.
    static bool Startup();
    static bool Shutdown();
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);
    // The "PostUniverse" entry's restore.
    static bool PostPostRestore(SaveGameData* data);

    // Players.
    void addPlayer(Player* player);
    Player* getPlayer(int32_t index);
    const Player* getPlayer(int32_t index) const;
    Player* getCurrentPlayer();
    uint32_t getPlayerCount() const { return static_cast<uint32_t>(m_players.size()); }
    void AllocateEventPointerManager();
    EventPointerManager* getEventPointerManager() const { return m_eventPointerManager; }

    // Objects.
    void addAwakeEnt(Ent* ent);
    void addSleepingEnt(Ent* ent);
    void rouseEnt(Ent* ent);
    void anesthetizeEnt(Ent* ent);
    void addToNewbornList(Ent* ent);
    void spliceNewbornList();
    void spliceNewbornsForLevelStart() { spliceNewbornList(); }
    // Queues the object's death: it becomes a zombie at the end of the tick.
    void addToZombieList(Ent* ent);
    Selection& getAwakeEnts() { return m_awakeEntList; }
    Selection& getAwakeEntsOfType(EntType type) { return m_awakeTypeLists[toIndex(type)]; }
    Selection& getSleepingEnts() { return m_sleepingEntList; }
    Selection& getSleepingEntsOfType(EntType type) { return m_sleepingTypeLists[toIndex(type)]; }
    Selection& getNewbornList() { return m_newbornList; }
    Selection& getNewbornListNonDeterm() { return m_newbornListNonDeterm; }
    const std::vector<Ent*>& getNewSleepers() const { return m_newSleepers; }
    Selection& getZombieList() { return m_zombieList; }
    const std::vector<EntID>& getDyingIDs() const { return m_dyingIDs; }
    float getTotalTime() const { return m_totalTime; }
    float getTimeDelta() const { return m_timeDelta; }
    void registerObserverOfEntsOfType(EntType type, Selection::Observer* observer);
    void removeObserverOfEntsOfType(EntType type, Selection::Observer* observer);
    uint32_t getUniqueToken(bool advance);
    WeaponFireEvent* FindWeaponFireEvent(const EntID& shooter, const EntID& target, const char* weaponName);
    // The newest watch goes in front, so a saved game lists the watches newest first.
    void addWeaponFireEvent(WeaponFireEvent* event) { m_weaponFireEvents.push_front(event); }
    // Takes the watch out of the list and deletes it; a watch not in the list is left alone.
    void removeWeaponFireEvent(WeaponFireEvent* event);
    const std::list<WeaponFireEvent*>& getWeaponFireEvents() const { return m_weaponFireEvents; }

    // Squadrons and strike groups (owned, by id).
    void addSquadron(Squadron* squadron);
    void removeSquadron(Squadron* squadron);
    Squadron* findSquadron(uint32_t id) const;
    void addStrikeGroup(StrikeGroup* group);
    const std::map<uint32_t, Squadron*>& getSquadronIDMap() const { return m_squadronIDMap; }
    const std::map<uint32_t, StrikeGroup*>& getStrikeGroups() const { return m_strikeGroups; }

    // Speed, pause and slow-down.
    void setSpeedMultiple(float multiple);
    float multiplySpeed(float factor);
    // How many simulation steps the game-session task runs in this call.
    int32_t getSpeedRepetitions();
    void SetSlowDownSpeed(float target, float seconds);
    void UpdateUniversePause();
    void pauseUniverse(bool pause);
    void nisPauseUniverse(bool pause) { m_isNISPaused = pause; }
    bool isPaused() const { return m_isPaused; }
    bool isNISPaused() const { return m_isNISPaused; }
    bool isSkipping() const { return m_isSkipping; }
    void setSkipping(bool skipping) { m_isSkipping = skipping; }
    bool canSkip() const { return m_canSkip; }
    void setCanSkip(bool canSkip) { m_canSkip = canSkip; }
    float getSpeedMultiple() const { return m_speedMultiple; }
    bool isSpeedTurboEnabled() const { return m_speedTurboEnable; }
    float getSpeedCounter() const { return m_speedCounter; }
    float getSlowDownRatio() const { return m_pauseWithSpeedRatio; }
    float getSlowDownStep() const { return m_pauseWithSpeedTimerStep; }
    float getSlowDownIncrement() const { return m_pauseWithSpeedIncrement; }
    uint32_t getSlowDownStepsLeft() const { return m_pauseWithSpeedCounter; }
    void setAvoidanceEnabled(bool enabled) { m_avoidanceEnabled = enabled; }

    // The tick.
    void simulate();
    // The simulation lock test's step at the start (0) and end (1) of a tick.
    int32_t doSimLockState(int32_t phase);
    uint32_t m_frameCount = 0;

    // Other.
    void LoadCorrectUnitCaps();
    void SoundSetSubtitlePath(const char* path);
    void SoundSetMuteActor(const char* name);
    void SoundIntelEvent(bool active);
    void SoundSpeechEnable(bool enable);
    void SoundSetDefaultMusic(const char* name);
    void SoundSetBattleMusic(const char* name);
    void SoundMusicPlayType(const char* name, int32_t type);
    // The music a script last asked for: its name ("" when none) and type.
    const std::string& SoundCurrentMusicTrack() const { return m_soundPlayingMusic; }
    int32_t SoundCurrentMusicType() const { return m_soundPlayingType; }
    void SoundSFXPlay3D(const char* name, const vector3& position);
    void AddSubtitleCounter(SubtitleCounter* counter);
    void EraseSubtitleCounters();
    int32_t TotalUnharvestedRUs() const { return m_totalUnharvestedRUs.Whole(); }
    void AdjustTotalUnharvestedRUs(QV2_Fixed<10> delta) { m_totalUnharvestedRUs += delta; }
    void AddMissingSaveObjects();
    void switchCurrentPlayer();
    void preRemoveEmptyPlayers();
    void addFocusPoint(FocusPoint* point) { m_focusPoints.insert(m_focusPoints.end(), point); }
    const std::smallvector<FocusPoint*, 4>& getFocusPoints() const { return m_focusPoints; }
    HyperspaceManager& getHyperspaceManager() { return m_HyperspaceManager; }
    PathList& getPathList() { return m_aiPaths; }
    ENTGroupManager& getENTGroupManager() { return m_ENTGroupManager; }
    SelectionManager& getSelectionManager() { return m_selectionManager; }
    Collision::Internal::Span* getCollisionSpan() const { return m_collisionSpan; }
    Collision::Internal::Span* getAvoidanceSpan() const { return m_avoidanceSpan; }
    UnitCaps& getUnitCaps() { return m_unitCaps; }
    const vector3& getWorldBoundsInner() const { return m_worldBoundsInner; }
    const vector3& getWorldBoundsOuter() const { return m_worldBoundsOuter; }
    const vector3& getWorldBoundsOrigin() const { return m_worldBoundsOrigin; }

    // Spatial queries (UniverseQueries.cpp). Filter bits: 0x1 own, 0x2 allied (own included),
    // 0x4 enemy. List bits, filtered in this order: 0x1 awake ships, 0x2 sleeping ships, 0x4 awake
    // subsystems, 0x8 awake asteroids, 0x10 awake salvage, 0x20 awake dust clouds, 0x40 awake
    // missiles. True when `out` is not empty afterwards.
    enum : uint32_t { QF_Own = 0x1, QF_Allied = 0x2, QF_Enemy = 0x4 };
    bool requestEntsWithinRadius(Selection& out, uint32_t filter, uint32_t lists, const vector3& centre, float radius,
                                 int32_t playerIndex, bool visibleOnly);
    // Appends (no duplicate check) each object of `in` strictly within the radius that passes the
    // filter.
    static void filterEntsWithinRadius(const Selection& in, Selection& out, uint32_t filter, const vector3& centre,
                                       float radiusSquared, int32_t playerIndex, bool visibleOnly);
    // The objects of the collision span whose category matches `mask` and whose oriented box meets
    // the sphere, in the span's order; true when it appended anything.
    bool Query(const Collision::Sphere& sphere, uint32_t mask, std::vector<Ent*>& out) const;
    // A centre near the sphere's where a sphere of its radius overlaps nothing; false (out = the
    // last candidate, traced) when none was found within kFindEmptySpaceTries steps.
    static constexpr int32_t kFindEmptySpaceTries = 64;
    bool FindEmptySpace(const Collision::Sphere& sphere, vector3& out) const;
    // Hides (and ghosts) or shows every awake object the predicate picks.
    void hideByFilter(bool (*predicate)(Ent*, bool), bool hide);

    // World bounds: an elliptic cylinder around the origin (x and z an ellipse, y a slab).
    void setWorldBoundsInner(const vector3& origin, const vector3& inner);
    void setWorldBoundsOuter(const vector3& origin, const vector3& outer);
    bool clipToWorldBoundsInner(vector3& p) const;
    bool clipToWorldBoundsOuter(vector3& p) const;
    // Clips the target of a movement from `from` to `to` against the inner volume along the line
    // of the movement; true when `to` changed.
    bool clipToWorldBounds(const vector3& from, vector3& to) const;
    bool isOutsideWorldBoundsOuter(const vector3& p) const;
    // p relative to the volume's centre; true when it was moved onto the volume.
    static bool clipToCylindricalVolume(const vector3& half, vector3& p);
    WaypointManager& getWaypointManager() { return m_clientData.waypointManager; }
    // The contacts of the last collision and avoidance passes.
    static const std::vector<CollisionPair>& lastCollisionContacts();
    static const std::vector<CollisionPair>& lastAvoidanceContacts();

    // Saveable.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Universe"; }
    bool isDeterministic() const override { return true; }
    void postPostRestore();

    static constexpr uint32_t kSaveRows = 51;
    static const struct SaveData* saveTable();

private:
    friend struct UniverseSaveAccess;

    void defaultSettings();
    void freeLists();
    void updateMultipliersAndAbilities(float dt);
    void updateResources(float dt);
    void updateNebula(float dt);
    void updateDustClouds(float dt);
    void updateMissiles(float dt);
    void updateMisses();
    void updateWeapons(float dt);
    void updateWeaponFire(float dt);
    void updateWeaponFireCollisions();
    void UpdateStrikeGroups(float dt);
    void UpdateSquadrons(float dt);
    void updateEntCollisions();
    void updateAvoidanceCollisions();
    void makeZombies();
    void reloadStrikeGroupFormations();
    // The clamp rule of every change of the slow-down ratio.
    void setSlowDownRatio(float ratio);
    // One step of the slow-down ramp; the last step lands exactly on the ramp's target.
    void stepSlowDownRamp();
    void restartRampTimer();
    // Tells the sound manager again the sound state saved with the game (UniverseSound.cpp).
    void resendSoundState();

    UniverseClientData m_clientData;
    std::vector<Player*> m_players;
    Player* m_neutralPlayer = nullptr;
    Selection m_awakeTypeLists[NUMBER_EntTypes];
    Selection m_awakeEntList;
    Selection m_sleepingTypeLists[NUMBER_EntTypes];
    Selection m_sleepingEntList;
    Selection m_newbornList;
    Selection m_newbornListNonDeterm;
    Selection m_zombieList;
    std::vector<EntID> m_dyingIDs;
    std::vector<Ent*> m_newSleepers;
    std::map<uint32_t, StrikeGroup*> m_strikeGroups;
    int32_t m_curStrikeGroupID = 0;
    std::smallvector<FocusPoint*, 4> m_focusPoints;
    std::list<WeaponFireEvent*> m_weaponFireEvents;
    float m_timeDelta;
    float m_totalTime = 0.0f;
    uint32_t m_uniqueToken = 1;
    ENTGroupManager m_ENTGroupManager;
    SelectionManager m_selectionManager;
    HyperspaceManager m_HyperspaceManager;
    EventPointerManager* m_eventPointerManager = nullptr;
    bool m_isPaused = false;
    bool m_isNISPaused = false;
    bool m_isSkipping = false;
    bool m_canSkip = false;
    UnitCaps m_unitCaps;
    PathList m_aiPaths;
    std::map<uint32_t, Squadron*> m_squadronIDMap;
    int32_t m_curSquadronID = 0;
    float m_speedMultiple = 1.0f;
    bool m_speedTurboEnable = true;
    float m_speedCounter = 0.0f;
    float m_pauseWithSpeedTimerStep = 0.0f;
    float m_pauseWithSpeedIncrement = 1.0f;
    Timer* m_pauseWithSpeedTimer = nullptr;
    uint32_t m_pauseWithSpeedCounter = 0;
    float m_pauseWithSpeedRatio = 1.0f;
    vector3 m_worldBoundsOrigin;
    vector3 m_worldBoundsInner;
    vector3 m_worldBoundsOuter;
    bool m_avoidanceEnabled = true;
    Collision::Internal::Span* m_avoidanceSpan = nullptr;
    Collision::Internal::Span* m_collisionSpan = nullptr;
    // Each broad phase sweeps the axis its own history favours, and the axis decides the order of
    // the pairs (and so of the contacts and obstacles the simulation takes). A saved game keeps
    // the collision phase's counts as the tick left them and the avoidance phase's as they were
    // before its last sweep, which a restored game sweeps again (`postPostRestore`) on the same
    // axis, and as that sweep left them: objects that died in the saved tick were swept then but
    // are not saved, so the sweep again counts fewer checks.
    struct SweepCounts {
        int32_t collision[2] = {0, 0};
        int32_t avoidanceBefore[2] = {0, 0};
        int32_t avoidanceAfter[2] = {0, 0};
    } m_sweepCounts;
    std::string m_soundSubtitlepath;
    std::string m_soundDefaultMusic;
    std::string m_soundBattleMusic;
    std::string m_soundPlayingMusic;
    std::string m_soundActorName;
    int32_t m_soundPlayingType = 0;
    bool m_soundIntelEvent = false;
    bool m_soundSpeechEnable = true;
    std::vector<SubtitleCounter*> m_subtitleCounters;
    QV2_Fixed<10> m_totalUnharvestedRUs;
    // The running ramp's value before clamping, and its target: runtime only (a restored ramp
    // takes them from the saved ratio, increment and steps left).
    float m_pauseWithSpeedValue = 1.0f;
    float m_pauseWithSpeedTarget = 1.0f;
};

// The current universe, or null.
extern Universe* universe;

void universeAllocateUniverse();
void universeAllocateAndAddPlayers();

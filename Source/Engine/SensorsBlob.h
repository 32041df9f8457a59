// Sensors blobs: in the sensors view nearby objects are grouped into blobs, each drawn as a
// coloured sphere with a foot line to the world plane, an equator where it cuts the plane, a label
// with the name of its most important ship or its resource units, and a selectable screen target.
// Blobs in which ships fight send battle and damage pings as a sweep runs outward from the world
// origin past them.
//
// The interface owns one SensorsBlobArray and rebuilds it every frame (Clear, AddObjects per kind
// of object, sort, renderPrepare, addMetaSelTargs, renderBackground, render). Blobs come from a
// pool of 1000-blob blocks rather than the general heap. Display state only: the marker left in
// attack commands by the battle pings is written here and read by nothing of the simulation.
//
// Game thread only. The scratch lists, the pool, the sweep distances and the sub-blob properties
// are file-scope, so AddObjects is not re-entrant except through the battle list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/ATITemplateBlob.h"
#include "Source/Engine/Graphics/ArcArray.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Ent;
class LuaConfig;
class Player;
class Ship;
class SensorsBlob;

class SensorsBlobArray {
public:
    using CreationParams = SensorsBlobCreationParams;

    SensorsBlobArray() = default;
    ~SensorsBlobArray();
    SensorsBlobArray(const SensorsBlobArray&) = delete;
    SensorsBlobArray& operator=(const SensorsBlobArray&) = delete;

    // Deletes every blob (its memory back to the pool) and resets the farthest extent.
    void Clear();
    // Groups the objects of the lists (radius from `radius`; 0 or less: no blob) and appends the
    // blobs that survive grouping and lie in some sub-view's frustum.
    void AddObjects(const Player* player, float (*radius)(Ent*), int count, const Selection** lists,
                    const CreationParams* params);
    // Nearest to the camera first (compatible sort).
    void sort();
    // The battle sweep, the near and far distances, and per on-screen blob: the mouse-over blob,
    // the template, the pick radius and the battle pings.
    void renderPrepare(float dt, float unused);
    // Each on-screen blob with a template of positive priority becomes a group target.
    void addMetaSelTargs();
    void renderBackground(float alpha);
    void render(float alpha);
    void render(ATITemplate* look, unsigned flags);
    // The battle grouping's radius: the sub-blob radius for a ship that fights (its taking-damage
    // state cleared), else 0.
    static float battleSubBlob(Ent* ent);
    void addBattlePings(const SensorsBlob* blob);

    const std::vector<SensorsBlob*>& blobs() const { return m_blobs; }
    size_t size() const { return m_blobs.size(); }
    SensorsBlob* getMouseOver() const { return m_mouseOver; }
    float getNearDistance() const { return m_nearDistance; }
    float getFarDistance() const { return m_farDistance; }
    float getDistanceRange() const { return m_distanceRange; }

    // The equator circles of this frame's render (where the blobs cut the world plane), cut where
    // they overlap; drawn by render as one line batch into every active sub-view.
    const ArcArray& equators() const { return m_equators; }
    // How many line segments the last render's equators drew (0 without a device).
    int equatorLineCount() const { return m_equatorLines; }

    // The creation parameters of the battle grouping while its pings are made.
    static CreationParams s_subBlobProperties;

private:
    void computeTarget(SensorsBlob* blob) const;
    // Cuts the overlapping equators and, with a device, draws them through "ovr_sensorarcs".
    void drawEquators();

    std::vector<SensorsBlob*> m_blobs;
    SensorsBlob* m_mouseOver = nullptr;
    float m_nearDistance = 0.0f;
    // While grouping: the farthest extent (greatest origin distance + radius).
    float m_farDistance = 0.0f;
    float m_distanceRange = 0.0f;
    ArcArray m_equators;
    int m_equatorLines = 0;
};

class SensorsBlob {
public:
    // State flags.
    static constexpr uint8_t kAttacking = 0x80;
    static constexpr uint8_t kUnderFire = 0x40;
    // More flags.
    static constexpr uint8_t kSharedVision = 0x1;
    static constexpr uint8_t kResourcesSeen = 0x2;

    SensorsBlob(Ent* object, float radius, const vector3& origin);
    ~SensorsBlob() = default;
    SensorsBlob(const SensorsBlob&) = delete;
    SensorsBlob& operator=(const SensorsBlob&) = delete;
    // From the pool; null (nothing constructed) when the pool cannot get a block.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* slot);

    // Appends the other blob's objects, without duplicates.
    void combine(const SensorsBlob* other);
    // Counts, flags, the name ship and the highest visibility for the player.
    void itemize(const Player* player);
    static bool sortCB(const SensorsBlob* a, const SensorsBlob* b) { return b->distance > a->distance; }

    vector3 position;
    float radius;
    vector3 extentsCentre;
    float pickRadius = 0.0f;
    float distance;
    float originDistance = 0.0f;
    SelTarg target;
    Selection objects{1u << SF_Unwatched};
    uint8_t stateFlags = 0;
    uint8_t moreFlags = 0;
    int32_t shipCount = 0;
    int32_t resourceUnits = 0;
    int32_t resourceCount = 0;
    int32_t ownShipCount = 0;
    int32_t alliedShipCount = 0;
    int32_t otherShipCount = 0;
    Ship* nameShip = nullptr;
    int32_t highestVisibility = 0;
    ATITemplateBlob* look = nullptr;
    SensorsBlobArray subBlobs;
};

// The blob settings of "data:UI\SensorsManager\Blobs.lua", kept from the "Blobs" entry's start-up
// to its shut-down.
struct SensorsBlobSettings {
    enum Kind { Friendlies, Allies, Enemies, Resources, Objective, UnknownEnemy, Battle, KindCount };
    ATITemplateBlob* looks[KindCount] = {};
    // The ship blobs' and the resource blobs' creation parameters (absent without their template).
    SensorsBlobArray::CreationParams shipParams;
    SensorsBlobArray::CreationParams resourceParams;
    bool hasShipParams = false;
    bool hasResourceParams = false;
    float nearestBlob = 2.0f;
    float farthestBlob = 0.1f;
    float battlePingSweepTime = 2.0f;
    // The ping templates "battle" and "damage" (the network's, opaque here).
    const void* battlePing = nullptr;
    const void* damagePing = nullptr;
};
SensorsBlobSettings& sensorsBlobSettings();
// The battle sweep's previous and current distances (seconds into its cycle).
void sensorsBattleSweep(float& previous, float& current);

// The sensors view's file readers: a number key, and a colour key (an array of four numbers); a
// key that is missing or of another kind leaves `out` as it is (SensorsManager.cpp).
void smReadFloat(LuaConfig& config, const char* key, float& out);
void smReadColour(LuaConfig& config, const char* key, vector4& out);

// The label of a blob's resource units ("%d RUs", at most 100 characters).
std::wstring sensorsRULabel(int32_t units);

// The "Blobs" entry of the game start-up list: false when the file cannot be loaded.
bool sensorsBlobsStartup();
bool sensorsBlobsShutdown();

// The blob radius of a nebula or dust cloud: -1 (no blob) while it cannot be touched, its local
// not-selectable flag set (a nebula spawned without resources, a type of selection priority 0, a
// group a script made unselectable); else its type's blob radius.
float sensorsCloudBlobRadius(Ent* ent);

// The interface's blobs of a frame: the awake ships of every player, then the asteroids, nebulae,
// dust clouds and salvage, each with its radius, then sorted.
void sensorsAddUniverseBlobs(SensorsBlobArray& blobs, const Player* player);

// Nebulae and their groups. A nebula is a harvestable resource drawn as a large billboard: ships
// inside are hidden from enemy sensors, may take radiation damage, and take the modifiers its type
// defines. Nebulae named alike form a group that applies the damage and the modifiers to the
// squadrons inside during the last second, can fade the whole group out and delete it, and answers
// the scripts' inside and outside questions. Levels chain nebulae with tendril effects.
//
// Damage, modifiers and the fade's clock are simulation state; the fade's drawn level, the
// tendrils and the effects are display only. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/BillboardRender.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/NebulaGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Modifiers/ModifierTargetCache.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector4.h"

class MeshRenderProxy;
class NebulaGroup;
class NebulaStatic;

// One tendril definition of the definitions file.
struct TendrilDefinition {
    std::string effect;
    std::string link;
    // The nebula type it is for: a filter of at most one character matches every nebula.
    std::string filter;
    uint32_t uses = 0;
    float minDist = 0.0f;
    float maxDist = 1.0f;
    float minScale = 1.0f;
    float maxScale = 1.0f;
};

// The definitions file's lines, read as the game reads them ("@" filter, "+" definition, "&" link,
// "-" key = value; each line cut at 1020 characters).
std::vector<TendrilDefinition> parseTendrilDefinitions(const std::string& text);
// The definition for a tendril of length d among those whose filter matches `nebulaName` and its
// scale: the least used whose range holds d (its use count grows), else the nearest that starts
// beyond d at its smallest scale, else the one reaching furthest below d at its largest; null when
// there is none.
TendrilDefinition* chooseTendrilDefinition(std::vector<TendrilDefinition>& definitions, const std::string& nebulaName,
                                           float d, float& scale);

class Nebula : public Resource {
public:
    static constexpr const char* kTendrilFile = "DATA:ART/FX/TENDRIL/TENDRILS.DEF";

    // Joins the named group (none for a null name), unselectable, known to every player.
    Nebula(const char* groupName, const char* typeName, bool canBeToppedUp);
    explicit Nebula(const char* typeName) : Nebula(nullptr, typeName, false) {}
    explicit Nebula(SaveGameData* data);
    ~Nebula() override;

    // "Nebula": its members (the visual ones in full saves only), the resource, then "TEND" and
    // the next nebula of its tendril when it has one.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Nebula"; }

    bool isLatchingResource() const override { return true; }
    bool isHaulingResource() const override { return false; }
    bool latchShip(Ship* ship) override;
    // The tendril (display), the fade given to its effect, then the resource.
    bool update(float dt) override;



    void setTendrilNext(Nebula* next);
    Nebula* getTendrilNext() const { return m_tendrilNext; }
    Nebula* getTendrilPrevious() const { return m_tendrilPrevious; }
    float getTendrilLength() const { return m_tendrilLength; }

    void setRadius(float radius);
    Collision::Sphere GetAOESphere() const override { return m_areaSphere; }
    void UpdateBoundingVolumes() override;
    void UpdateCollisionProxies() override;
    void postCreateSetup();
    // Display: the mesh-in-view test; mesh in view and no own effect: customRender; dot range: a
    // dot in the miscellaneous dot colour at the type's dot size. What the cloud pass calls.
    int32_t render(MeshRenderProxy& proxy);
    // Display: the billboard within the dust clouds' distance limit, in the colour × the group's
    // fade (alpha × the distance fade too), no glow.
    void customRender(MeshRenderProxy& proxy);

    // Makes and files a nebula; a positive percentage makes it selectable and holds that share of
    // its type's value. Null without its type.
    static Nebula* Spawn(const char* groupName, const char* typeName, const vector3& position, const vector4& colour,
                         float rollDegrees, float radius, int32_t resourcePercentage, bool canBeToppedUp);
    // The class-wide tendril definitions (read once, when the first tendril is made).
    static std::vector<TendrilDefinition>& tendrilDefinitions();
    static bool tendrilDefinitionsLoaded() { return s_tendrilsLoaded; }
    static uint32_t living() { return s_living; }

private:
    void createTendril();
    void endTendrilEffects();
    static bool SaveTendril(void* member, SaveGameData* data, SaveType type);
    static bool LoadTendril(void* member, SaveGameData* data);

#include "Source/Engine/Ent/Nebula/Nebula_members.inl"
    // Not saved.
    float m_lastFade = -1.0f;
    float m_tendrilLength = -2.0f;
    Nebula* m_tendrilPrevious = nullptr;
    Nebula* m_tendrilNext = nullptr;
    Collision::Sphere m_areaSphere;
    uint32_t m_effect = 0;
    uint32_t m_tendrilEffects[2] = {0, 0};

    static std::vector<TendrilDefinition> s_tendrils;
    static bool s_tendrilsLoaded;
    static uint32_t s_living;
};

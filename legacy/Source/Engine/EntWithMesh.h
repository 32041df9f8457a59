// The legacy mesh object: an object with an owner player and a mesh (ships, subsystems, missiles,
// resources). It keeps the 53 slots of the legacy Ent and adds eight, in this order:
// updateTimeOfDeath, getMainEngineUsage, setPlayerOwner, animationFinished, render (camera and
// proxy), customRender, spawnDebris, spawnSkeleton.
//
// A killed object whose type has a die time stays in the world with its time of death set (unless
// it sleeps) and is handed to the universe when the time has run out. The owner player is not
// owned. The joint hierarchy, the animation state, the latch manager, the navigation lights, the
// engine trails and the selection targets the legacy mesh object owns come with the legacy render
// models and the selection; until then it has none of them. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntRigidBody.h"
#include "Source/Mathlib/vector4.h"

class AnimatorMad;
class Camera;
class MeshRenderProxy;
class Player;
class TeamColour;

class EntWithMesh : public EntRigidBody {
public:
    // The team-colour registry's handle of no colour.
    static constexpr uint32_t kNoTeamColour = 0xFFFFFFFFu;

    EntWithMesh(EntType type, const char* name, bool saveable, Player* owner);
    EntWithMesh(EntType type, SaveGameData* data);
    ~EntWithMesh() override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // EntRigidBody's, then the parts the mesh object is made of.
    void postRestore() override;
    const char* saveToken() const override { return "EntWithMesh"; }
    EntWithMesh* getEntMeshPtr() override { return this; }
    SelTarg* getSelTarg() const override;
    void computeSelTarg(const Camera* camera) override;
    SelTarg* getMetaSelTarg() const override;
    bool update(float dt) override;
    void RemoveFromSimulation() override;
    // As Ent's, and a ship with an owner is published as removed; a death of reason 0 or 1 of an
    // object awake whose type has a die time only sets the time of death.
    void makeDead(ReasonDied reason, uint32_t attacker) override;

    // Counts a dying object's time down; once it has run out the object spawns its debris and
    // skeleton and goes to the universe. False from then on.
    virtual bool updateTimeOfDeath(float dt);
    virtual float getMainEngineUsage() const { return 0.0f; }
    virtual void setPlayerOwner(Player* owner);
    // The animation callback's event: 0 ended, 1 paused, 2 stopped.
    virtual void animationFinished(AnimatorMad* animator, int32_t event) {}
    // The view's (qv_simview_prevel).
    virtual void render(const Camera* camera, MeshRenderProxy& proxy);
    virtual void customRender(const Camera* camera, MeshRenderProxy& proxy);
    virtual void spawnDebris() {}
    virtual void spawnSkeleton() {}
    using Ent::render;

    Player* getPlayerOwner() const { return m_playerOwner; }
    uint32_t getTeamColourHandle() const { return m_teamColourHandle; }
    // -1 while alive or while no die time runs.
    float getTimeOfDeath() const { return m_timeOfDeath; }
    // The alpha of the object's visual, 1 without one.
    float getMeshAlpha() const { return 1.0f; }

    // How the object shows for the camera: 0 not drawn, 3 too far for anything, 4 a dot, 5 the
    // mesh, with its alpha (1, or fading out over the last fifth of the mesh's reach).
    enum MeshInView : int32_t { MIV_None = 0, MIV_Far = 3, MIV_Dot = 4, MIV_Mesh = 5 };
    int32_t checkMeshInView(const Camera* camera, float* alpha) const;
    // The camera distances a precise (near to far) or box (far) picking target answers within, by
    // the type's precise-selection limit, greebles and levels of detail.
    struct PickBand {
        float nearDistance;
        float farDistance;
    };
    static PickBand preciseSelectionBand(const EntStatic& type);
    static float boxSelectionReach(const EntStatic& type);

    // Campaigns draw every object in the team colour it was made with rather than its owner's.
    static void UseOriginalTeamColour(bool on) { s_useOriginalTeamColour = on; }
    static bool usesOriginalTeamColour() { return s_useOriginalTeamColour; }
    // The registry's colour the object is drawn in: in original-team-colour mode its own handle (a
    // handle beyond the registry becomes 0 for good), otherwise its owner's.
    const TeamColour& getTeamColour();
    // A type drawn as a hard dot in the sensors view (representation 3) batches one point at the
    // object's position; the mesh representation (1) answers false and every other true, both
    // without drawing.
    bool renderDot(const Camera* camera, const vector4& colour, float size);

protected:
    Player* m_playerOwner = nullptr;
    uint32_t m_teamColourHandle = kNoTeamColour;
    float m_timeOfDeath = -1.0f;

private:
    static const SaveData s_rows[2];
    static bool s_useOriginalTeamColour;
};

// What the simulation tells the objects' visual companions: made, saved and deleted with their
// objects, with the per-object state of drawing and picking and the view's parts of a mesh type's
// model. Installed by the objects' presentation (qv_simview: SimView::installVisuals, and the
// battle scars' members SimView::installScars). The rules of these tables are in README.md here.
#pragma once

#include <cstdint>

#include "Source/Engine/EntStatic.h"

enum SaveType : int32_t;
class Ent;
class EntVis;
class EntWithMesh;
class IFF;
class Mesh;
class MeshInstance;
class MeshPresentation;
class SaveGameData;
class Ship;
class vector3;

namespace SimHooks {

// The neutral forms that are more than "nothing happens".
namespace Neutral {
// A visual in its first state: its chunk written and read for the kinds that have a visual.
bool saveVisual(const Ent* ent, SaveGameData* data, SaveType type);
bool restoreVisual(Ent* ent, SaveGameData* data);
}  // namespace Neutral

// Every member starts as its neutral form: nothing happens, and a question gets the answer of a
// game with no view, so a caller calls a member without testing it.
struct Visuals {
    // The object's visual, or null; `restoring` is the saved game being read, else null.
    EntVis* (*create)(Ent* ent, SaveGameData* restoring) = [](Ent*, SaveGameData*) -> EntVis* { return nullptr; };
    void (*destroy)(EntVis* visual) = [](EntVis*) {};
    // The object is complete (its visual readies itself) / restored.
    void (*init)(Ent* ent) = [](Ent*) {};
    void (*postRestore)(Ent* ent, SaveGameData* data) = [](Ent*, SaveGameData*) {};
    // The visual's state inside the object's chunk (the neutral form: Neutral::saveVisual).
    bool (*save)(const Ent* ent, SaveGameData* data, SaveType type) = &Neutral::saveVisual;
    bool (*restore)(Ent* ent, SaveGameData* data) = &Neutral::restoreVisual;
    void (*healthChanged)(Ent* ent, float delta) = [](Ent*, float) {};
    // What the local player sees of the object changed: the visual refreshes.
    void (*visibilityChanged)(Ent* ent) = [](Ent*) {};
    // A ship's timed effect (ShipEffect) turned on or off.
    void (*shipEffect)(Ship* ship, int effect, bool on) = [](Ship*, int, bool) {};
    // A ship leaves the simulation: its hyperspace window closes and its battle scars go.
    void (*shipRemoved)(Ship* ship) = [](Ship*) {};
    // A ship's jump effects: its hyperspace window opens as it enters (true) or leaves
    // hyperspace, hidden until its visual shows it; the window closes when the effects stop.
    void (*hyperspaceWindowOpen)(Ship* ship, bool entering) = [](Ship*, bool) {};
    void (*hyperspaceWindowClose)(Ship* ship) = [](Ship*) {};
    // Battle scars (drawing only, never read back): whether the object may be scarred now,
    // and one hit offered to the object's visual with the weapon fire's scar type, the
    // universe time and the weapon-fire type as the source.
    bool (*canScar)(const Ent* ent) = [](const Ent*) { return false; };
    // A weapon-fire definition names a scar type: it loads with the weapons.
    void (*loadScarType)(const char* name) = [](const char*) {};
    void (*scarHit)(Ent* ent, const char* scarType, const vector3& position, const vector3& direction,
                    const vector3& normal, float damage, float time, long source) =
        [](Ent*, const char*, const vector3&, const vector3&, const vector3&, float, float, long) {};
    // A drawable instance of the type's mesh, and its release.
    MeshInstance* (*attachMesh)(Mesh* mesh) = [](Mesh*) -> MeshInstance* { return nullptr; };
    void (*releaseMesh)(MeshInstance* instance) = [](MeshInstance*) {};
    // The drawing and picking state of a mesh object (made empty at its construction, deleted
    // with it), filled when its components are made (a new or restored object), told of a new
    // joint hierarchy, of its shader values made afresh and of each of its ticks (its engine
    // trails follow the simulation).
    MeshPresentation* (*createMesh)(EntWithMesh* ent) = [](EntWithMesh*) -> MeshPresentation* { return nullptr; };
    void (*destroyMesh)(MeshPresentation* presentation) = [](MeshPresentation*) {};
    void (*meshComponentsMade)(EntWithMesh* ent) = [](EntWithMesh*) {};
    void (*meshHierarchyChanged)(EntWithMesh* ent) = [](EntWithMesh*) {};
    void (*meshShadersMade)(EntWithMesh* ent) = [](EntWithMesh*) {};
    void (*meshTicked)(EntWithMesh* ent) = [](EntWithMesh*) {};
    // The object's engine trails: 1 started, 2 stopped, 3 left to the engines (launching, a
    // ship taken inside its carrier).
    void (*engineTrailState)(EntWithMesh* ent, int state) = [](EntWithMesh*, int) {};
    // Once per rendered frame for a non-newborn mesh object the viewer updates, with the
    // render time and the frame's step (its engine trails, burns and glows advance).
    void (*meshRenderUpdate)(EntWithMesh* ent, float time, float dt) = [](EntWithMesh*, float, float) {};
    // The object's engine trails are forced off (a disabled ship).
    void (*engineTrailsOff)(EntWithMesh* ent) = [](EntWithMesh*) {};
    // The view's parts of a mesh type's model: made and deleted with it, the handlers of their
    // chunks of the model file while it is read (`building` is the handlers' first user
    // word), and their preparation once the file is read.
    void (*modelCreated)(EntWithMeshStatic::Model* model) = [](EntWithMeshStatic::Model*) {};
    void (*modelDestroyed)(EntWithMeshStatic::Model* model) = [](EntWithMeshStatic::Model*) {};
    void (*addModelChunkHandlers)(IFF* iff, EntWithMeshStatic::Model* building, void* env) =
        [](IFF*, EntWithMeshStatic::Model*, void*) {};
    void (*prepareModel)(EntWithMeshStatic::Model* meshModel, EntStatic::Model* model) =
        [](EntWithMeshStatic::Model*, EntStatic::Model*) {};
};

// A ship's timed effects (Visuals::shipEffect).
enum ShipEffect : int {
    ShipEffect_Radiation = 0,
    ShipEffect_ChargedDustCloud = 1,
    ShipEffect_FullOfResources = 2,
    // A capture craft boarding the ship it is latched to.
    ShipEffect_Boarding = 3,
};

// The installed hooks; `visuals() = Visuals()` puts every member back to its neutral form.
Visuals& visuals();

}  // namespace SimHooks

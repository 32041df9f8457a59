// The render lists: once per drawn frame the viewer decides which simulation objects are drawn,
// keeps them in one selection per object type and one of all of them, places each in the render
// sub-views (which frustums hold it, the nearest sub-view, its depth) and marks the objects no
// sub-view sees as off screen (the legacy edition: outside its one camera's frustum; each edition's
// updates are its ViewerUpdates.h and Viewer_task.cpp). Beside it, the camera-distance task stores every object's distance
// to the camera's eye.
//
// Both live for one game (the game start-up list's "Viewer" entry, reached through g_pViewer and
// g_pCameraDistanceTask) and are run by the game renderer, not by the task scheduler: the distance
// task right after the camera controller, the viewer after the camera's sub-views are computed.
// The lists hold objects without owning them (they drop objects that leave the simulation); the
// camera belongs to the camera controller. They write only presentation state (render-list flags,
// sub-view words, off-screen flags, distances): nothing the simulation reads. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntType.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/ViewerUpdates.h"

class CameraOrbitTarget;
class Ent;
class Player;
struct SaveData;

class Viewer : public Task, public Saveable {
public:
    // The lists marked (flag 2) and both counts zero.
    Viewer();
    ~Viewer() override;

    // One run; always 0.
    int taskFunction(float dt) override;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "Viewer"; }
    bool isDeterministic() const override { return false; }

    Selection& getRenderListType(EntType type) { return renderListType[static_cast<int>(type)]; }
    // Puts the object on its lists (on) or takes it off, counting the change; an object taken off
    // is listed as removed for this run unless it is a zombie.
    void updateRenderListEnt(Ent* ent, bool onList);
    // Withdraws the object between runs: off its lists, counted nowhere, not listed as removed.
    void removeFromRenderList(Ent* ent);
    // The objects put on and taken off the lists by the last run.
    void getUpdateStats(uint32_t* added, uint32_t* removed) const
    {
        *added = static_cast<uint32_t>(numAddedToRenderList);
        *removed = static_cast<uint32_t>(numRemovedFromRenderList);
    }
    // Places the object in the sub-views: nearest sub-view, near-plane scale (unless
    // `withDepth` is false), frustum mask and off-screen flag.
    static void placeInSubviews(Ent* ent, bool withDepth);

    CameraOrbitTarget* m_camera = nullptr;
    Player* m_player = nullptr;
    Selection renderlist;
    Selection m_removedFromRenderList;
    Selection renderListType[NUMBER_EntTypes];
    int32_t numAddedToRenderList = 0;
    int32_t numRemovedFromRenderList = 0;

    static const SaveData m_saveData[4];

private:
    // An object that leaves the simulation drops out of the lists on its own (they watch their
    // objects); its flag then follows, so that flag and lists keep agreeing.
    class DroppedWatcher : public Selection::Observer {
    public:
        void Notify_Insertion(Ent*) override {}
        void Notify_Removal(Ent* ent) override;
        bool m_viewerChanging = false;
    };

    // Every member of the group, by the edition's update for its kind (Viewer_task.cpp, which
    // makes one for each update).
    template <class Functor>
    void updateRenderListStatus(const ViewerGroup& group, float dt, const Functor& functor);
    // The universe's groups in the order both editions update them (Viewer.cpp).
    void updateGroups(float dt);

    DroppedWatcher m_watcher;
};

class CameraDistanceTask : public Task {
public:
    explicit CameraDistanceTask(CameraOrbitTarget* camera) : m_camera(camera) {}
    // The distances of the awake objects, the waypoints, pebbles and clouds; always 0.
    int taskFunction(float dt) override;
    // Each member's distance from its bounding sphere's centre to the camera's eye.
    void computeDistanceToCamera(const ViewerGroup& group) const;

    CameraOrbitTarget* m_camera;
};

// The render lists and the distance task of the running game, or null.
extern Viewer* g_pViewer;
extern CameraDistanceTask* g_pCameraDistanceTask;
// A request (the Lua command OutputCameraInformation) to write the camera's eye and target once to
// "QV2_CameraPos.txt" as command-line options.
extern bool g_bOutputCameraInformation;

// The "Viewer" entry of the game start-up list.
bool viewStartup();
// The controller's camera and the universe's current player; a new distance task.
void viewSetup();
bool viewShutdown();
bool viewSave(SaveGameData* data, SaveType type);
bool viewRestore(SaveGameData* data);
// The player the viewer shows (the game task sets it when the local player changes).
void viewSetPlayer(Player* player);
Player* viewGetPlayer();

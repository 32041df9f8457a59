/*
 * Keeps the lists of objects to draw in step with a flag on the object itself, and creates, saves
 * and tears down the viewer and the distance task that the globals point to. updateRenderListEnt
 * compares that flag with the wanted state and changes the full list and the per-type list
 * together; a watcher on the full list clears the flag when an object drops out by another route.
 * Start-up and loading both replace the viewer and then call viewSetup, which connects camera and
 * player, so the viewer has to exist by then.
 */
#include "Source/Engine/Viewer.h"

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Universe.h"

Viewer* g_pViewer = nullptr;
CameraDistanceTask* g_pCameraDistanceTask = nullptr;
bool g_bOutputCameraInformation = false;

// Camera, player and the removed list have no row: after a load viewSetup fetches the first two
// again, and the third starts empty in the new viewer.
constexpr SaveData Viewer::m_saveData[4] = {
    SaveRow::Plain("numAddedToRenderList", QV_SAVE_OFFSET(Viewer, numAddedToRenderList), 4, 1, SDF_None),
    SaveRow::Plain("numRemovedFromRenderList", QV_SAVE_OFFSET(Viewer, numRemovedFromRenderList), 4, 1, SDF_None),
    SaveRow::Embedded<Selection>("renderlist", QV_SAVE_OFFSET(Viewer, renderlist), 1, SDF_None),
    SaveRow::Embedded<Selection>("renderListType", QV_SAVE_OFFSET(Viewer, renderListType), NUMBER_EntTypes, SDF_None),
};

// The lists -----------------------------------------------------------------------------------

Viewer::Viewer()
{
    renderlist.SetFlag(SF_Marked);
    for (Selection& list : renderListType)
        list.SetFlag(SF_Marked);
    renderlist.Register_Observer(&m_watcher);
}

// The watcher is a member declared after the list, so it is destroyed first; unregistering here
// keeps the list from holding a pointer to a dead observer.
Viewer::~Viewer() { renderlist.Remove_Observer(&m_watcher); }

void Viewer::DroppedWatcher::Notify_Removal(Ent* ent)
{
    if (!m_viewerChanging)
        ent->setInRenderList(false);
}

// The object's flag decides, so asking for the state it already has changes no list and no count.
void Viewer::updateRenderListEnt(Ent* ent, bool onList)
{
    Selection& typeList = renderListType[static_cast<int>(ent->getEntType())];
    if (ent->isInRenderList() && !onList) {
        // The viewer's own removal reaches the watcher too; while this is set the watcher leaves
        // the flag alone, and the last line of the method writes it.
        m_watcher.m_viewerChanging = true;
        renderlist.remove(ent);
        m_watcher.m_viewerChanging = false;
        typeList.remove(ent);
        if (!ent->isZombie())
            m_removedFromRenderList.push_back(ent);
        ++numRemovedFromRenderList;
    } else if (!ent->isInRenderList() && onList) {
        // The clear flag stands in for a duplicate search, which is why flag and lists must agree.
        renderlist.push_back_no_find(ent);
        typeList.push_back_no_find(ent);
        ++numAddedToRenderList;
    }
    ent->setInRenderList(onList);
}

void Viewer::updateGroups(float dt)
{
    Universe& u = *universe;
    updateRenderListStatus(u.getAwakeEntsOfType(EntType::Ship), dt, ShipMissileUpdate());
    updateRenderListStatus(u.getAwakeEntsOfType(EntType::Missile), dt, ShipMissileUpdate());
    updateRenderListStatus(u.getAwakeEntsOfType(EntType::WeaponFire), dt, WeaponFireUpdate());
    updateRenderListStatus(u.getAwakeEntsOfType(EntType::Asteroid), dt, EntWithMeshUpdate());
    updateRenderListStatus(u.getAwakeEntsOfType(EntType::Salvage), dt, EntWithMeshUpdate());
    updateRenderListStatus(u.getAwakeEntsOfType(EntType::DustCloud), dt, EntWithMeshUpdate());
    // Subsystems come after ships because SubSystemUpdate reads whether the parent ship is on the
    // render list, and that answer has to be this run's.
    updateRenderListStatus(u.getAwakeEntsOfType(EntType::SubSystem), dt, SubSystemUpdate());
    updateRenderListStatus(u.getAwakeEntsOfType(EntType::Nebula), dt, EntWithMeshUpdate());
    updateRenderListStatus(u.getZombieList(), dt, GenericUpdate());
    updateRenderListStatus(u.getWaypointManager().getEnts(), dt, GenericUpdate());
    updateRenderListStatus(u.getAwakeEntsOfType(EntType::Pebble), dt, GenericUpdate());
    updateRenderListStatus(u.getAwakeEntsOfType(EntType::Cloud), dt, GenericUpdate());
}

void Viewer::removeFromRenderList(Ent* ent)
{
    m_watcher.m_viewerChanging = true;
    renderlist.remove(ent);
    m_watcher.m_viewerChanging = false;
    renderListType[static_cast<int>(ent->getEntType())].remove(ent);
    ent->setInRenderList(false);
}

bool Viewer::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<Viewer::m_saveData>(data, *this, "Viewer", this, type);
}

bool Viewer::restore(SaveGameData* data) { return data->readChunksOf(*this, "Viewer", this, m_saveData); }

// Distances ------------------------------------------------------------------------------------

void CameraDistanceTask::computeDistanceToCamera(const ViewerGroup& group) const
{
    const vector3& eye = m_camera->getPosition();
    for (Ent* ent : group)
        ent->setDistanceToCamera((ent->GetAOESphere().Center - eye).length());
}

int CameraDistanceTask::taskFunction(float)
{
    // Without a universe or a camera the stored distances stay as they were.
    if (universe == nullptr || m_camera == nullptr)
        return 0;
    computeDistanceToCamera(universe->getAwakeEnts());
    computeDistanceToCamera(universe->getWaypointManager().getEnts());
    computeDistanceToCamera(universe->getAwakeEntsOfType(EntType::Pebble));
    computeDistanceToCamera(universe->getAwakeEntsOfType(EntType::Cloud));
    return 0;
}

// The start-up list's entry ---------------------------------------------------------------------

bool viewStartup()
{
    delete g_pViewer;
    g_pViewer = new Viewer;
    viewSetup();
    return true;
}

void viewSetup()
{
    // Either source may be missing: a null camera makes the distance task return early, and a null
    // player is what viewGetPlayer then returns.
    CameraOrbitTarget* camera = g_pCameraCommand != nullptr ? g_pCameraCommand->getOrbitCamera() : nullptr;
    g_pViewer->m_camera = camera;
    g_pViewer->m_player = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    delete g_pCameraDistanceTask;
    g_pCameraDistanceTask = new CameraDistanceTask(camera);
}

bool viewShutdown()
{
    delete g_pViewer;
    g_pViewer = nullptr;
    delete g_pCameraDistanceTask;
    g_pCameraDistanceTask = nullptr;
    return true;
}

bool viewSave(SaveGameData* data, SaveType type) { return g_pViewer != nullptr && g_pViewer->save(data, type); }

bool viewRestore(SaveGameData* data)
{
    delete g_pViewer;
    g_pViewer = new Viewer;
    // A damaged chunk ends the load (the restore has reported it) rather than going on with
    // lists half read; a module whose restore fails is not shut down by the list, so it undoes
    // itself.
    if (!g_pViewer->restore(data)) {
        // This also deletes a distance task left from before the load and nulls both globals.
        viewShutdown();
        return false;
    }
    viewSetup();
    return true;
}

void viewSetPlayer(Player* player)
{
    if (g_pViewer != nullptr)
        g_pViewer->m_player = player;
}

Player* viewGetPlayer() { return g_pViewer != nullptr ? g_pViewer->m_player : nullptr; }

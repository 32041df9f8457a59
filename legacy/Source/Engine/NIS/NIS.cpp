/*
 * Builds a cinematic, owns what its files describe and takes it down in a fixed order. load()
 * passes this object to both file readers; the add methods share one routine that files an object
 * by name and retires any earlier holder of that name. The objects point at one another with raw
 * pointers, so deleteMotion() must destroy the users before what they use.
 */
#include "Source/Engine/NIS/NIS.h"

#include <cstdio>

#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/NIS/NISSpeech.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/SMPTE.h"

namespace nis_tables {

// Files the object under the name; an object already there moves to `replaced`. True once filed.
template <class Table, class T>
bool file(Table& table, std::vector<std::unique_ptr<T>>& replaced, const std::string& name, std::unique_ptr<T> object)
{
    // Tested before the lookup, because table[name] would otherwise create an empty entry for a
    // null object.
    if (!object) return false;
    std::unique_ptr<T>& slot = table[name];
    // Moved, not destroyed, so its address stays valid; the lists of replaced objects are emptied
    // only in deleteMotion() or with the NIS itself.
    if (slot) replaced.push_back(std::move(slot));
    slot = std::move(object);
    return true;
}

}  // namespace nis_tables

NIS::NIS()
    : m_script(std::make_unique<NISScript>(this)),
      m_transition(std::make_unique<NISTransition>(this)),
      m_speech(std::make_unique<NISSpeech>())
{
}

NIS::~NIS()
{
    m_events.clear();
    deleteMotion();
    m_smpte.reset();
    m_script.reset();
    m_transition.reset();
    m_speech.reset();
}

void NIS::deleteMotion()
{
    // Cameras point at followers, followers at leaders, leaders at paths, paths at curves.
    m_currentCamera = nullptr;
    m_cameras.clear();
    // Each list of replaced objects goes together with its table, since a replaced object may
    // point at a lower level just as a filed one does.
    m_replacedCameras.clear();
    m_followers.clear();
    m_replacedFollowers.clear();
    m_leaders.clear();
    m_replacedLeaders.clear();
    m_paths.clear();
    m_replacedPaths.clear();
    m_curves3D.clear();
    m_replacedCurves.clear();
}

bool NIS::load(const char* name)
{
    char motion[512];
    char script[512];
    // A null name is read as empty, and a path longer than 511 characters is cut off.
    std::snprintf(motion, sizeof motion, "data:%s.%s", name != nullptr ? name : "", "nis");
    std::snprintf(script, sizeof script, "data:%s.%s", name != nullptr ? name : "", "script");
    // Both files are read whatever the first gave, so that both report what is wrong with them.
    const bool motionRead = NISLoad::loadMotion(this, motion);
    const bool scriptRead = NISLoad::loadScript(this, script);
    return motionRead && scriptRead;
}

bool NIS::findEntId(const char* name, unsigned, MotionFollower** out) const
{
    // On a miss *out is left as it was; a null out turns the call into a plain test for existence.
    MotionFollower* follower = findMotionFollowerNoCase(name != nullptr ? name : "");
    if (follower == nullptr) return false;
    if (out != nullptr) *out = follower;
    return true;
}

bool NIS::addCurve3D(const std::string& name, std::unique_ptr<NURBSCurve> curve)
{
    return nis_tables::file(m_curves3D, m_replacedCurves, name, std::move(curve));
}
bool NIS::addMotionPath(const std::string& name, std::unique_ptr<MotionPath> path)
{
    return nis_tables::file(m_paths, m_replacedPaths, name, std::move(path));
}
bool NIS::addMotionLeader(const std::string& name, std::unique_ptr<MotionLeader> leader)
{
    return nis_tables::file(m_leaders, m_replacedLeaders, name, std::move(leader));
}
bool NIS::addMotionFollower(const std::string& name, std::unique_ptr<MotionFollower> follower)
{
    return nis_tables::file(m_followers, m_replacedFollowers, name, std::move(follower));
}
bool NIS::addMotionCamera(const std::string& name, std::unique_ptr<MotionCamera> camera)
{
    // The name is set before the move, which leaves the local pointer empty.
    if (camera) camera->setName(name);
    return nis_tables::file(m_cameras, m_replacedCameras, name, std::move(camera));
}

void NIS::setSMPTE(std::unique_ptr<SMPTE> overlay) { m_smpte = std::move(overlay); }

void NIS::removeSMPTE() { m_smpte.reset(); }

void NIS::render2D()
{
    if (m_smpte) m_smpte->render(m_renderTime);
}

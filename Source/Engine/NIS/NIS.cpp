/*
 * Builds and tears down a cinematic, and files by name the objects that loading hands it. The four
 * tables share one filing helper, while the first game's records go into plain lists. Once both
 * files are read, a pass over the finished tables settles the version and marks centre ships.
 */
#include "Source/Engine/NIS/NIS.h"

#include <cstdio>

#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/SMPTE.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/NURBSCurve.h"

namespace {

// Refusing null here is what lets findEntId dereference table entries unchecked.
template <class T>
bool file(std::map<std::string, std::unique_ptr<T>>& table, const std::string& name, std::unique_ptr<T> object)
{
    if (!object) return false;
    return table.emplace(name, std::move(object)).second;
}

}  // namespace

NIS::NIS()
    : m_script(std::make_unique<NISScript>(this)),
      m_transitionIn(std::make_unique<NISTransitionIn>(this)),
      m_transitionOut(std::make_unique<NISTransitionOut>(this))
{
}

// Members die in reverse order of declaration, so without these resets m_script, declared ahead of
// the tables, would outlive the nodes. The curves, paths and first-game records go after this
// body.
NIS::~NIS()
{
    // The script and the transitions point at cameras and followers, the followers at leaders:
    // they go first.
    m_script.reset();
    m_transitionOut.reset();
    m_transitionIn.reset();
    m_cameras.clear();
    m_followers.clear();
    m_leaders.clear();
}

bool NIS::load(const char* name)
{
    if (!nisLoadFiles(this, name)) return false;
    doPostLoad();
    return true;
}

void NIS::doPostLoad()
{
    // Must come before the test below: 0x100 turned into 0x400 here passes it, 0x100 left as it is
    // does not.
    if (m_version == kNative && getMotionLeader("QV1")) m_version = kNativeQV1;
    if (m_version == kQV1 || m_version == kNativeQV1) {
        for (NISEvent& event : m_events) {
            if (event.follower && event.code.find("centreShip()") != std::string::npos) event.follower->setCentreShip();
        }
    }
}

bool NIS::addCurve3D(const std::string& name, std::unique_ptr<NURBSCurve> curve) { return file(m_curves3D, name, std::move(curve)); }
bool NIS::addMotionPath(const std::string& name, std::unique_ptr<MotionPath> path) { return file(m_paths, name, std::move(path)); }
bool NIS::addMotionLeader(const std::string& name, std::unique_ptr<MotionLeader> leader) { return file(m_leaders, name, std::move(leader)); }
bool NIS::addMotionFollower(const std::string& name, std::unique_ptr<MotionFollowerBase> follower)
{
    return file(m_followers, name, std::move(follower));
}
bool NIS::addMotionCamera(const std::string& name, std::unique_ptr<MotionCameraBase> camera) { return file(m_cameras, name, std::move(camera)); }

bool NIS::findEntId(const char* name, int instance, MotionFollowerBase** out) const
{
    if (!name) return false;
    for (const auto& [key, follower] : m_followers) {
        if (!nisSameNoCase(follower->getEntName(), name)) continue;
        // The cast makes any negative instance but -1 a huge number: -2 asks for 4294967294.
        if (instance != -1 && follower->getInstance() != unsigned(instance)) continue;
        if (out) *out = follower.get();
        return true;
    }
    return false;
}

NISQV1CameraPath* NIS::addQV1CameraPath(std::unique_ptr<NISQV1CameraPath> record)
{
    // Each record has its own allocation, so the returned pointer survives the list growing.
    m_qv1Cameras.push_back(std::move(record));
    return m_qv1Cameras.back().get();
}

NISQV1ObjectPath* NIS::addQV1ObjectPath(std::unique_ptr<NISQV1ObjectPath> record)
{
    m_qv1Objects.push_back(std::move(record));
    return m_qv1Objects.back().get();
}

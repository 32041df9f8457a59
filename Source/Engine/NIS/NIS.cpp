#include "Source/Engine/NIS/NIS.h"

#include <cctype>
#include <cstdio>

#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/SMPTE.h"
#include "Source/Engine/NIS/NISTransition.h"
#include "Source/Engine/NURBSCurve.h"

namespace {

bool sameNoCaseNIS(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

template <class T>
bool file(std::map<std::string, std::unique_ptr<T>>& table, const std::string& name, std::unique_ptr<T> object)
{
    if (!object) return false;
    return table.emplace(name, std::move(object)).second;
}

template <class T>
T* find(const std::map<std::string, std::unique_ptr<T>>& table, const std::string& name)
{
    if (name.empty()) return nullptr;
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

}  // namespace

NIS::NIS()
    : m_script(std::make_unique<NISScript>(this)),
      m_transitionIn(std::make_unique<NISTransitionIn>(this)),
      m_transitionOut(std::make_unique<NISTransitionOut>(this))
{
}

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
    char motion[512];
    char script[512];
    std::snprintf(motion, sizeof motion, "data:%s.%s", name, "nis");
    std::snprintf(script, sizeof script, "data:%s.%s", name, "script");
    if (!NISLoad::loadMotion(this, motion)) return false;
    if (!NISLoad::loadScript(this, script)) return false;
    doPostLoad();
    return true;
}

void NIS::doPostLoad()
{
    if (m_version == kNative && getMotionLeader("QV1")) m_version = kNativeQV1;
    if (m_version == kQV1 || m_version == kNativeQV1) {
        for (NISEvent& event : m_events) {
            if (event.follower && event.code.find("centreShip()") != std::string::npos) event.follower->setCentreShip();
        }
    }
}

void NIS::setStartEnd(int32_t start, int32_t end)
{
    m_startFrame = start;
    m_endFrame = end;
    m_length = m_fps > 0.0f ? float(int64_t(end) - int64_t(start) + 1) / m_fps : 0.0f;
}

bool NIS::addCurve3D(const std::string& name, std::unique_ptr<NURBSCurve> curve) { return file(m_curves3D, name, std::move(curve)); }
NURBSCurve* NIS::getCurve3D(const std::string& name) const { return find(m_curves3D, name); }
bool NIS::addMotionPath(const std::string& name, std::unique_ptr<MotionPath> path) { return file(m_paths, name, std::move(path)); }
MotionPath* NIS::getMotionPath(const std::string& name) const { return find(m_paths, name); }
bool NIS::addMotionLeader(const std::string& name, std::unique_ptr<MotionLeader> leader) { return file(m_leaders, name, std::move(leader)); }
MotionLeader* NIS::getMotionLeader(const std::string& name) const { return find(m_leaders, name); }
bool NIS::addMotionFollower(const std::string& name, std::unique_ptr<MotionFollowerBase> follower)
{
    return file(m_followers, name, std::move(follower));
}
MotionFollowerBase* NIS::getMotionFollower(const std::string& name) const { return find(m_followers, name); }
bool NIS::addMotionCamera(const std::string& name, std::unique_ptr<MotionCameraBase> camera) { return file(m_cameras, name, std::move(camera)); }
MotionCameraBase* NIS::getMotionCamera(const std::string& name) const { return find(m_cameras, name); }

MotionFollowerBase* NIS::findMotionFollowerNoCase(const std::string& name) const
{
    for (const auto& [key, follower] : m_followers) {
        if (sameNoCaseNIS(follower->getName(), name)) return follower.get();
    }
    return nullptr;
}

bool NIS::findEntId(const char* name, int instance, MotionFollowerBase** out) const
{
    if (!name) return false;
    for (const auto& [key, follower] : m_followers) {
        if (!sameNoCaseNIS(follower->getEntName(), name)) continue;
        if (instance != -1 && follower->getInstance() != unsigned(instance)) continue;
        if (out) *out = follower.get();
        return true;
    }
    return false;
}

void NIS::addEvent(float time, MotionFollowerBase* follower, const std::string& code)
{
    auto it = m_events.begin();
    while (it != m_events.end() && !(it->time > time)) ++it;
    m_events.insert(it, NISEvent{time, code, follower});
}

NISQV1CameraPath* NIS::addQV1CameraPath(std::unique_ptr<NISQV1CameraPath> record)
{
    m_qv1Cameras.push_back(std::move(record));
    return m_qv1Cameras.back().get();
}

NISQV1ObjectPath* NIS::addQV1ObjectPath(std::unique_ptr<NISQV1ObjectPath> record)
{
    m_qv1Objects.push_back(std::move(record));
    return m_qv1Objects.back().get();
}

#include "Source/Engine/NIS/NIS.h"

#include <cctype>
#include <cstdio>

#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/StandIn.h"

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

// Files the object under the name; an object already there moves to `replaced`. True once filed.
template <class T>
bool file(std::map<std::string, std::unique_ptr<T>>& table, std::vector<std::unique_ptr<T>>& replaced,
          const std::string& name, std::unique_ptr<T> object)
{
    if (!object) return false;
    auto [it, added] = table.try_emplace(name);
    if (!added) replaced.push_back(std::move(it->second));
    it->second = std::move(object);
    return true;
}

template <class T>
T* find(const std::map<std::string, std::unique_ptr<T>>& table, const std::string& name)
{
    if (name.empty()) return nullptr;
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

}  // namespace

NIS::NIS() = default;

NIS::~NIS()
{
    // Cameras point at followers, followers at leaders: they go first.
    m_cameras.clear();
    m_replacedCameras.clear();
    m_followers.clear();
    m_replacedFollowers.clear();
    m_leaders.clear();
    m_replacedLeaders.clear();
}

bool NIS::load(const char* name)
{
    char motion[512];
    char script[512];
    std::snprintf(motion, sizeof motion, "data:%s.%s", name, "nis");
    std::snprintf(script, sizeof script, "data:%s.%s", name, "script");
    if (!NISLoad::loadMotion(this, motion)) return false;
    return NISLoad::loadScript(this, script);
}

void NIS::setStartEnd(int32_t start, int32_t end)
{
    m_startFrame = start;
    m_endFrame = end;
    m_length = m_fps > 0.0f ? float(int64_t(end) - int64_t(start) + 1) / m_fps : 0.0f;
}

bool NIS::addCurve3D(const std::string& name, std::unique_ptr<NURBSCurve> curve)
{
    return file(m_curves3D, m_replacedCurves, name, std::move(curve));
}
NURBSCurve* NIS::getCurve3D(const std::string& name) const { return find(m_curves3D, name); }
bool NIS::addMotionPath(const std::string& name, std::unique_ptr<MotionPath> path)
{
    return file(m_paths, m_replacedPaths, name, std::move(path));
}
MotionPath* NIS::getMotionPath(const std::string& name) const { return find(m_paths, name); }
bool NIS::addMotionLeader(const std::string& name, std::unique_ptr<MotionLeader> leader)
{
    return file(m_leaders, m_replacedLeaders, name, std::move(leader));
}
MotionLeader* NIS::getMotionLeader(const std::string& name) const { return find(m_leaders, name); }
bool NIS::addMotionFollower(const std::string& name, std::unique_ptr<MotionFollower> follower)
{
    return file(m_followers, m_replacedFollowers, name, std::move(follower));
}
MotionFollower* NIS::getMotionFollower(const std::string& name) const { return find(m_followers, name); }
bool NIS::addMotionCamera(const std::string& name, std::unique_ptr<MotionCamera> camera)
{
    if (camera) camera->setName(name);
    return file(m_cameras, m_replacedCameras, name, std::move(camera));
}
MotionCamera* NIS::getMotionCamera(const std::string& name) const { return find(m_cameras, name); }

MotionFollower* NIS::findMotionFollowerNoCase(const std::string& name) const
{
    for (const auto& [key, follower] : m_followers) {
        if (sameNoCaseNIS(follower->getName(), name)) return follower.get();
    }
    return nullptr;
}

void NIS::addEvent(float time, MotionFollower* follower, const std::string& code)
{
    auto it = m_events.begin();
    while (it != m_events.end() && !(it->time > time)) ++it;
    m_events.insert(it, NISEvent{time, code, follower});
}

void NIS::start(const vector3& position, const matrix3& orientation)
{
    StandIn::record("NIS::start");
    m_origin = position;
    m_originOrient = orientation;
    m_time = 0.0f;
    m_started = true;
    for (auto& [name, follower] : m_followers) follower->start();
    runMotion(0.0f);
}

void NIS::update(float dt)
{
    if (!m_started) return;
    m_time += dt;
    if (m_time > m_length) m_time = m_length;
    runMotion(m_time);
}

void NIS::stop()
{
    for (auto& [name, follower] : m_followers) follower->stop();
    m_started = false;
}

void NIS::runMotion(float t)
{
    for (auto& [name, leader] : m_leaders) leader->update(t, m_origin, m_originOrient);
    for (auto& [name, follower] : m_followers) follower->update(t, m_origin, m_originOrient);
}

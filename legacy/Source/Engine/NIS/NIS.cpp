#include "Source/Engine/NIS/NIS.h"

#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/StandIn.h"

namespace {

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
    return nisLoadFiles(this, name);
}

bool NIS::addCurve3D(const std::string& name, std::unique_ptr<NURBSCurve> curve)
{
    return file(m_curves3D, m_replacedCurves, name, std::move(curve));
}
bool NIS::addMotionPath(const std::string& name, std::unique_ptr<MotionPath> path)
{
    return file(m_paths, m_replacedPaths, name, std::move(path));
}
bool NIS::addMotionLeader(const std::string& name, std::unique_ptr<MotionLeader> leader)
{
    return file(m_leaders, m_replacedLeaders, name, std::move(leader));
}
bool NIS::addMotionFollower(const std::string& name, std::unique_ptr<MotionFollower> follower)
{
    return file(m_followers, m_replacedFollowers, name, std::move(follower));
}
bool NIS::addMotionCamera(const std::string& name, std::unique_ptr<MotionCamera> camera)
{
    if (camera) camera->setName(name);
    return file(m_cameras, m_replacedCameras, name, std::move(camera));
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

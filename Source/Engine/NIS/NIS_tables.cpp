// The cinematic's clock and the lookups of its tables, as both editions keep them.
#include <cctype>
#include <cstdio>

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NURBSCurve.h"

namespace {

// Shared by the getters below for tables that map a name to a smart pointer. It returns the bare
// pointer, so the table keeps ownership, and null for an empty or unknown name.
template <class Table>
auto find(const Table& table, const std::string& name) -> decltype(table.begin()->second.get())
{
    if (name.empty()) return nullptr;
    // The compatible hash map's exact lookup is its lower_bound.
    auto it = [&] {
        // Decided at compile time for each table type, so a table without find still compiles.
        if constexpr (requires { table.find(name); })
            return table.find(name);
        else
            return table.lower_bound(name);
    }();
    return it == table.end() ? nullptr : it->second.get();
}

}  // namespace

bool nisSameNoCase(const std::string& a, const std::string& b)
{
    // Equal lengths are checked first, which keeps the index within both strings.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char, which bytes above 127 can
        // be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// For "intro" this reads data:intro.nis and then data:intro.script. The script is not tried when
// the motion fails.
bool nisLoadFiles(NIS* nis, const char* name)
{
    char motion[512];
    char script[512];
    std::snprintf(motion, sizeof motion, "data:%s.%s", name, "nis");
    std::snprintf(script, sizeof script, "data:%s.%s", name, "script");
    if (!NISLoad::loadMotion(nis, motion)) return false;
    return NISLoad::loadScript(nis, script);
}

void NIS::setStartEnd(int32_t start, int32_t end)
{
    m_startFrame = start;
    m_endFrame = end;
    // Both end frames count: 0 to 299 at 30 frames a second is 300 frames, or 10 seconds. The sum
    // is done in 64 bits so extreme frames cannot overflow. m_fps has to be set beforehand, as the
    // length is worked out only here.
    m_length = m_fps > 0.0f ? float(int64_t(end) - int64_t(start) + 1) / m_fps : 0.0f;
}

NURBSCurve* NIS::getCurve3D(const std::string& name) const { return find(m_curves3D, name); }
MotionPath* NIS::getMotionPath(const std::string& name) const { return find(m_paths, name); }
MotionLeader* NIS::getMotionLeader(const std::string& name) const { return find(m_leaders, name); }
NISFollower* NIS::getMotionFollower(const std::string& name) const { return find(m_followers, name); }
NISCamera* NIS::getMotionCamera(const std::string& name) const { return find(m_cameras, name); }

// Compares each follower's own name, not its key, and returns the first match in table order.
NISFollower* NIS::findMotionFollowerNoCase(const std::string& name) const
{
    for (const auto& [key, follower] : m_followers) {
        if (nisSameNoCase(follower->getName(), name)) return follower.get();
    }
    return nullptr;
}

void NIS::addEvent(float time, NISFollower* follower, const std::string& code)
{
    auto it = m_events.begin();
    while (it != m_events.end() && !(it->time > time)) ++it;
    // Keeps the events sorted by time, with equal times in the order they were added: a new 2
    // among 1, 2, 3 goes just before the 3.
    m_events.insert(it, NISEvent{time, code, follower});
}

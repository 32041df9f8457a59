/*
 * Builds, copies and queries the static description of a path. Its points are raw pointers owned
 * by the path, so the destructor, clone and assignment each have to handle them one by one.
 * createPlain turns a text list of families into indexes, and isAppropriatePath later compares a
 * ship's family with those.
 */
#include "Source/Engine/DockPathStatic.h"

#include <cstring>

const vector3 DockPathStatic::kDefaultQueueOrigin(-300.0f, 100.0f, -500.0f);

DockPathPointStatic* DockPathPointStatic::create(const vector3& position, const matrix3& orientation, bool useRotation,
                                                 float tolerance, float maxSpeed, bool checkRotation,
                                                 bool forceBehaviour)
{
    auto* point = new DockPathPointStatic;
    point->m_position = position;
    point->m_orientation = orientation;
    point->m_useRotation = useRotation;
    // A tolerance of 0.4 becomes 5, with a square of 25, while 0.5 is kept and gives 0.25. The
    // square is taken from the corrected value, so the two always agree here.
    point->m_tolerance = tolerance < 0.5f ? 5.0f : tolerance;
    point->m_toleranceSquared = point->m_tolerance * point->m_tolerance;
    point->m_maxSpeed = maxSpeed;
    point->m_checkRotation = checkRotation;
    point->m_forceBehaviour = forceBehaviour;
    return point;
}

DockPathStatic* DockPathStatic::createPlain(PathType type, bool latch, const char* families, bool animated,
                                            const HierarchyJoint* root)
{
    auto* path = new DockPathStatic;
    path->m_type = type;
    path->m_latch = latch;
    path->m_animated = animated;
    path->m_rootJoint = root;
    // A null list leaves no families, and isAppropriatePath then accepts no ship.
    for (const std::string& name : SplitNameList(families != nullptr ? families : ""))
        path->m_families.push_back(dockFamilyIndexOf(name));
    return path;
}

std::vector<std::string> DockPathStatic::SplitNameList(const std::string& text)
{
    std::vector<std::string> names;
    size_t at = 0;
    // " a,,b " gives "a" and "b ": the empty entry is dropped, but blanks after a name stay part
    // of it.
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        size_t end = text.find(',', at);
        if (end == std::string::npos)
            end = text.size();
        if (end > at)
            names.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

DockPathStatic::~DockPathStatic()
{
    for (DockPathPointStatic* point : m_points)
        delete point;
}

DockPathStatic* DockPathStatic::clone() const
{
    auto* copy = new DockPathStatic(*this);
    // The copy constructor shares the point pointers. Each must be replaced before the copy is
    // handed out, or both paths would delete the same points.
    for (DockPathPointStatic*& point : copy->m_points)
        point = new DockPathPointStatic(*point);
    return copy;
}

DockPathStatic& DockPathStatic::operator=(const DockPathStatic& other)
{
    // Without this test a self-assignment would delete the points it is about to copy.
    if (this == &other)
        return *this;
    for (DockPathPointStatic* point : m_points)
        delete point;
    m_type = other.m_type;
    m_latch = other.m_latch;
    m_families = other.m_families;
    m_animated = other.m_animated;
    copyDoor(other);
    m_rootJoint = other.m_rootJoint;
    m_controlIndex = other.m_controlIndex;
    m_releaseIndex = other.m_releaseIndex;
    m_markerIndex = other.m_markerIndex;
    m_skipClipping = other.m_skipClipping;
    m_queueOrigin = other.m_queueOrigin;
    m_queueDirection = other.m_queueDirection;
    m_queueUp = other.m_queueUp;
    m_links = other.m_links;
    std::memcpy(m_name, other.m_name, sizeof m_name);
    m_points.clear();
    for (const DockPathPointStatic* point : other.m_points)
        m_points.push_back(new DockPathPointStatic(*point));
    return *this;
}

bool DockPathStatic::isAppropriatePath(PathType type, int32_t dockFamily) const
{
    if (type != m_type)
        return false;
    for (int32_t family : m_families) {
        // Unknown family names are stored as -1, so the sign test keeps a ship whose family is
        // also -1 from matching them.
        if (family == dockFamily && family >= 0)
            return true;
    }
    return false;
}

void DockPathStatic::setName(const std::string& name)
{
    // One byte is kept for the terminator: a 60-character name is cut to 49, with the zero at
    // index 49.
    const size_t length = name.size() < sizeof m_name - 1 ? name.size() : sizeof m_name - 1;
    std::memcpy(m_name, name.data(), length);
    m_name[length] = '\0';
}

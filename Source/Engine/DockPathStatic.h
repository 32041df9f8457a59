// The static half of a carrier type's dock and launch paths: the points a docking formation flies
// into the carrier or a launching one flies out by, the dock families allowed on the path, its
// door, its queue origin and the paths it is linked with. Read from the DOCK chunk of the type's
// mesh file into its hold data, which owns them; the live paths, reservations and queues and the
// commands that fly the points come with the dock and launch commands. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class HierarchyJoint;
class Ship;

enum PathType : int32_t {
    PathType_Dock = 0,
    PathType_Launch = 1,
};

class DockPathPointStatic {
public:
    // A tolerance below 0.5 becomes 5.
    static DockPathPointStatic* create(const vector3& position, const matrix3& orientation, bool useRotation,
                                       float tolerance, float maxSpeed, bool checkRotation, bool forceBehaviour);

    vector3 m_position;
    matrix3 m_orientation = matrix3::ident;
    bool m_useRotation = false;
    float m_tolerance = 100.0f;
    float m_toleranceSquared = 10000.0f;
    float m_maxSpeed = 0.0f;
    bool m_checkRotation = false;
    bool m_forceBehaviour = false;
};

class DockPathStatic {
public:
    static const vector3 kDefaultQueueOrigin;  // (-300, 100, -500)

    ~DockPathStatic();
    // Every member copied; the points as new copies (the old ones are deleted).
    DockPathStatic& operator=(const DockPathStatic& other);

    // The names of a comma-separated list (families, links): blanks before a name skipped, empty
    // entries dropped.
    static std::vector<std::string> SplitNameList(const std::string& text);
    // A copy that owns copies of the points.
    DockPathStatic* clone() const;
    // The type matches and the family is one of the path's.
    bool isAppropriatePath(PathType type, int32_t dockFamily) const;
    // The translation of the animation root joint in the carrier's animated hierarchy; zero
    // without a root joint, a hierarchy or the joint's matrix.
    vector3 getAnimationPosition(const Ship* carrier) const;
    // Keeps at most 49 characters.
    void setName(const std::string& name);
    const char* getName() const { return m_name; }
    // Appends (owned).
    void addPoint(DockPathPointStatic* point) { m_points.push_back(point); }
    size_t getPointCount() const { return m_points.size(); }
    const DockPathPointStatic* getPoint(size_t index) const { return m_points[index]; }

    PathType m_type = PathType_Dock;
    bool m_latch = false;
    std::vector<int32_t> m_families;
    bool m_animated = false;
    const HierarchyJoint* m_rootJoint = nullptr;  // "DockingAnimationRootForShips", or none
    int32_t m_controlIndex = 0;
    int32_t m_releaseIndex = 0;
    // The marked point: where the drawing cuts a ship flying the path (the carrier's door); the
    // point count when no point is marked.
    int32_t m_markerIndex = 0;
    // The drawing does not cut ships on this path.
    bool m_skipClipping = false;
    vector3 m_queueOrigin = kDefaultQueueOrigin;
    vector3 m_queueDirection = vector3(0.0f, 0.0f, 1.0f);
    vector3 m_queueUp = vector3(0.0f, 1.0f, 0.0f);
    std::vector<int32_t> m_links;  // indexes into the hold data's paths

#include "Source/Engine/DockPathStatic_door.inl"

private:
    DockPathStatic() = default;
    // Type, latch flag, families, animated flag and root joint set; the door members as
    // constructed. Default name "Inside"; the comma-separated dock family names (blanks before a
    // name skipped) become family indexes, -1 for a name the dock family list does not know.
    static DockPathStatic* createPlain(PathType type, bool latch, const char* families, bool animated,
                                       const HierarchyJoint* root);
    // The dock family list's index of the name, -1 for one it does not know (reported).
    static int32_t dockFamilyIndexOf(const std::string& name);
    // Member-wise, the points shared: only clone and assignment use it, and give the copy points
    // of its own.
    DockPathStatic(const DockPathStatic&) = default;

    char m_name[50] = "Inside";
    std::vector<DockPathPointStatic*> m_points;  // owned
};

// The latch points a ship type offers to visiting ships (capture, salvage, salvage-capture and
// repair craft): loaded once from the type's model when the type has finished loading, then shared
// by every ship of the type. A named latch-point list of the model (the ship script's
// "loadLatchPointList") wins; otherwise the joints named after the point base name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/LatchManager.h"

class EntWithMeshStatic;

class LatchPointManagerStatic {
public:
    using LatchPoint = LatchManager::LatchPoint;

    // `defaultBaseName`: the joint base name of the ability ("CapturePoint", "RepairPoint", ...).
    explicit LatchPointManagerStatic(std::string defaultBaseName = {}) : m_defaultBaseName(std::move(defaultBaseName)) {}
    virtual ~LatchPointManagerStatic() = default;

    // The ability's joint base name.
    virtual const char* getPointBaseName() const { return m_defaultBaseName.c_str(); }

    // Fills m_latchPoints from the model (replacing what was there): the list the definition
    // names when the model has it with points, else a list named after the base name, else the
    // numbered joints of the base name. Whether any point was loaded.
    bool loadLatchPoints(const EntWithMeshStatic* type);
    // The same search into `points`, leaving this record as it is.
    bool collectLatchPoints(const EntWithMeshStatic* type, std::vector<LatchPoint>& points) const;
    // As many ships as points unless the definition caps it.
    int32_t capacityFor(size_t points) const { return m_capacity >= 0 ? m_capacity : static_cast<int32_t>(points); }

    // The definition's string argument: the name of one of the model's latch-point lists.
    std::string m_latchPointListName;
    // -1: as many ships as points.
    int32_t m_capacity = -1;
    std::vector<LatchPoint> m_latchPoints;
    std::string m_defaultBaseName;
};

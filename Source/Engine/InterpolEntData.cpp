/*
 * Keeps an object's previous and newest simulated transforms and derives from them the one that is
 * drawn. The first update after a simulation step moves the newest values to the old side and
 * reads the parent again; later updates in that step only blend. The interpolator's clock drives
 * both: its total time tells whether a new step has come, its fraction how far to blend. Objects
 * too far away, or not to be oriented, are drawn at their newest transform instead.
 */
#include "Source/Engine/InterpolEntData.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

struct InterpolEntDataSaveAccess {
    static const SaveData rows[14];
};

// One row per saved field, used by both save and restore; a field without a row is not saved. The
// sizes are in bytes: 12 for a vector, 16 for a quaternion, 36 for a matrix.
constexpr SaveData InterpolEntDataSaveAccess::rows[14] = {
    SaveRow::Plain("m_oldPosition", QV_SAVE_OFFSET(InterpolEntData, m_oldPosition), 12, 1, SDF_None),
    SaveRow::Plain("m_newPosition", QV_SAVE_OFFSET(InterpolEntData, m_newPosition), 12, 1, SDF_None),
    SaveRow::Plain("m_interpolPosition", QV_SAVE_OFFSET(InterpolEntData, m_interpolPosition), 12, 1, SDF_None),
    SaveRow::Plain("m_oldGeometricPosition", QV_SAVE_OFFSET(InterpolEntData, m_oldGeometricPosition), 12, 1, SDF_None),
    SaveRow::Plain("m_newGeometricPosition", QV_SAVE_OFFSET(InterpolEntData, m_newGeometricPosition), 12, 1, SDF_None),
    SaveRow::Plain("m_interpolGeometricPosition", QV_SAVE_OFFSET(InterpolEntData, m_interpolGeometricPosition), 12, 1,
                   SDF_None),
    SaveRow::Plain("m_geometricRadius", QV_SAVE_OFFSET(InterpolEntData, m_geometricRadius), 4, 1, SDF_None),
    SaveRow::Plain("m_oldCoordSys", QV_SAVE_OFFSET(InterpolEntData, m_oldCoordSys), 16, 1, SDF_None),
    SaveRow::Plain("m_newCoordSys", QV_SAVE_OFFSET(InterpolEntData, m_newCoordSys), 16, 1, SDF_None),
    SaveRow::Plain("m_interpolCoordSys", QV_SAVE_OFFSET(InterpolEntData, m_interpolCoordSys), 36, 1, SDF_None),
    SaveRow::Pointer<Ent>("m_parent", QV_SAVE_OFFSET(InterpolEntData, m_parent), 1, SDF_None),
    SaveRow::Plain("m_oldSimulationTime", QV_SAVE_OFFSET(InterpolEntData, m_oldSimulationTime), 4, 1, SDF_None),
    SaveRow::Plain("m_bCloseEnough", QV_SAVE_OFFSET(InterpolEntData, m_bCloseEnough), 1, 1, SDF_None),
    SaveRow::Plain("m_brandNew", QV_SAVE_OFFSET(InterpolEntData, m_brandNew), 1, 1, SDF_None),
};

// Accepts a null parent. The old simulation time starts at -1, which no clock counting up from 0
// matches, so the first update reads the parent.
InterpolEntData::InterpolEntData(Ent* parent) : m_parent(parent)
{
    if (parent != nullptr)
        m_interpolGeometricPosition = parent->getPosition();
}

// The parent must not be null here. Only the newest side is filled; the next update in a new step
// moves it to the old side.
void InterpolEntData::setParent(Ent* parent)
{
    m_parent = parent;
    m_newPosition = parent->getPosition();
    m_newGeometricPosition = parent->getPosition();
    m_newCoordSys = quat::FromMatrix3(parent->getCoordSys());
    m_geometricRadius = 0.0f;
}

void InterpolEntData::resetTransform(const vector3& position, const matrix3& orientation)
{
    m_oldPosition = position;
    m_newPosition = position;
    m_interpolPosition = position;
    m_oldGeometricPosition = position;
    m_newGeometricPosition = position;
    // The drawn centre too: what is drawn and picked before the next blend (the move disc's
    // centre) would otherwise stand where the object was before the reset.
    m_interpolGeometricPosition = position;
    // With both sides equal, any fraction gives the same transform, so a moved object does not
    // glide from its former place.
    m_oldCoordSys = quat::FromMatrix3(orientation);
    m_newCoordSys = m_oldCoordSys;
    m_interpolCoordSys = orientation;
    // Marks the current step as already taken: an update within it neither shifts the pair nor
    // reads the parent's position again.
    m_oldSimulationTime = Interpolator::m_totalTime;
}

void InterpolEntData::update(bool orient, float distanceSquared)
{
    // The limit is 15000 squared, which spares a square root. Positions depend on this too:
    // without blending they jump to the newest value.
    const bool blend = orient && distanceSquared <= kBlendDistanceSquared;
    const bool zombie = m_parent->isZombie();
    // Several frames may be drawn in one step. Shifting on each of them would make old equal new
    // on the second frame and stop the motion.
    if (m_oldSimulationTime != Interpolator::m_totalTime) {
        m_brandNew = false;
        m_oldSimulationTime = Interpolator::m_totalTime;
        m_oldPosition = m_newPosition;
        // A zombie parent's position is no longer read, so the old side catches up with the last
        // one and the object comes to rest there. Its sphere is still read below.
        if (!zombie)
            m_newPosition = m_parent->getPosition();
        m_oldGeometricPosition = m_newGeometricPosition;
        const Collision::Sphere sphere = m_parent->GetAOESphere();
        m_newGeometricPosition = sphere.Center;
        m_geometricRadius = sphere.Radius;
        if (blend) {
            m_oldCoordSys = m_newCoordSys;
            if (!zombie)
                m_newCoordSys = quat::FromMatrix3(m_parent->getCoordSys());
        } else {
            // The orientation pair is not kept up while blending is off; this marks it as stale.
            m_bCloseEnough = false;
        }
    }
    if (!blend) {
        m_interpolPosition = m_newPosition;
        m_interpolGeometricPosition = m_newGeometricPosition;
        if (!zombie)
            m_interpolCoordSys = m_parent->getCoordSys();
        return;
    }
    // On coming back into blending both sides take the present orientation, otherwise the object
    // would visibly turn from the one it had when blending stopped.
    if (!m_bCloseEnough) {
        m_bCloseEnough = true;
        if (!zombie) {
            m_oldCoordSys = quat::FromMatrix3(m_parent->getCoordSys());
            m_newCoordSys = m_oldCoordSys;
        }
    }
    m_interpolPosition.VectorsBlend(m_oldPosition, m_newPosition, Interpolator::m_simulationFraction);
    m_interpolGeometricPosition.VectorsBlend(m_oldGeometricPosition, m_newGeometricPosition,
                                             Interpolator::m_simulationFraction);
    quat(m_oldCoordSys, m_newCoordSys, Interpolator::m_simulationFraction).ToMatrix3(m_interpolCoordSys);
}

bool InterpolEntData::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<InterpolEntDataSaveAccess::rows>(data, *this, "InterpolEntData", this, type);
}

bool InterpolEntData::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "InterpolEntData", this, InterpolEntDataSaveAccess::rows);
}

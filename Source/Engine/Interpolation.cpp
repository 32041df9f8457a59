#include "Source/Engine/Interpolation.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

float Interpolator::m_totalTime = 0.0f;
float Interpolator::m_deltaTime = 0.0f;
float Interpolator::m_renderTime = 0.0f;
float Interpolator::m_oldTime = 0.0f;
float Interpolator::m_simulationFraction = 0.0f;
float Interpolator::m_timeDistortion = 1.0f;
int32_t Interpolator::m_nRenderedFrames = 0;
float Interpolator::m_realTimeDistortion = 1.0f;
float Interpolator::m_lastTime = 0.0f;
float Interpolator::m_realRenderTime = 0.0f;
bool Interpolator::m_bPaused = false;
Interpolator* Interpolator::s_instance = nullptr;

namespace {

const SaveData kClockSaveData[] = {
    SaveRow::Kind("m_totalTime", reinterpret_cast<uintptr_t>(&Interpolator::m_totalTime), SDT_Plain, 1, 4, SDF_Absolute),
    SaveRow::Kind("m_deltaTime", reinterpret_cast<uintptr_t>(&Interpolator::m_deltaTime), SDT_Plain, 1, 4, SDF_Absolute),
    SaveRow::Kind("m_renderTime", reinterpret_cast<uintptr_t>(&Interpolator::m_renderTime), SDT_Plain, 1, 4, SDF_Absolute),
    SaveRow::Kind("m_oldTime", reinterpret_cast<uintptr_t>(&Interpolator::m_oldTime), SDT_Plain, 1, 4, SDF_Absolute),
    SaveRow::Kind("m_simulationFraction", reinterpret_cast<uintptr_t>(&Interpolator::m_simulationFraction), SDT_Plain, 1, 4,
                  SDF_Absolute),
    SaveRow::Kind("m_timeDistortion", reinterpret_cast<uintptr_t>(&Interpolator::m_timeDistortion), SDT_Plain, 1, 4,
                  SDF_Absolute),
    SaveRow::Kind("m_nRenderedFrames", reinterpret_cast<uintptr_t>(&Interpolator::m_nRenderedFrames), SDT_Plain, 1, 4,
                  SDF_Absolute),
    SaveRow::Kind("m_realTimeDistortion", reinterpret_cast<uintptr_t>(&Interpolator::m_realTimeDistortion), SDT_Plain, 1,
                  4, SDF_Absolute),
    SaveRow::Kind("m_lastTime", reinterpret_cast<uintptr_t>(&Interpolator::m_lastTime), SDT_Plain, 1, 4, SDF_Absolute),
    SaveRow::Kind("m_realRenderTime", reinterpret_cast<uintptr_t>(&Interpolator::m_realRenderTime), SDT_Plain, 1, 4,
                  SDF_Absolute),
};

}  // namespace

struct InterpolEntDataSaveAccess {
    static const SaveData rows[14];
};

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

void Interpolator::reset()
{
    m_totalTime = 0.0f;
    m_deltaTime = 0.0f;
    m_renderTime = 0.0f;
    m_oldTime = 0.0f;
    m_simulationFraction = 0.0f;
    m_timeDistortion = 1.0f;
    m_nRenderedFrames = 0;
    m_realTimeDistortion = 1.0f;
    m_lastTime = 0.0f;
    m_realRenderTime = 0.0f;
    m_bPaused = false;
}

void Interpolator::nextSimulateFrame(float stepLength)
{
    if (m_nRenderedFrames > 0) {
        m_oldTime = m_totalTime;
        if (m_renderTime > stepLength)
            m_renderTime = 0.0f;
        else
            m_renderTime = (m_renderTime - stepLength) * 0.95f;
    }
    m_nRenderedFrames = 0;
    m_deltaTime = stepLength;
    m_totalTime += stepLength;
}

void Interpolator::nextRenderFrame(float frameTime)
{
    m_nRenderedFrames += 1;
    const float advanced = m_timeDistortion * frameTime + m_renderTime;
    m_realRenderTime = frameTime < advanced ? frameTime : advanced;
    m_lastTime += frameTime;
    m_renderTime = m_deltaTime < advanced ? m_deltaTime : advanced;
    if (m_oldTime == m_totalTime) {
        m_simulationFraction = 0.0f;
    } else {
        float fraction = m_renderTime / (m_totalTime - m_oldTime);
        if (fraction < 0.0f)
            fraction = 0.0f;
        else if (fraction > 1.0f)
            fraction = 1.0f;
        m_simulationFraction = fraction;
    }
}

bool Interpolator::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "Interpolator", this, kClockSaveData, type);
}

bool Interpolator::restore(SaveGameData* data) { return data->readChunksOf(*this, "Interpolator", this, kClockSaveData); }

bool intStartup()
{
    Interpolator::reset();
    if (Interpolator::s_instance == nullptr)
        Interpolator::s_instance = new Interpolator;
    return true;
}

bool intShutdown()
{
    delete Interpolator::s_instance;
    Interpolator::s_instance = nullptr;
    return true;
}

bool intSave(SaveGameData* data, SaveType type)
{
    if (Interpolator::instance() == nullptr)
        return true;
    return Interpolator::instance()->save(data, type);
}

bool intRestore(SaveGameData* data)
{
    intStartup();
    return Interpolator::instance()->restore(data);
}

InterpolEntData::InterpolEntData(Ent* parent) : m_parent(parent)
{
    if (parent != nullptr)
        m_interpolGeometricPosition = parent->getPosition();
}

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
    m_oldCoordSys = quat::FromMatrix3(orientation);
    m_newCoordSys = m_oldCoordSys;
    m_interpolCoordSys = orientation;
    m_oldSimulationTime = Interpolator::m_totalTime;
}

void InterpolEntData::update(bool orient, float distanceSquared)
{
    const bool blend = orient && distanceSquared <= kBlendDistanceSquared;
    const bool zombie = m_parent->isZombie();
    if (m_oldSimulationTime != Interpolator::m_totalTime) {
        m_brandNew = false;
        m_oldSimulationTime = Interpolator::m_totalTime;
        m_oldPosition = m_newPosition;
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

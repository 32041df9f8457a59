// The formation's chunk "Formation": its rows, goals and the circle of an older game.
#include "Source/Engine/Ship/Formation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/FormationStrafeSaveRows.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/savestream.h"

namespace {

// The "Formation" chunk's version. 2: the circle strafe as its point, the turn between points and
// the last point's rotation. 1 (no version row): as its centre object, axis and direction; such a
// circle goes on from the body's bearing.
constexpr uint32_t kChunkVersion = 2;

// What a load reads beside the members: the version and a version 1 circle (game thread only).
struct LoadedRows {
    uint32_t version = 1;
    bool active = false;
    bool clockwise = false;
    bool faceTarget = false;
    EntID centre;
    float radius = 0.0f;
    float height = 0.0f;
    vector3 axis;
};
LoadedRows g_loaded;

template <class T>
uintptr_t At(T& member)
{
    return reinterpret_cast<uintptr_t>(&member);
}

template <size_t A, size_t B>
constexpr std::array<SaveData, A + B> Join(const SaveData (&a)[A], const SaveData (&b)[B])
{
    std::array<SaveData, A + B> rows{};
    std::copy(std::begin(a), std::end(a), rows.begin());
    std::copy(std::begin(b), std::end(b), rows.begin() + A);
    return rows;
}

template <size_t A, size_t B>
constexpr std::array<SaveData, A + B> Join(const std::array<SaveData, A>& a, const SaveData (&b)[B])
{
    std::array<SaveData, A + B> rows{};
    std::copy(a.begin(), a.end(), rows.begin());
    std::copy(std::begin(b), std::end(b), rows.begin() + A);
    return rows;
}

// A quaternion no rotation has: the circle's last point is still to be found (postRestore).
bool Unset(const quat& q) { return q.w == 0.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f; }

}  // namespace

struct FormationSaveRows {
    static const SaveData head[12];
    static const SaveData written[1];
    static const SaveData read[8];
};

constexpr SaveData FormationSaveRows::head[12] = {
    SaveRow::Pointer<FormationController>("m_formationController", QV_SAVE_OFFSET(Formation, m_controller), 1, SDF_Determ),
    SaveRow::Pointer<Squadron>("m_squadron", QV_SAVE_OFFSET(Formation, m_squadron), 1, SDF_Determ),
    SaveRow::Plain("m_pointShips", QV_SAVE_OFFSET(Formation, m_pointShips), 1, 1, SDF_Determ),
    SaveRow::Plain("m_newGoal", QV_SAVE_OFFSET(Formation, m_newGoal), 1, 1, SDF_Determ),
    SaveRow::Plain("m_currentReinitializeTime", QV_SAVE_OFFSET(Formation, m_currentReinitializeTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_pathRecalculateTime", QV_SAVE_OFFSET(Formation, m_pathRecalculateTime), 4, 1, SDF_Determ),
    SaveRow::Embedded<FormationTargetInfo>("m_originalGoal", QV_SAVE_OFFSET(Formation, m_originalGoal), 1, SDF_Determ),
    SaveRow::Plain("m_goalAge", QV_SAVE_OFFSET(Formation, m_goalAge), 4, 1, SDF_Determ),
    SaveRow::Plain("m_flightManeuverInProgress", QV_SAVE_OFFSET(Formation, m_flightManeuverInProgress), 1, 1, SDF_Determ),
    SaveRow::Plain("m_inverted", QV_SAVE_OFFSET(Formation, m_inverted), 1, 1, SDF_Determ),
    SaveRow::Plain("m_hasTarget", QV_SAVE_OFFSET(Formation, m_hasTarget), 1, 1, SDF_Determ),
    SaveRow::Custom("m_formationGoals", QV_SAVE_OFFSET(Formation, m_formationGoals), &Formation::SaveGoals,
                    &Formation::LoadGoals, SDF_Determ),
};

namespace {

bool SaveChunkVersion(void*, SaveGameData* data, SaveType)
{
    return data->getStream()->writeEntry(&kChunkVersion, 4);
}

}  // namespace

// The version is written from the constant (one 4-byte entry, as a plain row writes it) and read
// into the load's record, with the rows of a version 1 circle.
constexpr SaveData FormationSaveRows::written[1] = {
    SaveRow::Custom("m_chunkVersion", 0, &SaveChunkVersion, nullptr, SDF_Determ),
};
const SaveData FormationSaveRows::read[8] = {
    SaveRow::Kind("m_chunkVersion", At(g_loaded.version), SDT_Plain, 1, 4, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeActive", At(g_loaded.active), SDT_Plain, 1, 1, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeClockwise", At(g_loaded.clockwise), SDT_Plain, 1, 1, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeFaceTarget", At(g_loaded.faceTarget), SDT_Plain, 1, 1, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeCentre", At(g_loaded.centre), SDT_EntID, 1, 4, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeRadius", At(g_loaded.radius), SDT_Plain, 1, 4, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeHeight", At(g_loaded.height), SDT_Plain, 1, 4, SDF_Determ | SDF_Absolute),
    SaveRow::Kind("m_strafeAxis", At(g_loaded.axis), SDT_Plain, 3, 4, SDF_Determ | SDF_Absolute),
};

namespace {

// The members' rows: the flight's, then the circle strafe's.
constexpr std::array<SaveData, 19> kRows = Join(FormationSaveRows::head, FormationStrafeSaveRows::rows);
constexpr std::array<SaveData, 20> kWrittenRows = Join(kRows, FormationSaveRows::written);
const std::array<SaveData, 27> kReadRows = Join(kRows, FormationSaveRows::read);

}  // namespace

bool Formation::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kWrittenRows>(data, *this, "Formation", this, type) && EntRigidBody::save(data, type);
}

bool Formation::restore(SaveGameData* data)
{
    g_loaded = LoadedRows();
    const bool read = data->readChunksOf(*this, "Formation", this, kReadRows);
    // Taken out at once: the record holds an object reference no longer than the load.
    const LoadedRows loaded = g_loaded;
    g_loaded = LoadedRows();
    if (!read)
        return false;
    if (loaded.version < 2 && loaded.active) {
        // The point circled is the centre object; the last point's rotation is found from the
        // body's bearing once every object is back. Until then the point's fixed position, which
        // an object's point does not use, holds the axis.
        m_circleStrafing = true;
        m_circlestrafeRadius = loaded.radius;
        m_circlestrafeHeight = loaded.height;
        m_circleStrafeAngle = loaded.faceTarget ? 90.0f : 0.0f;
        m_circleStrafeTarget = DynamicPoint();
        m_circleStrafeTarget.m_Type = DynamicPoint::SpaceObject;
        m_circleStrafeTarget.m_EntID = loaded.centre;
        m_circleStrafeTarget.m_Position = loaded.axis;
        m_circleStrafeTarget.m_OffsetInBodySpace = false;
        m_circleStrafeAdder = circleStrafeStep(loaded.axis, loaded.clockwise);
        m_circleStrafeCurrent = quat(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return EntRigidBody::restore(data);
}

void Formation::postRestore(SaveGameData* data)
{
    m_restoring = false;
    EntRigidBody::postRestore(data);
    resumeSavedCircle();
    // The body restores its controllers by reference; one restored without it is attached again.
    if (m_controller != nullptr && m_rigidBody != nullptr && !m_controller->isControllingRigidBody())
        m_rigidBody->addController(m_controller);
}

void Formation::resumeSavedCircle()
{
    if (!m_circleStrafing || !Unset(m_circleStrafeCurrent))
        return;
    const vector3 axis = m_circleStrafeTarget.m_Position;
    m_circleStrafeTarget.m_Position = vector3::zero;
    m_circleStrafeTarget.invalidate();
    m_circleStrafeCurrent = AttackStyleMath::circleFrame(axis, getPosition() - m_circleStrafeTarget.getPosition());
}

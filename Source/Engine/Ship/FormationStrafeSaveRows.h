// The circle strafe's rows of both editions' "Formation" records: the same seven members in the
// same order, wherever each edition's record places them. Included by the record files, after the
// edition's Formation.h.
#pragma once

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship/Formation.h"

struct FormationStrafeSaveRows {
    static constexpr SaveData rows[7] = {
        SaveRow::Plain("m_circleStrafing", QV_SAVE_OFFSET(Formation, m_circleStrafing), 1, 1, SDF_Determ),
        SaveRow::Plain("m_circlestrafeRadius", QV_SAVE_OFFSET(Formation, m_circlestrafeRadius), 4, 1, SDF_Determ),
        SaveRow::Plain("m_circlestrafeHeight", QV_SAVE_OFFSET(Formation, m_circlestrafeHeight), 4, 1, SDF_Determ),
        SaveRow::Plain("m_circleStrafeAngle", QV_SAVE_OFFSET(Formation, m_circleStrafeAngle), 4, 1, SDF_Determ),
        SaveRow::Embedded<DynamicPoint>("m_circleStrafeTarget", QV_SAVE_OFFSET(Formation, m_circleStrafeTarget), 1,
                                        SDF_Determ),
        SaveRow::Plain("m_circleStrafeAdder", QV_SAVE_OFFSET(Formation, m_circleStrafeAdder), 4, 4, SDF_Determ),
        SaveRow::Plain("m_circleStrafeCurrent", QV_SAVE_OFFSET(Formation, m_circleStrafeCurrent), 4, 4, SDF_Determ),
    };
};

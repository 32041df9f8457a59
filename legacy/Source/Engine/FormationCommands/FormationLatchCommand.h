// The legacy formation's latch command: the formation flies to a point above the target's latch
// point, descends onto it and latches every ship there (a salvage latch uses the ships' salvage
// offsets). A formation that drifts too far from the point while descending starts again from
// above. States: 0 start, 1 above the point, 2 descending, 3 latched. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class EntWithMesh;

class FormationLatchCommand : public FormationCommand {
public:
    enum State : int32_t { Start = 0, Above = 1, Descending = 2, Latched = 3 };

    FormationLatchCommand(Formation* formation, const EntID& target, const vector3& pointInBS,
                          const matrix3& rotationInBS, bool salvage);
    explicit FormationLatchCommand(SaveGameData* data) : FormationCommand(data) {}

    int32_t update(float dt) override;
    Type getType() const override { return Latch; }
    // Every ship latched to the target lets go.
    void emergencyCleanUp() override;
    bool isLatched() const { return m_State == Latched; }

    void flyToAboveLatchPoint(EntWithMesh* target);
    void flyDownToLatchPoint(EntWithMesh* target);
    void latch(EntWithMesh* target);

    // "FormationLatchCommand": target, point, rotation, state, salvage flag; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "FormationLatchCommand"; }

    EntID m_latchWith;
    // In the target's body axes.
    vector3 m_latchPointInBS;
    matrix3 m_latchRotationInBS = matrix3::ident;
    int32_t m_State = Start;
    bool m_salvage = false;

private:
    // The flight to the point on the target, `lift` above it along the latch rotation's up row.
    void flyToLatchPoint(EntWithMesh* target, float lift, bool descending);
};

// This edition's formation-controller record: all 21 rows of FormationController.cpp's table, the
// orient target last; and its post-restore, which is the controller base's.
// No include guard: read once, in FormationController.cpp.

constexpr size_t kFormationControllerRecordRows = 21;

void FormationController::postRestore(SaveGameData* data) { AdvRigidBodyController::postRestore(data); }

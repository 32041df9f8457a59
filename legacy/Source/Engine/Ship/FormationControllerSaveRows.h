// The legacy formation-controller record: the first 19 rows of FormationController.cpp's table,
// without the orient target (the legacy controller has none to steer by); its post-restore is the
// controller base's.
// No include guard: read once, in FormationController.cpp.

constexpr size_t kFormationControllerRecordRows = 19;

void FormationController::postRestore() { AdvRigidBodyController::postRestore(); }

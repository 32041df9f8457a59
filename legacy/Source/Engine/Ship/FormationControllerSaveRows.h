// The legacy formation-controller record: the first 19 rows of FormationController.cpp's table,
// without the orient target (the legacy controller has none to steer by); its post-restore is the
// controller base's. A loaded controller is a saved one, so its restoring constructor is registered
// here with the record.
// No include guard: read once, in FormationController.cpp.
#include "Source/Engine/SaveGameObjectRegistry.h"

constexpr size_t kFormationControllerRecordRows = 19;

void FormationController::postRestore() { AdvRigidBodyController::postRestore(); }

namespace {

SaveObject* RestoredFormationController(SaveGameData* data) { return new FormationController(data); }
const bool kFormationControllerRegistered = [] {
    SaveGameObjectRegistry::registerClass("FormationController", &RestoredFormationController);
    return true;
}();

}  // namespace

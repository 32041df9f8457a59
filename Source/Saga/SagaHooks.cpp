#include "Source/Saga/SagaHooks.h"

namespace {
SagaHooks::Table gHooks;
}

namespace SagaHooks {
void install(const Table& table) { gHooks = table; }
void uninstall() { gHooks = Table(); }
const Table& get() { return gHooks; }
}  // namespace SagaHooks

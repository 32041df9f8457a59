/*
 * Holds one process-wide copy of the hook table, its pointers null until install.
 */
#include "Source/Saga/SagaHooks.h"

namespace {
SagaHooks::Table gSagaHooks;
}

namespace SagaHooks {
void install(const Table& table) { gSagaHooks = table; }
void uninstall() { gSagaHooks = Table(); }
const Table& get() { return gSagaHooks; }
}  // namespace SagaHooks

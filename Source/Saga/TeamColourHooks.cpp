#include "Source/Saga/TeamColourHooks.h"

namespace {
TeamColourHooks::Table gHooks;
}

namespace TeamColourHooks {
void install(const Table& table) { gHooks = table; }
void uninstall() { gHooks = Table(); }
const Table& get() { return gHooks; }
}  // namespace TeamColourHooks

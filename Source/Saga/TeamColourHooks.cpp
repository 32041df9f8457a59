/*
 * Keeps one shared copy of the hook table, whose pointers are null until install.
 */
#include "Source/Saga/TeamColourHooks.h"

namespace {
TeamColourHooks::Table gTeamColourHooks;
}

namespace TeamColourHooks {
void install(const Table& table) { gTeamColourHooks = table; }
void uninstall() { gTeamColourHooks = Table(); }
const Table& get() { return gTeamColourHooks; }
}  // namespace TeamColourHooks

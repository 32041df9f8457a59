// The targets the commands would pick first, as far as the order feedback asks: no resource is
// found without a target.
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Selection.h"

// stand-in: qv_orders_prevel
Ent* ResourceCommand::getBestTarget(Squadron*) { return nullptr; }

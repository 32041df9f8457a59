// The Lua text that tests a scripted event entry's condition: it leaves the condition's value in
// the global "g_booltest", which the event reads to know whether its block is done.
#pragma once

#include <string>

namespace SagaEventCondition {

// The condition in parentheses, so that a condition with statements of its own is refused as a
// whole rather than run in part.
inline std::string Check(const std::string& condition) { return "g_booltest=(" + condition + ")"; }

}  // namespace SagaEventCondition

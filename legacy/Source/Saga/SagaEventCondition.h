// The Lua text that tests a scripted event entry's condition: it leaves the condition's value in
// the global "g_booltest", which the event reads to know whether its block is done.
#pragma once

#include <string>

namespace SagaEventCondition {

// This edition's scripts give the condition as it stands after the assignment, with nothing
// around it: "a or b" is "g_booltest=a or b".
inline std::string Check(const std::string& condition) { return "g_booltest=" + condition; }

}  // namespace SagaEventCondition

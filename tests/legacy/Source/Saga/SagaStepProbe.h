// Makes the running host's script steps visible to the stand-in recorder: a rule of its own that
// alerts "Saga::update" on every step with time, and the state's alerts recorded as calls. The
// suites of the tick and the game task see where the step comes among the others.
#pragma once

#include "Source/Engine/StandIn.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace SagaKit {

// Installs the rule in the running host (there must be one); the alerts stay recorded until
// StopRecordingScriptSteps.
inline void RecordScriptSteps()
{
    LuaSetErrorFunc([](const char* text) { StandIn::record(text); });
    Saga::i()->getLuaConfig()->RunString("function SagaStepProbe() _ALERT('Saga::update') end", false);
    Saga::i()->ruleSystem().Rule_Add("SagaStepProbe");
}

inline void StopRecordingScriptSteps() { LuaSetErrorFunc(nullptr); }

}  // namespace SagaKit

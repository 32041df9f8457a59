// The command by which two ships form a hyperspace gate. So far its state, which the carrier's
// hold reads; the ship commands issue completes it in place.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"

enum FormHyperspaceGateState : int32_t {
    FORMHYPERSPACEGATESTATE_Ready = 2,
};

class FormHyperspaceGateCommand : public Command {
public:
    FormHyperspaceGateCommand() : Command(COMMAND_FormHyperspaceGate) {}
    int32_t m_State = 0;
};

// The pan states as this edition keeps them: flags that its pan key commands set and clear (a
// latch's count is its flag: 1 down, 0 up; no keys are kept), and the pan modifier, which the
// modifier key or either of the last two pan states holds.
#include "Source/Engine/CameraTuning.h"
#include "legacy/Source/Engine/CameraTuningPan.h"

#include "Source/Platform/PlatInterfaces.h"

bool CameraTuning::IsStateDown(PanState s)
{
    if (s < 0 || s >= PanStateCount)
        return false;
    return panStates[s].count != 0;
}

// Without key combinations behind the states, a latch is the state set down.
void CameraTuning::LatchPanState(int32_t s) { cameraSetPanState(s, true); }

void cameraSetPanState(int32_t state, bool down)
{
    CameraTuning* tuning = CameraTuning::i();
    if (tuning == nullptr || state < 0 || state >= CameraTuning::PanStateCount)
        return;
    tuning->panStates[state].count = down ? 1 : 0;
}

bool mscrIsPanModifier()
{
    CameraTuning* tuning = CameraTuning::i();
    if (tuning == nullptr)
        return false;
    const InputInterface* input = InputInterface::i();
    if (input != nullptr && input->keyIsDown(tuning->panModifierKey))
        return true;
    return tuning->IsStateDown(static_cast<CameraTuning::PanState>(4)) ||
           tuning->IsStateDown(static_cast<CameraTuning::PanState>(5));
}

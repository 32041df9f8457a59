// The pan keys' latches and the pan modifier, read from core input.
#include "Source/Engine/CameraTuning.h"

bool CameraTuning::IsStateDown(PanState s)
{
    // PanStateCount is itself a PanState value, 6, and lies just past the array, so it is refused
    // too.
    if (s < 0 || s >= PanStateCount)
        return false;
    CIKeyCombo& latch = panStates[s];
    const CoreInput* input = CoreInput::i();
    if (input != nullptr && input->KeyComboIsActive(latch))
        return true;
    // Asking also changes state: once the combination is no longer active, the direction stays up
    // until LatchPanState stores a new one.
    latch.count = 0;
    return false;
}

void CameraTuning::LatchPanState(int32_t s)
{
    const CoreInput* input = CoreInput::i();
    if (s >= 0 && s < PanStateCount && input != nullptr)
        panStates[s] = input->KeyComboGetResolving();
}

bool mscrIsPanModifier()
{
    const CameraTuning* tuning = CameraTuning::i();
    const CoreInput* input = CoreInput::i();
    return tuning != nullptr && input != nullptr && input->KeyStateGet(tuning->panModifierKey).down;
}

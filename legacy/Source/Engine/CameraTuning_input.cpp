// The pan keys and the pan modifier, read from the platform's input: a pan key is down while every
// key of its latched combination is (a latch that is not is cleared). Latching a combination from
// the keys being pressed comes with the game's Lua library, which binds the pan keys.
#include "Source/Engine/CameraTuning.h"

#include "Source/Platform/PlatInterfaces.h"

bool CameraTuning::IsStateDown(PanState s)
{
    if (s < 0 || s >= PanStateCount)
        return false;
    CIKeyCombo& latch = panStates[s];
    const InputInterface* input = InputInterface::i();
    bool down = input != nullptr && latch.count > 0;
    for (int k = 0; down && k < latch.count && k < 4; ++k)
        down = input->keyIsDown(latch.keys[k]);
    if (!down)
        latch.count = 0;
    return down;
}

bool mscrIsPanModifier()
{
    const CameraTuning* tuning = CameraTuning::i();
    const InputInterface* input = InputInterface::i();
    return tuning != nullptr && input != nullptr && input->keyIsDown(tuning->panModifierKey);
}

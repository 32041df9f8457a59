// The view's tuning in this edition: an absent key keeps its value quietly.
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/CameraTuningReader.h"

void CameraTuningReader::View(CameraTuning& tuning)
{
    Float("nearClip", tuning.nearClip);
    Float("farClip", tuning.farClip);
    Float("verticalFOV", tuning.verticalFOV);
}

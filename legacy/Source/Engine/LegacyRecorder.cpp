#include "Source/Engine/LegacyRecorder.h"

Recorder* Recorder::i()
{
    static Recorder recorder;
    return &recorder;
}

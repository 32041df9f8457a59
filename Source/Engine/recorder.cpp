#include "Source/Engine/recorder.h"

Recorder* Recorder::ms_instance = nullptr;

Recorder* Recorder::i()
{
    if (ms_instance == nullptr)
        ms_instance = new Recorder;
    return ms_instance;
}

void Recorder::release()
{
    delete ms_instance;
    ms_instance = nullptr;
}

bool Recorder::shutdown()
{
    release();
    return true;
}

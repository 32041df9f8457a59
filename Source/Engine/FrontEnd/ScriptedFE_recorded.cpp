// The scripted front end's recorded game: a script's choice of a recording to play, which both
// editions' front ends share.
#include "Source/Engine/FrontEnd/ScriptedFE.h"

#include "Source/Engine/recorder.h"
#include "src/Shared/Cross/Debug/Debug.h"

void ScriptedFE::SetRecordedGame(const char* file)
{
    Recorder* recorder = Recorder::i();
    const int32_t status = recorder != nullptr ? recorder->loadRecordedGame(file, false) : Recorder::Status_Nothing;
    if (status == Recorder::Status_Loaded || status == Recorder::Status_LoadedUnended)
        dbTracefAux("FE -- playing the recorded game %s", file != nullptr ? file : "");
    else
        dbTracefAux("FE -- the recorded game %s did not load", file != nullptr ? file : "");
}

// The author's controls both editions share: play the test cinematic at the world origin or at the
// one selected object (the edition's playTestCinematicAt), step through it, pause it, and switch
// the interface's cinematic debug display.
#include "Source/Engine/NIS/NISDebug.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/mainuiRender.h"

namespace {

void Seek(float dt)
{
    if (NISManager* manager = NISManager::i())
        manager->seekForward(dt);
}

}  // namespace

void NISDebug::play() { playTestCinematicAt(vector3::zero, matrix3::ident); }

void NISDebug::playRelative()
{
    const Selection* selection = s_selection != nullptr ? s_selection() : nullptr;
    if (selection == nullptr || selection->size() != 1)
        return;
    const Ent* object = *selection->begin();
    if (object == nullptr)
        return;
    playTestCinematicAt(object->getPosition(), object->getCoordSys());
}

void NISDebug::rewind() { Seek(-1.0f); }
void NISDebug::rewindLots() { Seek(-10.0f); }
void NISDebug::jumpForward() { Seek(1.0f); }
void NISDebug::jumpForwardLots() { Seek(10.0f); }

void NISDebug::pauseToggle()
{
    if (NISManager* manager = NISManager::i())
        manager->pauseToggle();
}

void NISDebug::showInfo() { muiShowNISDebugToggle(); }

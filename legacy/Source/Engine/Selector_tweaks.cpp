// The legacy selector's two tuning values: the least screen radius of a selection circle, so that a
// far object is still hit near its centre, and the share of an object's screen square a band box
// must cover before the object is being selected.
#include "Source/Engine/Selector.h"

#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"

float selectorTwkMinSelectionCircleRadius = 0.01f;
float selectorTwkSelectionAreaNeeded = 0.25f;

void selectorRegisterTweaks()
{
    const int real = sctGetTypeTag(SCT_Real32);
    sctRegisterGlobal("selectorTwkMinSelectionCircleRadius", &selectorTwkMinSelectionCircleRadius, real, 0, "real32",
                      "the minimum selection circle radius a ship will have");
    sctRegisterGlobal("selectorTwkSelectionAreaNeeded", &selectorTwkSelectionAreaNeeded, real, 0, "real32",
                      "the amount of area a bandbox has to cover before a ship is 'selecting'");
}

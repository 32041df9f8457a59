// The selector's tuning values, registered as tweakable globals.
#include "Source/Engine/Selector.h"

#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"

// rectDrag asks for strictly more than this share: at 0.25 an object covered by exactly a quarter
// is left out, and one covered by 0.3 is taken.
float selectorTwkSelectionAreaNeeded = 0.25f;
// Below this radius findMouseOverCandidates tests a plain circle instead of the target's own
// shape: 0.008 goes to isPointInCircle, exactly 0.01 to intersectPoint.
float selectorTwkMinSelectionCircleRadius = 0.01f;
float selectorTwkMouseRectWidth = 0.01f;
float selectorTwkMouseRectHeight = 0.01f;

void selectorRegisterTweaks()
{
    const int real = sctGetTypeTag(SCT_Real32);
    sctRegisterGlobal("selectorTwkSelectionAreaNeeded", &selectorTwkSelectionAreaNeeded, real, 0, "real32",
                      "fraction of an object's screen square that a band box must cover to select it");
    sctRegisterGlobal("selectorTwkMinSelectionCircleRadius", &selectorTwkMinSelectionCircleRadius, real, 0, "real32",
                      "smallest screen radius of a selection circle");
    sctRegisterGlobal("selectorTwkMouseRectWidth", &selectorTwkMouseRectWidth, real, 0, "real32",
                      "width of the mouse's selection rectangle");
    sctRegisterGlobal("selectorTwkMouseRectHeight", &selectorTwkMouseRectHeight, real, 0, "real32",
                      "height of the mouse's selection rectangle");
}

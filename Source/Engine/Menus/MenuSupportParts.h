// What both editions' menu support shares beside its drawing: handing a dialog's two answers to
// one caller, and the geometry of the line from a point to a target's circle.
#pragma once

#include <algorithm>
#include <cmath>

#include "Source/Mathlib/vector2.h"
#include "Source/UserInterface/UIDialogOutcome.h"

namespace MenuSupport {

// The answers go to this caller alone: callbacks of an earlier question and commands a script gave
// the dialog when it last showed it are dropped. A null callback answers nothing.
inline void AnswerOnlyTo(UI::UIDialogOutcome& dialog, UI::UIDialogOutcome::Callback accept,
                         UI::UIDialogOutcome::Callback cancel)
{
    dialog.DisconnectSlots();
    dialog.m_acceptScript.clear();
    dialog.m_cancelScript.clear();
    if (accept != nullptr)
        dialog.m_acceptCallbacks.push_back(accept);
    if (cancel != nullptr)
        dialog.m_cancelCallbacks.push_back(cancel);
}

// For a target off the screen (drawing coordinates, 0 to 1): the point out through the edge it
// lies beyond. A target at the screen's centre gives no edge to point at (the scale would divide
// by zero): false then.
inline bool EdgeTowards(const vector2& centre, vector2& edge)
{
    const float h = centre.x - 0.5f;
    const float v = centre.y - 0.5f;
    const float larger = std::max(h, v);
    if (larger == 0.0f)
        return false;
    edge = vector2(-h / larger, -v / larger);
    return true;
}

// Where a line from `from` meets the circle of `radius` round `centre`, its x shrunk by `xScale`
// (the screen's width over its height) so that the circle is round on the screen.
inline vector2 CircleEdgeFrom(const vector2& from, const vector2& centre, float radius, float xScale)
{
    vector2 toCentre(centre.x - from.x, centre.y - from.y);
    const float length = std::sqrt(toCentre.x * toCentre.x + toCentre.y * toCentre.y);
    if (length > 0.0f) {
        toCentre.x = toCentre.x / length * radius / xScale;
        toCentre.y = toCentre.y / length * radius;
    }
    return vector2(centre.x - toCentre.x, centre.y - toCentre.y);
}

}  // namespace MenuSupport

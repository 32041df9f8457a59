// The interface engine's ties to this edition's core input and display: the cursor's position
// (normalised, y up from the bottom), the scene's sub-view a state keeps working in, the cursor
// captured while a band box is dragged, and the input given back when the engine goes.
#include "Source/Engine/MainUIImpl.h"

#include <algorithm>

#include "Source/Mathlib/vector4.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxDisplay.h"

namespace {

// Core input's normalised cursor runs up from the bottom of the window, as the screen targets and
// the sub-views' rectangles do: it is taken as it is.
bool CursorFromInput(float& x, float& y)
{
    x = y = 0.5f;
    const CoreInput* input = CoreInput::i();
    if (input == nullptr || !input->CursorPosGet(CI_SPACE_NORMALISED, x, y)) {
        x = y = 0.5f;
        return false;
    }
    return true;
}

}  // namespace

bool (*MainUIImpl::s_cursorPosition)(float& x, float& y) = CursorFromInput;

void MainUIImpl::lockSceneSubView()
{
    // The interface keeps working in the scene's sub-view the cursor was in when the state
    // began, wherever the cursor goes after.
    float x = 0.5f, y = 0.5f;
    s_cursorPosition(x, y);
    const int previousMask = GFX_subviewsGetMask();
    const int count = GFX_subviewsApplyMask(SUBVIEW_Scene);
    for (int position = 0; position < count; ++position) {
        const int global = GFX_subviewsGetGlobalIndex(position);
        // Left, right, one vertical edge, the other, as fractions of the display.
        vector4 fractions(0.0f, 1.0f, 0.0f, 1.0f);
        GFX_subviewsGetViewport(global, nullptr, &fractions);
        const float top = std::min(fractions.z, fractions.w), bottom = std::max(fractions.z, fractions.w);
        if (fractions.x <= x && x <= fractions.y && top <= y && y <= bottom) {
            m_viewLock[0] = fractions.x;
            m_viewLock[1] = top;
            m_viewLock[2] = fractions.y;
            m_viewLock[3] = bottom;
            m_viewLockIndex = global;
            break;
        }
    }
    GFX_subviewsApplyMask(previousMask);
}

void MainUIImpl::setBandBoxing(bool on)
{
    if (on == m_bandBoxing)
        return;
    m_bandBoxing = on;
    if (CoreInput* input = CoreInput::i()) {
        input->CursorCaptureEnable(on);
        m_cursorCaptured = on;
    }
}

void MainUIImpl::releaseInput()
{
    if (m_cursorCaptured && CoreInput::i() != nullptr)
        CoreInput::i()->CursorCaptureEnable(false);
    if (m_cameraActive && CoreInput::i() != nullptr)
        CoreInput::i()->CursorDeltaEnable(false);
}

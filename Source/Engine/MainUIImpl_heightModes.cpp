// The move disc's height and depth modes: Shift (or a held left button) lifts the disc into its
// height mode, Control in the mine-radius state gives the depth mode. Entering either from neither
// hides the cursor (the edition may lock the mouse too) and gives the left button to the disc;
// leaving the last of them gives both back.
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_discSeams.h"

namespace {

// Windows virtual keys of the modifiers the modes read.
constexpr int32_t kDiscShift = 16;
constexpr int32_t kDiscControl = 17;

}  // namespace

void MainUIImpl::enterMovepadHeightMode()
{
    const bool already = m_movepad.isHeightMode() || m_movepad.isDepthMode();
    if (m_state == MUI_MineRadiusState && isKeyHeld(kDiscControl)) {
        if (m_movepad.isDepthMode())
            return;
        m_movepad.setDepthMode(true);
    } else {
        if (!m_left.held && !isKeyHeld(kDiscShift))
            return;
        if (m_movepad.isHeightMode())
            return;
        m_movepad.setHeightMode(true);
    }
    if (already)
        return;
    MainUIDisc::LockMouse(true);
    ++m_cursorHideCount;
    m_leftHold = &uiMoveHold;
}

bool MainUIImpl::leaveMovepadHeightMode()
{
    bool switched = false;
    if (!isKeyHeld(kDiscShift) && m_movepad.isHeightMode()) {
        m_movepad.setHeightMode(false);
        switched = true;
    }
    if (!isKeyHeld(kDiscControl) && m_movepad.isDepthMode()) {
        m_movepad.setDepthMode(false);
        switched = true;
    }
    if (!switched || m_movepad.isHeightMode() || m_movepad.isDepthMode())
        return false;
    MainUIDisc::LockMouse(false);
    if (m_cursorHideCount > 0)
        --m_cursorHideCount;
    m_holdsHeightMode = false;
    m_leftHold = &uiNULL;
    return true;
}

// The interface engine's mouse as this edition has it: the mouse's tuning values (registered by
// the shared MainUIImpl_buttons.cpp, the band box's threshold the system's drag distance), the
// cursor's seams over this edition's system input, the camera's drag by the locked mouse's
// movement, the end of a left drag (nothing while the camera drags; the disc's height drag, then
// the band box's pick), and the middle button's focus. The presses, holds and releases both
// editions share are MainUIImpl_buttons.cpp's, over this edition's MainUIImpl_mouseSeams.h; what a
// click does by state, MainUIImpl_clickDispatch.cpp's. Timing is the interface's own clock: it
// reaches the simulation only as the orders the clicks give.
#include <cmath>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Platform/PlatInterfaces.h"

bool muiTwkLeftClickCancels = false;
bool muiTwkLeftClickAcknowledges = true;
bool muiTwkLeftClickSnaps = true;
float muiTwkMaxDistanceForGroupSelection = 500.0f;
float muiTwkBandBoxThreshold = 0.003f;
float muiTwkCameraDragThreshold = 0.01f;
float muiTwkMouseClickSpeed = 3.0f;

namespace {

constexpr uint32_t kPressUnwatched = 1u << SF_Unwatched;

// The system cursor (y up from the bottom); false without the system input.
bool PressSystemCursor(float& x, float& y)
{
    SysInputInterface* system = SysInputInterface::i();
    if (system == nullptr)
        return false;
    system->GetCursorPos(x, y);
    return true;
}

void PressSetSystemCursor(float x, float y)
{
    if (SysInputInterface* system = SysInputInterface::i())
        system->SetCursorPos(x, y);
}

// The locked mouse's movement since the last poll.
bool PressCursorDelta(float& dx, float& dy)
{
    dx = dy = 0.0f;
    const InputInterface* input = InputInterface::i();
    if (input == nullptr)
        return false;
    input->getCursorDelta(dx, dy);
    return true;
}

}  // namespace

bool (*MainUIImpl::s_cursorDelta)(float& dx, float& dy) = PressCursorDelta;
void (*MainUIImpl::s_setCursor)(float x, float y) = PressSetSystemCursor;
bool (*MainUIImpl::s_cursorPosition)(float& x, float& y) = PressSystemCursor;
void (*MainUIImpl::s_activateScreen)(const char* name) = nullptr;

// ---- The camera's drag ---------------------------------------------------------------------------

void MainUIImpl::uiCameraMotion(MainUIImpl*)
{
    float dx = 0.0f, dy = 0.0f;
    if (!s_cursorDelta(dx, dy) || g_pCameraCommand == nullptr)
        return;
    g_pCameraCommand->cameraMouseMoved(dx, dy);
}

// ---- The end of a left drag ---------------------------------------------------------------------

void MainUIImpl::onDragEndLeft(bool cancel)
{
    // The camera's drag owns the mouse: the left drag ends without effect.
    if (inCameraMotion())
        return;
    if (isHeightDragState(m_state)) {
        m_holdsHeightMode = false;
        if (leaveMovepadHeightMode())
            placeCursorOnDisc();
    }
    if (m_state == MUI_BandBoxState) {
        if (!cancel && !m_selector.getSelecting().empty()) {
            const Selection boxed(kPressUnwatched, m_selector.getSelecting());
            selectionProcess(boxed, true);
        }
        m_selector.clearSelecting();
        m_bandBoxRect.width = m_bandBoxRect.height = 0.0f;
        setUIState(MUI_NormalState);
    }
    m_leftHold = &uiNULL;
    m_heldLeftIsBandBox = false;
}

// ---- Middle button -------------------------------------------------------------------------------

void MainUIImpl::pressMiddle()
{
    ++m_middlePresses;
    const Selection& set = m_selector.getSelected().empty() ? m_selector.getSelectedUncontrollable()
                                                            : m_selector.getSelected();
    if (set.empty() || g_pCameraCommand == nullptr)
        return;
    if (getSensorsViewMode() == 1 && m_sensorsManager != nullptr && g_pCameraCommand->isFocussed(set))
        m_sensorsManager->dragFocus(set);
    else
        g_pCameraCommand->focus(set, true, false, true);
}


// The interface engine's ties to this edition's input and display. The display has one scene view,
// so a state works in the whole screen; a band box leaves the cursor free (only the camera's drag
// and the lifted disc lock the mouse); and an engine that goes while it holds the mouse locked
// gives the lock back, so that the front end or the next game finds the cursor free.
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/MainUIImpl_discSeams.h"

void MainUIImpl::lockSceneSubView()
{
    m_viewLock[0] = m_viewLock[1] = 0.0f;
    m_viewLock[2] = m_viewLock[3] = 1.0f;
}

void MainUIImpl::setBandBoxing(bool on) { m_bandBoxing = on; }

void MainUIImpl::releaseInput()
{
    // The camera's drag holds one lock; the disc lifted into its height or depth mode holds
    // another, also while the camera's drag has its height mode put aside.
    if (m_cameraActive) {
        MainUIDisc::LockMouse(false);
        m_cameraActive = false;
    }
    if (m_movepad.isHeightMode() || m_movepad.isDepthMode() || m_heightModeSuspended)
        MainUIDisc::LockMouse(false);
}

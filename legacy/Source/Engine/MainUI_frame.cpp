// The interface's part of a drawn frame as far as the world frame calls it: once the viewer has
// chosen what is drawn, the selection targets and the mouse-over follow the cursor and a dragged
// band box picks what it holds.
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"

void MainUI::renderTimeUpdate(float dt)
{
    m_impl->updateSelTargs();
    m_impl->doBandbox(dt);
}

// The facade's mouse: the main game region's button events go to the engine as they come (both
// editions' facades); the cursor-hide count.
#include "Source/Engine/MainUI.h"

#include "Source/Engine/MainUIImpl.h"

void MainUI::pressLeft() { m_impl->pressLeft(); }
void MainUI::doublePressLeft() { m_impl->doublePressLeft(); }
void MainUI::doubleReleaseLeft() { m_impl->doubleReleaseLeft(); }
void MainUI::holdLeft() { m_impl->holdLeft(); }
void MainUI::releaseLeft() { m_impl->releaseLeft(); }
void MainUI::pressRight() { m_impl->pressRight(); }
void MainUI::holdRight() { m_impl->holdRight(); }
void MainUI::releaseRight() { m_impl->releaseRight(); }
void MainUI::pressMiddle() { m_impl->pressMiddle(); }
void MainUI::resetKeys() { m_impl->resetKeys(); }

void MainUI::hideCursor(bool hide) { m_impl->m_cursorHideCount += hide ? 1 : -1; }

void MainUI::showCursor(bool show) { m_impl->m_cursorHideCount = show ? 0 : 1; }

int MainUI::getCursorHideCount() const { return m_impl->m_cursorHideCount; }

// The facade's letterbox requests, both editions': in and out with their sounds, and the switch
// that refuses further moves of the bars.
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"

void MainUI::wideScreenIn(float time) { m_impl->wideScreenInWithSound(time, muiTwkWidescreenAspect); }
void MainUI::wideScreenOut(float time) { m_impl->wideScreenOutWithSound(time); }
void MainUI::wideScreenDisable(bool disabled) { m_impl->m_letterboxDisabled = disabled; }
bool MainUI::isWideScreenDisabled() const { return m_impl->m_letterboxDisabled; }

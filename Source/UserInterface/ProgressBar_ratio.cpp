// The progress bar's members both editions share: the bar made under a parent, and the progress
// set as a share of the range's length (counted from 0, as the bar's fill is).
#include "Source/UserInterface/ProgressBar.h"

namespace UI {

ProgressBar::ProgressBar(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) {}

void ProgressBar::SetProgressAsRatio(float ratio)
{
    SetProgress(static_cast<int>(static_cast<float>(m_max - m_min) * ratio));
}

}  // namespace UI

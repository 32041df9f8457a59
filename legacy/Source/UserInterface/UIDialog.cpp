// The legacy dialog's own part: showing or hiding it does nothing of its own (it has no countdown);
// its outcomes are both editions' (Source/UserInterface/UIDialog_outcomes.cpp).
#include "Source/UserInterface/UIDialog.h"

namespace UI {

void UIDialog::OnActivate(bool) {}

}  // namespace UI

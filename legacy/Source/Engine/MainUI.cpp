// The in-game interface as the legacy interface's controls reach it before the legacy command
// interface comes: there is none, so a focused text field has no input or panning to switch.

#include "Source/Engine/MainUI.h"

// stand-in: qv_commandui_prevel
bool MainUI::isCreated() { return false; }

// stand-in: qv_commandui_prevel
MainUI* MainUI::i() { return nullptr; }

// stand-in: qv_commandui_prevel
void MainUI::enableMainUI(bool) {}

// stand-in: qv_commandui_prevel
void MainUI::enablePanning(bool) {}

// The fatal alert that ends the program when a porting-layer service cannot start.
#pragma once

#include <string>

namespace VRK {

// The exit status after a fatal alert: the program did not succeed.
constexpr int kFatalAlertExitCode = 1;

// Shows the alert whose title and message are the string resources key + "_err" and
// key + "_explain" (each formatted with the arguments, "<<<kGameName>>>" replaced by the display
// name), with the string resource "OK" on its one button; then ends the process with
// kFatalAlertExitCode. The alert also goes to standard error, and a headless run (SDL's offscreen
// or dummy video driver) shows no box that nobody could close.
[[noreturn]] void ErrorDie(std::string key, ...);

// Whether SDL runs headless (its offscreen or dummy video driver): then no modal box is shown,
// since nobody could close it; what it would say goes to standard error.
bool IsHeadless();

}  // namespace VRK

// Scripted input for the demo and tests (the option "-inputScript=FILE"): a file of lines, each a
// step played on the main loop's passes as a player would, as window messages through core input
// (so that they walk the region tree like real input). Each step is traced ("InputScript: ...").
//
//   wait <screen>                 until the screen is active
//   wait <screen> <element>       until the element (named as for a click) is shown and enabled
//                                 on the active screen: a row that a list gains, a button that
//                                 becomes usable
//   click <screen> <element>      a left click in the middle of the element (the screen active);
//                                 "outer/inner" names an element inside another (a scroll bar's
//                                 arrows, named alike in every bar); after a list or a drop-down
//                                 list, "=text" names the item showing that text (the rest of the
//                                 line, spaces included) and "#n" the n-th item from 0 (a drop-down
//                                 list must be open: its items are not shown otherwise)
//   type <text>                   the text's characters (where the edition's text inputs read keys,
//                                 each character's key on a US keyboard, Shift held for its shifted
//                                 half; a character no key types is traced, left out and counted)
//   key <code> [count]            a key pressed and released (a virtual-key number, or RETURN,
//                                 ESCAPE, BACK, TAB), count times; "CONTROL+49", "SHIFT+CONTROL+77"
//                                 hold the modifiers (SHIFT, CONTROL, ALT) down around the presses
//   wheel <notches>               the mouse wheel turned that many notches (1 to 100) where the
//                                 pointer was last put: away from the user, or towards with a minus
//   point <x> <y>                 the pointer moved to the window's pixel (x, y) from the top left
//   press <button>, release <button>
//                                 a button (left, right or middle) pressed or released where the
//                                 pointer was last put (a step before any point fails); a key (as
//                                 for a key step, SHIFT, CONTROL and ALT too) pressed and held over
//                                 the steps that follow, or let go
//   frames <count>                nothing for that many passes
//   screenshot                    the game's own screenshot of the window, taken by the main loop
//                                 at the end of the pass (as the screenshot request of the camera)
//
// Blank lines and lines starting with "--" are skipped. A wait gives up after QV_INPUT_WAIT passes
// (2000) with a trace and the script goes on; a step naming an unknown screen or element, or a
// click on an element that is not shown (on a page of a tab control not chosen: it keeps its place
// under whatever is shown there), is traced as failed and skipped; the last trace counts them.
// Game thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class InputScript {
public:
    // Reads the file; false (traced) when it cannot be read.
    static bool Start(const char* file);
    // The file the option "inputScript" names, when it names one; false otherwise.
    static bool StartFromCommandLine();
    static void Stop();
    static bool IsActive();
    // One pass: at most one message or one step.
    static void Tick();

    // ---- for tests ----
    static bool Load(const std::string& text);
    static size_t StepsLeft();
    // The steps that could not be played (an unknown screen, element, key or verb, an element not
    // shown) since the script was loaded.
    static int StepsFailed();
};

// The messages of one step, posted in the window's pixels (the edition's element lookup and event
// posting live beside the screen layout; see InputScript_post.cpp).
namespace InputScriptPost {
// The element's middle in window pixels; false without such an active screen or element.
bool ElementCentre(const std::string& screen, const std::string& element, int& x, int& y);
// The name of the element that keeps the named one from being shown (itself, or the page of a tab
// control around it that is not chosen); empty when it is shown or not found.
std::string HiddenBy(const std::string& screen, const std::string& element);
bool ScreenActive(const std::string& screen);
// Whether the named element is shown (see HiddenBy) and enabled, it and every element around it.
bool Clickable(const std::string& screen, const std::string& element);
// The lParam of a character message: a repeat of 1 and the scan code of a text key.
long long CharLParam(wchar_t character);
// One window message through core input; false without core input.
bool Post(unsigned message, unsigned long long wParam, long long lParam);
}  // namespace InputScriptPost

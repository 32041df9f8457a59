/*
 * Plays a text script as window messages, one small action per call of Tick. Load parses the text
 * into a queue of steps; Tick hands the front step to Begin, which queues messages, sets a count
 * of idle passes, raises the screenshot flag or asks to be called again. Queued messages go out
 * one per pass before the next step begins, so a step's input is posted before the following step
 * checks any screen. All of this lives in one State object, which Load and Stop replace whole. A
 * step that cannot be played is traced and counted, and the script carries on.
 */
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/InputScript_place.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Camera/CameraControl.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/WindowManage.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace {

// Values of the Windows messages that steps send; the right and middle buttons take theirs from
// the table in ButtonNamed.
enum : unsigned {
    kKeyDown = 0x100,
    kKeyUp = 0x101,
    kMouseMove = 0x200,
    kLDown = 0x201,
    kLUp = 0x202,
    kWheel = 0x20A
};

// One wheel notch, as the system reports it.
constexpr int kWheelNotch = 120;
// More notches than a person turns in one go is a typing slip.
constexpr long kMostNotches = 100;

struct Step {
    std::string verb;
    std::vector<std::string> words;
    std::string rest;  // the text after the verb
    int line = 0;
};

struct Message {
    unsigned message;
    unsigned long long w;
    long long l;
};

struct State {
    bool active = false;
    std::deque<Step> steps;
    std::deque<Message> pending;  // the messages of the step under way, one per pass
    // Passes the front step has spent waiting; Tick zeroes it when that step finishes, so each
    // wait gets the full limit.
    int waited = 0;
    int idle = 0;
    int failed = 0;
    // Where the pointer was last put (-1: not yet) and the buttons held.
    int pointX = -1, pointY = -1;
    // Mask of the buttons that press steps hold, sent along with point, press, release and wheel
    // messages.
    unsigned buttons = 0;
};

State& S()
{
    static State state;
    return state;
}

// Packs x into the low 16 bits and y into the high 16, as mouse messages carry them: Point(100,
// 50) gives 50 * 65536 + 100 = 3276900. The unsigned casts keep a negative x from spilling its
// sign bits into y's half.
long long Point(int x, int y) { return static_cast<long long>(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16)); }

// The platform's cursor goes where a scripted move goes: an interface that reads the cursor's
// position instead of the move's message finds the pointer there too.
void PlacePointer(long long point)
{
    WindowInterface* windows = WindowInterface::i();
    HWND window = windows != nullptr ? windows->getOSWindowHandle() : nullptr;
    if (window == nullptr)
        return;
    // Undoes Point; the int16_t casts restore the sign of each half.
    POINT at{int16_t(uint16_t(point & 0xFFFF)), int16_t(uint16_t((point >> 16) & 0xFFFF))};
    if (ClientToScreen(window, &at))
        SetCursorPos(at.x, at.y);
}

int WaitLimit()
{
    const char* value = std::getenv("QV_INPUT_WAIT");
    const int limit = value != nullptr ? std::atoi(value) : 0;
    return limit > 0 ? limit : 2000;
}

// A key's virtual-key code by name or number; 0 for neither.
unsigned KeyCode(const std::string& word)
{
    static const struct {
        const char* name;
        unsigned code;
    } names[] = {{"RETURN", 0x0D}, {"ESCAPE", 0x1B}, {"BACK", 0x08}, {"TAB", 0x09},
                 {"SPACE", 0x20},  {"SHIFT", 0x10},  {"CONTROL", 0x11}, {"ALT", 0x12}};
    for (const auto& n : names)
        if (word == n.name)
            return n.code;
    char* end = nullptr;
    // Base 0 accepts decimal, hex and octal, so 65, 0x41 and 0101 are the same key. The whole word
    // must be used up and the result must lie in 1 to 255.
    const long code = std::strtol(word.c_str(), &end, 0);
    return end != nullptr && *end == '\0' && code > 0 && code < 256 ? static_cast<unsigned>(code) : 0;
}

// A key step's word: the key, after any modifiers held around it ("CONTROL+49"). False for an
// unknown key or modifier.
bool KeyWithModifiers(const std::string& word, unsigned& code, std::vector<unsigned>& held)
{
    static const struct {
        const char* name;
        unsigned code;
    } modifiers[] = {{"SHIFT", 0x10}, {"CONTROL", 0x11}, {"ALT", 0x12}};
    held.clear();
    size_t start = 0;
    // Each round cuts off the part before the next plus sign. For "CONTROL+49" it pushes 0x11 and
    // moves start to 8, leaving "49" as the key; with nothing after the last plus, KeyCode returns
    // 0 and the word is refused.
    for (size_t plus = word.find('+'); plus != std::string::npos; plus = word.find('+', start)) {
        const std::string name = word.substr(start, plus - start);
        unsigned modifier = 0;
        for (const auto& m : modifiers)
            if (name == m.name)
                modifier = m.code;
        if (modifier == 0)
            return false;
        held.push_back(modifier);
        start = plus + 1;
    }
    code = KeyCode(word.substr(start));
    return code != 0;
}

// A mouse button's window messages and its bit in a message's held buttons.
struct MouseButton {
    const char* name;
    unsigned down, up, held;
};

const MouseButton* ButtonNamed(const std::string& word)
{
    static const MouseButton buttons[] = {
        {"left", 0x201, 0x202, 0x1}, {"right", 0x204, 0x205, 0x2}, {"middle", 0x207, 0x208, 0x10}};
    for (const MouseButton& b : buttons)
        if (word == b.name)
            return &b;
    return nullptr;
}

// The element a step names after its screen: the rest of the line, spaces included.
std::string ElementOfLine(const Step& step)
{
    // Needs at least one word. The search starts past the screen's name, so "shop  Buy now " is
    // cut after "shop" and the two erases trim the remainder to "Buy now", inner space kept.
    const size_t after = step.rest.find_first_of(" \t", step.words[0].size());
    std::string element = after == std::string::npos ? std::string() : step.rest.substr(after);
    element.erase(0, element.find_first_not_of(" \t"));
    element.erase(element.find_last_not_of(" \t") + 1);
    return element;
}

// Plays the step: queues its messages, or says it must wait (false).
bool Begin(Step& step)
{
    // Returning false leaves the step at the front of the queue, so Tick calls again with it on
    // the next pass; true removes it, whether it was played or failed.
    State& s = S();
    const char* verb = step.verb.c_str();
    if (step.verb == "wait") {
        if (step.words.empty()) {
            dbTracefAux("InputScript: line %d: wait names no screen; skipped", step.line);
            ++s.failed;
            return true;
        }
        if (step.words.size() > 1) {
            // The element is the rest of the line, as for a click: an item's text may hold spaces.
            const std::string element = ElementOfLine(step);
            if (InputScriptPost::ScreenActive(step.words[0]) && InputScriptPost::Clickable(step.words[0], element)) {
                // Where it is shown, in the window's pixels: a driver outside the program (a
                // pointer moved through the X server) finds the element there.
                int x = 0, y = 0;
                InputScriptPost::ElementCentre(step.words[0], element, x, y);
                dbTracefAux("InputScript: line %d: element %s of screen %s is shown at %d,%d", step.line, element.c_str(),
                            step.words[0].c_str(), x, y);
                return true;
            }
            // Counted only after a failed check: with a limit of 2000, the 2000th unsuccessful
            // pass gives up.
            if (++s.waited >= WaitLimit()) {
                dbTracefAux("InputScript: line %d: element %s of screen %s was not shown after %d passes; going on",
                            step.line, element.c_str(), step.words[0].c_str(), s.waited);
                ++s.failed;
                return true;
            }
            return false;
        }
        if (InputScriptPost::ScreenActive(step.words[0])) {
            dbTracefAux("InputScript: line %d: screen %s is active", step.line, step.words[0].c_str());
            return true;
        }
        if (++s.waited >= WaitLimit()) {
            dbTracefAux("InputScript: line %d: screen %s did not become active after %d passes; going on", step.line,
                        step.words[0].c_str(), s.waited);
            ++s.failed;
            return true;
        }
        return false;
    }
    if (step.verb == "screenshot") {
        // Served by the main loop at the end of this pass, after the screens have drawn.
        dbTracefAux("InputScript: line %d: screenshot", step.line);
        g_bTakeScreenshot = true;
        return true;
    }
    if (step.verb == "click") {
        int x = 0, y = 0;
        // The element is the rest of the line: an item's text may hold spaces.
        if (step.words.size() > 2) {
            const std::string element = ElementOfLine(step);
            // Reduces the words to exactly screen and element, since the checks and traces below
            // read words[1] as the whole name.
            step.words.resize(1);
            step.words.push_back(element);
        }
        if (step.words.size() < 2 || !InputScriptPost::ElementCentre(step.words[0], step.words[1], x, y)) {
            dbTracefAux("InputScript: line %d: no element %s of an active screen %s to click; skipped", step.line,
                        step.words.size() > 1 ? step.words[1].c_str() : "", step.words.empty() ? "" : step.words[0].c_str());
            ++s.failed;
            return true;
        }
        // Having a position does not prove that the element is shown, so this is checked before
        // anything is queued.
        const std::string hidden = InputScriptPost::HiddenBy(step.words[0], step.words[1]);
        if (!hidden.empty()) {
            dbTracefAux("InputScript: line %d: element %s of screen %s is not shown (%s is hidden); click refused",
                        step.line, step.words[1].c_str(), step.words[0].c_str(), hidden.c_str());
            ++s.failed;
            return true;
        }
        dbTracefAux("InputScript: line %d: click %s %s at %d,%d", step.line, step.words[0].c_str(), step.words[1].c_str(),
                    x, y);
        // The move comes first so that the pointer is on the element before the button goes down;
        // the 1 in the second message marks the left button as held. Counting the pass that begins
        // the step, a click takes four passes.
        s.pending.push_back({kMouseMove, 0, Point(x, y)});
        s.pending.push_back({kLDown, 1, Point(x, y)});
        s.pending.push_back({kLUp, 0, Point(x, y)});
        return true;
    }
    if (step.verb == "type") {
        dbTracefAux("InputScript: line %d: type \"%s\"", step.line, step.rest.c_str());
        bool typedAll = true;
        for (unsigned char c : step.rest) {
            const std::vector<InputScriptPost::TypedMessage> messages = InputScriptPost::TypedMessages(c);
            if (messages.empty()) {
                dbTracefAux("InputScript: line %d: no key types '%c' here; left out", step.line, c);
                typedAll = false;
            }
            for (const InputScriptPost::TypedMessage& m : messages)
                s.pending.push_back({m.message, m.wParam, m.lParam});
        }
        // Counts the step once, however many characters were left out; the others are still typed.
        if (!typedAll)
            ++s.failed;
        return true;
    }
    if (step.verb == "key") {
        unsigned code = 0;
        std::vector<unsigned> held;
        // A missing, zero, negative or non-numeric count means one press.
        const int count = step.words.size() > 1 ? std::max(1, std::atoi(step.words[1].c_str())) : 1;
        if (step.words.empty() || !KeyWithModifiers(step.words[0], code, held)) {
            dbTracefAux("InputScript: line %d: no key \"%s\"; skipped", step.line, step.rest.c_str());
            ++s.failed;
            return true;
        }
        if (held.empty()) {
            dbTracefAux("InputScript: line %d: key %u x%d", step.line, code, count);
        } else {
            std::string names;
            for (unsigned modifier : held)
                names += " " + std::to_string(modifier);
            dbTracefAux("InputScript: line %d: key %u x%d holding%s", step.line, code, count, names.c_str());
        }
        // The modifiers go down first and come up last, in the reverse order, as a hand does.
        for (unsigned modifier : held)
            s.pending.push_back({kKeyDown, modifier, 1});
        // Each press is a down and an up, so "CONTROL+49 2" queues 1 + 4 + 1 = 6 messages. In the
        // up message's last value the low bits give a repeat count of 1, and the top two bits say
        // that the key was down and is being let go.
        for (int i = 0; i < count; ++i) {
            s.pending.push_back({kKeyDown, code, 1});
            s.pending.push_back({kKeyUp, code, static_cast<long long>(0xC0000001u)});
        }
        for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
            s.pending.push_back({kKeyUp, *modifier, static_cast<long long>(0xC0000001u)});
        return true;
    }
    if (step.verb == "wheel") {
        char* end = nullptr;
        // Any word count other than one leaves end null, which the check below refuses.
        const long notches = step.words.size() == 1 ? std::strtol(step.words[0].c_str(), &end, 10) : 0;
        if (end == nullptr || *end != '\0' || notches == 0 || notches < -kMostNotches || notches > kMostNotches) {
            dbTracefAux("InputScript: line %d: no wheel notches \"%s\"; skipped", step.line, step.rest.c_str());
            ++s.failed;
            return true;
        }
        dbTracefAux("InputScript: line %d: wheel %ld", step.line, notches);
        // One message a notch, each on a pass of its own: a program that takes one zoom a frame
        // sees every notch. The notch is reported where the pointer was last put.
        const int16_t delta = static_cast<int16_t>(notches > 0 ? kWheelNotch : -kWheelNotch);
        // Held buttons fill the low half and the signed delta the high half: -120 becomes 0xFF88,
        // so w is 0xFF880000 with no button held. Going through uint16_t stops the sign from
        // filling the bits above.
        const unsigned long long w = s.buttons | (static_cast<unsigned long long>(uint16_t(delta)) << 16);
        const long long at = s.pointX < 0 ? 0 : Point(s.pointX, s.pointY);
        for (long i = 0; i < std::labs(notches); ++i)
            s.pending.push_back({kWheel, w, at});
        return true;
    }
    if (step.verb == "point") {
        char* endX = nullptr;
        char* endY = nullptr;
        const long x = step.words.size() == 2 ? std::strtol(step.words[0].c_str(), &endX, 10) : -1;
        const long y = step.words.size() == 2 ? std::strtol(step.words[1].c_str(), &endY, 10) : -1;
        // Both coordinates must fit the signed 16-bit halves that Point packs, hence 32767.
        // Refusing negatives also keeps -1 free to mean that no point has been set.
        if (endX == nullptr || *endX != '\0' || endY == nullptr || *endY != '\0' || x < 0 || y < 0 || x > 32767 ||
            y > 32767) {
            dbTracefAux("InputScript: line %d: no window pixel \"%s\" to point at; skipped", step.line, step.rest.c_str());
            ++s.failed;
            return true;
        }
        s.pointX = static_cast<int>(x);
        s.pointY = static_cast<int>(y);
        dbTracefAux("InputScript: line %d: point at %d,%d", step.line, s.pointX, s.pointY);
        // Carries the held buttons, so a point between a press and its release plays as a drag.
        s.pending.push_back({kMouseMove, s.buttons, Point(s.pointX, s.pointY)});
        return true;
    }
    if (step.verb == "press" || step.verb == "release") {
        const MouseButton* button = step.words.size() == 1 ? ButtonNamed(step.words[0]) : nullptr;
        unsigned code = 0;
        std::vector<unsigned> held;
        // A key held over the steps that follow (a modifier while the mouse moves), or let go.
        if (button == nullptr && step.words.size() == 1 && KeyWithModifiers(step.words[0], code, held) && held.empty()) {
            // Only a lone key gets here: "press CONTROL+49" fills held, misses this branch and
            // fails below as an unknown button. Unlike a button, a key needs no earlier point
            // step.
            const bool down = step.verb == "press";
            dbTracefAux("InputScript: line %d: %s key %u", step.line, verb, code);
            s.pending.push_back(
                {down ? kKeyDown : kKeyUp, code, down ? 1 : static_cast<long long>(0xC0000001u)});
            return true;
        }
        if (button == nullptr) {
            dbTracefAux("InputScript: line %d: no button \"%s\" to %s; skipped", step.line, step.rest.c_str(), verb);
            ++s.failed;
            return true;
        }
        if (s.pointX < 0) {
            dbTracefAux("InputScript: line %d: %s before any point; skipped", step.line, verb);
            ++s.failed;
            return true;
        }
        const bool down = step.verb == "press";
        // Updated before the message is built, so a press reports its own button as held and a
        // release does not. With left and right down the mask is 1 | 2 = 3; releasing left leaves
        // 2.
        s.buttons = down ? (s.buttons | button->held) : (s.buttons & ~button->held);
        dbTracefAux("InputScript: line %d: %s %s at %d,%d", step.line, verb, button->name, s.pointX, s.pointY);
        s.pending.push_back({down ? button->down : button->up, s.buttons, Point(s.pointX, s.pointY)});
        return true;
    }
    if (step.verb == "frames") {
        // Tick uses up one count per pass before it looks at the next step, so "frames 3" is
        // followed by three empty passes. No count means 1; a negative or non-numeric one means 0.
        s.idle = step.words.empty() ? 1 : std::max(0, std::atoi(step.words[0].c_str()));
        dbTracefAux("InputScript: line %d: %d passes", step.line, s.idle);
        return true;
    }
    dbTracefAux("InputScript: line %d: unknown step \"%s\"; skipped", step.line, verb);
    ++s.failed;
    return true;
}

}  // namespace

bool InputScript::Load(const std::string& text)
{
    State& s = S();
    // Discards any script under way, with its unposted messages, held buttons and failure count.
    s = State{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Skipped lines count too, so traces give the line's place in the text.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        Step step;
        step.line = number;
        // Extraction skips leading blanks and fails on a blank line, so an indented "--" line is
        // skipped as well.
        if (!(words >> step.verb) || step.verb.rfind("--", 0) == 0)
            continue;
        std::getline(words, step.rest);
        // Trailing spaces stay, and a type step will type them.
        step.rest.erase(0, step.rest.find_first_not_of(' '));
        std::istringstream rest(step.rest);
        for (std::string word; rest >> word;)
            step.words.push_back(word);
        s.steps.push_back(step);
    }
    // Set even when there are no steps; the first Tick then traces the end and clears it.
    s.active = true;
    dbTracefAux("InputScript: %zu steps", s.steps.size());
    return true;
}

bool InputScript::Start(const char* file)
{
    std::ifstream in(file != nullptr ? file : "", std::ios::binary);
    if (!in) {
        dbTracefAux("InputScript: cannot read %s; no scripted input", file != nullptr ? file : "");
        // Load has not run, so a script already playing continues unchanged.
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    dbTracefAux("InputScript: playing %s", file);
    return Load(text.str());
}

bool InputScript::StartFromCommandLine()
{
    std::string input;
    return CmdLine::Get("inputScript", input) && !input.empty() && Start(input.c_str());
}

// Posts nothing; the failure count is reset along with the queues.
void InputScript::Stop() { S() = State{}; }

bool InputScript::IsActive() { return S().active; }

// A waiting step still counts, but one whose messages are queued does not, so this can be 0 while
// the script is active.
size_t InputScript::StepsLeft() { return S().steps.size(); }

// Keeps its value after the script ends, until the next Load or Stop.
int InputScript::StepsFailed() { return S().failed; }

// The order of the checks sets the pace: queued messages first, then idle passes, then a new step.
// Beginning a step posts nothing itself; its first message goes out on the next pass.
void InputScript::Tick()
{
    State& s = S();
    if (!s.active)
        return;
    if (!s.pending.empty()) {
        const Message m = s.pending.front();
        s.pending.pop_front();
        // The cursor moves before the message is posted, so code handling the message already
        // reads the new position.
        if (m.message == kMouseMove)
            PlacePointer(m.l);
        InputScriptPost::Post(m.message, m.w, m.l);
        return;
    }
    if (s.idle > 0) {
        --s.idle;
        return;
    }
    if (s.steps.empty()) {
        dbTracefAux("InputScript: done, %d step(s) failed", s.failed);
        s.active = false;
        return;
    }
    if (Begin(s.steps.front())) {
        s.steps.pop_front();
        s.waited = 0;
    }
}

// Message boxes: the SDL box each Windows type makes, and the answers, through the test seam (no
// box is ever shown).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.MessageBox.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

namespace {

using VRK::Internal::MessageBoxLayout;

// Marks for the button that Return presses (R) and the one that Escape presses (E); one button can
// carry both.
constexpr uint32_t R = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
constexpr uint32_t E = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
// Button ids in the order the layout reports them, from Abort 0 to No 8. The results array in
// ButtonTables is indexed by these values, so both lists must change together: OK is 6, and
// results[6] is IDOK.
enum { Abort, Retry, Ignore, Cancel, TryAgain, Continue, OK, Yes, No };

// One message box type and the layout expected for it. The two vectors are parallel: flags[i]
// belongs to buttons[i].
struct LayoutCase {
    UINT type;
    bool shown;
    std::vector<int> buttons;
    std::vector<uint32_t> flags;
    uint32_t boxFlags;
};

TEST(MessageBoxes, ButtonTables)
{
    // Buttons are listed last Windows button first, so the usual default, button 1, is the last
    // entry. MB_OKCANCEL with MB_DEFBUTTON2 moves R from OK to Cancel at index 0, which then holds
    // E | R. A default beyond the last button leaves no Return key (MB_OK with MB_DEFBUTTON2),
    // whereas MB_DEFBUTTON4 refuses the box.
    const std::vector<LayoutCase> cases = {
        {MB_OK, true, {OK}, {R}, 0},
        {MB_OKCANCEL, true, {Cancel, OK}, {E, R}, 0},
        {MB_OKCANCEL | MB_DEFBUTTON2, true, {Cancel, OK}, {E | R, 0}, 0},
        {MB_ABORTRETRYIGNORE, true, {Ignore, Retry, Abort}, {0, 0, R}, 0},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, true, {Ignore, Retry, Abort}, {R, 0, 0}, 0},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, true, {Cancel, No, Yes}, {E, 0, R}, SDL_MESSAGEBOX_WARNING},
        {MB_YESNO | MB_ICONQUESTION, true, {No, Yes}, {0, R}, 0},
        {MB_RETRYCANCEL | MB_ICONHAND, true, {Cancel, Retry}, {E, R}, SDL_MESSAGEBOX_ERROR},
        {MB_CANCELTRYCONTINUE | MB_ICONASTERISK, true, {Continue, TryAgain, Cancel}, {0, 0, E | R},
         SDL_MESSAGEBOX_INFORMATION},
        {MB_OK | MB_DEFBUTTON2, true, {OK}, {0}, 0},
        {MB_OK | MB_DEFBUTTON4, false, {}, {}, 0},
        {MB_OK | MB_HELP, false, {}, {}, 0},
        {7, false, {}, {}, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type 0x" << std::hex << c.type);
        MessageBoxLayout layout;
        ASSERT_EQ(VRK::Internal::MessageBoxLayoutOf(c.type, layout), c.shown);
        if (!c.shown)
            continue;
        // Stops the test on a wrong count, since the loop below indexes the expected vectors by
        // the layout's own count.
        ASSERT_EQ(layout.count, static_cast<int>(c.buttons.size()));
        for (int i = 0; i < layout.count; ++i) {
            EXPECT_EQ(layout.buttonIds[i], c.buttons[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(layout.buttonFlags[i], c.flags[static_cast<size_t>(i)]) << i;
        }
        EXPECT_EQ(layout.boxFlags, c.boxFlags);
    }
    const int results[] = {IDABORT, IDRETRY, IDIGNORE, IDCANCEL, IDTRYAGAIN, IDCONTINUE, IDOK, IDYES, IDNO};
    for (int id = 0; id < 9; ++id)
        EXPECT_EQ(VRK::Internal::MessageBoxResultOf(id), results[id]);
    // Ids just past either end of the table have no Windows answer and give 0.
    EXPECT_EQ(VRK::Internal::MessageBoxResultOf(9), 0);
    EXPECT_EQ(VRK::Internal::MessageBoxResultOf(-1), 0);
}

// What the seam saw, and what it answers.
struct Shown {
    std::string title;
    std::string message;
    std::vector<std::string> texts;
    uint32_t flags = 0;
    int calls = 0;
};
// FakeShow is a free function without an object, so its record and its scripted answers are
// globals.
Shown sShown;
// SetUp does not reset this one, so a test sets it before its first box.
int sPress = 0;
int sShowResult = 0;

// Keeps the latest box only, while calls counts them all. The strings are copied so that a test
// can read them after MessageBoxA has returned.
int FakeShow(const SDL_MessageBoxData* data, int* buttonId)
{
    ++sShown.calls;
    sShown.title = data->title;
    sShown.message = data->message;
    sShown.flags = data->flags;
    sShown.texts.clear();
    for (int i = 0; i < data->numbuttons; ++i)
        sShown.texts.push_back(data->buttons[i].text);
    *buttonId = sPress;
    return sShowResult;
}

class MessageBoxCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        sShown = Shown{};
        sShowResult = 0;
        mPrevious = VRK::Internal::SetShowMessageBoxForTests(FakeShow);
    }
    // Puts the former function back, because MessageBoxHeadless below runs without the seam.
    void TearDown() override { VRK::Internal::SetShowMessageBoxForTests(mPrevious); }
    VRK::Internal::ShowMessageBoxFn mPrevious = nullptr;
};

TEST_F(MessageBoxCalls, YesNoWithDefaultCaption)
{
    sPress = Yes;
    EXPECT_EQ(MessageBoxA(nullptr, "Save the game?", nullptr, MB_YESNO | MB_ICONQUESTION), IDYES);
    // A null caption becomes "Error"; a null text, in the next test, becomes an empty string.
    EXPECT_EQ(sShown.title, "Error");
    EXPECT_EQ(sShown.message, "Save the game?");
    EXPECT_EQ(sShown.texts, (std::vector<std::string>{"No", "Yes"}));
    EXPECT_EQ(sShown.flags, 0u);
    sPress = No;
    EXPECT_EQ(MessageBoxW(nullptr, L"Quit?", L"Fleet", MB_YESNO), IDNO);
    EXPECT_EQ(sShown.title, "Fleet");
    EXPECT_EQ(sShown.message, "Quit?");
}

TEST_F(MessageBoxCalls, TextsAndFailures)
{
    sPress = TryAgain;
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, "Caption", MB_CANCELTRYCONTINUE), IDTRYAGAIN);
    EXPECT_EQ(sShown.message, "");
    EXPECT_EQ(sShown.texts, (std::vector<std::string>{"Continue", "Try Again", "Cancel"}));
    // No box for unsupported types; a failing box or an unknown button gives 0.
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_OK | MB_HELP), 0);
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_OK | MB_DEFBUTTON4), 0);
    // Still the one call from the first box: both unsupported types returned before reaching the
    // seam.
    EXPECT_EQ(sShown.calls, 1);
    // sPress still holds TryAgain, a known id, so the 0 here comes from the failed show; next the
    // show succeeds and the unknown id 42 gives the 0.
    sShowResult = -1;
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_OK), 0);
    sShowResult = 0;
    sPress = 42;
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_OK), 0);
}

TEST(MessageBoxHeadless, NoBoxIsShownAndTheCallReturns)
{
    // The test main runs SDL's offscreen driver: the box is refused, never shown.
    EXPECT_EQ(MessageBoxA(nullptr, "nobody could answer this", "Headless", MB_OK), 0);
}

}  // namespace

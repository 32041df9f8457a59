// The legacy text input and progress bar: the key table's filled entries, the characters keys
// give with and without shift on layouts of the test's own (typed and named keys), the length
// limit, the handler orders of each kind of key, the cursor's moves, the password mask, the keys
// that pass on to the default handling through the real manager under a scripted input, the
// cursor line and its blink on the recording proxy; the progress bar's clamping, handlers and fill.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MainUI.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/TextInput.h"
#include "Source/UserInterface/TextInputKeyTable.h"
#include "tests/legacy/Source/Render/Objects/LegacyFontKit.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"

namespace legacy_text_input_tests {

using ElementKit::Sent;
using ElementKit::Table;
using UI::NewTextInput;

// The handlers and the screen hook append here and the tests compare the whole vector, so both the
// order and the number of calls are checked. The list lives for the whole run; SetUp empties it
// for each test, and tests clear it again just before the step they measure.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// The keyboard the tests give the input: a layout name and a character per key (0: none), the
// same for the typed and the named character unless a named one is set.
struct Keyboard {
    std::string layout = "00000409";
    wchar_t typed[256] = {};
    wchar_t named[256] = {};
};
// One shared board is enough because the input's layout hooks are plain function pointers that
// carry no object with them. Whatever a test writes here is what the next key press reads.
Keyboard& Board()
{
    static Keyboard board;
    return board;
}

bool BoardLayout(char* name, int size)
{
    // strncpy leaves out the terminator when the name fills the buffer, so the last byte is set by
    // hand below. The size must be at least 1.
    std::strncpy(name, Board().layout.c_str(), static_cast<size_t>(size) - 1);
    name[size - 1] = 0;
    return true;
}
// The key indexes a 256-entry array unchecked and two characters are written whatever the size, so
// the caller's buffer must hold at least two. A key set to 0 still returns true, with an empty
// string: that is how a test says that the layout gives nothing.
bool BoardNamed(int key, wchar_t* text, int)
{
    text[0] = Board().named[key], text[1] = 0;
    return true;
}
bool BoardTyped(int key, wchar_t* text, int)
{
    text[0] = Board().typed[key], text[1] = 0;
    return true;
}

// A US-like board: each key types the table's own unshifted character.
void UsBoard()
{
    // Assigning a new Keyboard also puts back the default layout name and clears the named
    // characters that an earlier test may have left.
    Board() = Keyboard{};
    // The cast through unsigned char keeps a char with its high bit set from widening into a huge
    // wchar_t.
    for (int k = 0; k < 256; ++k)
        Board().typed[k] = static_cast<wchar_t>(static_cast<unsigned char>(UI::g_keyEntryTable[k][0]));
}

// Replaces the input's three static layout hooks with the board's functions for the length of a
// test and puts the former ones back afterwards. The hooks belong to the class, not to one input,
// so leaving them set would change what later tests type.
class LegacyTextInput : public ManagerKit::ManagerTest {
protected:
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        mLayout = NewTextInput::ms_layoutName;
        mNamed = NewTextInput::ms_keyLocalizedName;
        mTyped = NewTextInput::ms_keyUnicode;
        NewTextInput::ms_layoutName = &BoardLayout;
        NewTextInput::ms_keyLocalizedName = &BoardNamed;
        NewTextInput::ms_keyUnicode = &BoardTyped;
        UsBoard();
        Log().clear();
    }
    void TearDown() override
    {
        // The inputs go first, while the board's hooks are still in place and before the base
        // fixture takes its own set-up down.
        mInputs.clear();
        NewTextInput::ms_layoutName = mLayout;
        NewTextInput::ms_keyLocalizedName = mNamed;
        NewTextInput::ms_keyUnicode = mTyped;
        ManagerKit::ManagerTest::TearDown();
    }
    // Builds an input from a table and gives it a logging handler of each kind. The extra keys are
    // pasted in after the size, so they must start with a comma. The pointer returned stays good
    // until TearDown: the vector may grow, but it moves only the owning pointers, not the inputs.
    NewTextInput* Input(const char* keys = "")
    {
        Table t(std::string("t = { name = 'field', size = {200, 20} ") + keys + " }");
        EXPECT_TRUE(t.Loaded());
        mInputs.push_back(std::make_unique<NewTextInput>(*t));
        NewTextInput* input = mInputs.back().get();
        input->ConnectOnAccept([](UI::InterfaceElement*) { Log().push_back("accept"); });
        input->ConnectOnCancel([](UI::InterfaceElement*) { Log().push_back("cancel"); });
        input->ConnectOnType([](UI::InterfaceElement*) { Log().push_back("type"); });
        input->ConnectOnEdit([](UI::InterfaceElement*) { Log().push_back("edit"); });
        input->ConnectOnKey([](UI::InterfaceElement*) { Log().push_back("key"); });
        return input;
    }
    // Hands the key straight to the input without going through the manager, so the input needs no
    // screen here, and only what the input itself does is seen.
    static void Press(NewTextInput* input, unsigned char key, bool shift = false)
    {
        UI::KeyModifier m;
        m.modifier = shift ? UI::KM_Shift : UI::KM_None;
        input->HandleKeyPressed(key, m);
    }

private:
    std::vector<std::unique_ptr<NewTextInput>> mInputs;
    bool (*mLayout)(char*, int) = nullptr;
    bool (*mNamed)(int, wchar_t*, int) = nullptr;
    bool (*mTyped)(int, wchar_t*, int) = nullptr;
};

// Builds two 256-character strings of what the table should hold, zero where nothing is filled,
// and compares every key with them. An entry that is missing, moved or added therefore fails under
// its own key number.
TEST_F(LegacyTextInput, TheKeyTableHoldsItsFilledEntriesAndNoOthers)
{
    std::string plain(256, '\0'), shifted(256, '\0');
    // Writes a run of consecutive keys beginning at the first one. A null second string means that
    // these keys have no shifted character; otherwise it must be as long as the first, since only
    // the first one's end stops the loop.
    auto fill = [&](int first, const char* p, const char* s) {
        for (size_t i = 0; p[i] != 0; ++i) {
            plain[size_t(first) + i] = p[i];
            shifted[size_t(first) + i] = s != nullptr ? s[i] : '\0';
        }
    };
    fill(32, " ", " ");
    fill(45, "-", "_");
    fill(48, "0123456789", ")!@#$%^&*(");
    fill(58, ":;<", nullptr);
    fill(61, "=", "+");
    fill(62, ">?@", nullptr);
    fill(65, "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    fill(96, "0123456789", nullptr);
    // Only 106 and 107 are filled by this run; 108 stays empty, which is why the next run starts
    // at 109.
    fill(106, "*+", nullptr);
    fill(109, "-./", nullptr);
    // Seven keys in a row, 186 to 192. Key 189 is the fourth, so it gives '-' plain and '_'
    // shifted.
    fill(186, ";=,-./`", ":+<_>?~");
    fill(219, "[\\]'", "{|}\"");
    for (int k = 0; k < 256; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(UI::g_keyEntryTable[k][0], plain[size_t(k)]);
        EXPECT_EQ(UI::g_keyEntryTable[k][1], shifted[size_t(k)]);
    }
}

// Each key and shift state gets a new input, so the text read back is that one key's work. The
// board types the table's own plain character, so shift should give the table's second one: key 50
// gives '2' and then '@'. Key 96 has no shifted entry, so with shift it must type nothing.
TEST_F(LegacyTextInput, EveryFilledKeyTypesItsTableCharacterWhereTheLayoutAgrees)
{
    for (int k = 0; k < 256; ++k)
        for (bool shift : {false, true}) {
            SCOPED_TRACE(std::to_string(k) + (shift ? " shifted" : ""));
            NewTextInput* input = Input();
            Press(input, static_cast<unsigned char>(k), shift);
            const char c = UI::g_keyEntryTable[k][shift ? 1 : 0];
            // These keys edit, move the cursor, accept or cancel instead of typing. Their text is
            // left unchecked here; the handler order test covers them.
            const bool special = k == 8 || k == 13 || k == 27 || (k >= 35 && k <= 37) || k == 39 || k == 46;
            if (c != 0 && !special) {
                EXPECT_EQ(input->GetRealText(), std::wstring(1, static_cast<wchar_t>(static_cast<unsigned char>(c))));
            } else if (!special) {
                EXPECT_EQ(input->GetRealText(), L"");
            }
        }
}

// Shows how the layout's character, its name and the table are weighed against each other. Shifted
// key 50 gives the table's '@' only when the layout types the table's plain '2'; when the layout
// types another character there, the digit itself comes out.
TEST_F(LegacyTextInput, ALayoutOfOtherCharactersDecidesTheCharacterAKeyGives)
{
    struct Case {
        const char* what;
        const char* layout;
        int key;
        wchar_t typed, named;
        bool shift;
        wchar_t expected;
    };
    const Case cases[] = {
        {"shift 2 where the layout types 2: the table's at sign", "00000409", 50, L'2', 0, true, L'@'},
        {"shift 2 where the layout types another character: the digit", "0000040C", 50, L'\u00E9', 0, true, L'2'},
        {"2 unshifted where the layout types another character: it, lower case", "0000040C", 50, L'\u00C9', 0,
         false, L'\u00E9'},
        {"a letter the layout types in capitals: lower case without shift", "00000409", 65, L'A', 0, false, L'a'},
        {"a letter the layout types in capitals: itself with shift", "00000409", 65, L'A', 0, true, L'A'},
        {"key 187 shifted on another layout: the underscore", "00000407", 187, L'+', 0, true, L'_'},
        {"key 189 shifted on another layout: the degree sign", "00000407", 189, L'\u00DF', 0, true, L'\u00B0'},
        {"key 186 shifted on another layout: upper case", "00000407", 186, L'\u00FC', 0, true, L'\u00DC'},
        {"the Russian layout names its keys: the name's first character", "00000419", 70, L'f', L'\u0410', false,
         L'\u0430'},
        {"the Russian layout, shifted", "00000419", 70, L'f', L'\u0430', true, L'\u0410'},
        {"a key the layout gives nothing for: nothing", "00000409", 81, 0, 0, false, 0},
        {"the space is a space on every layout", "00000419", 32, L'x', L'y', false, L' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The full board from SetUp is emptied first, so that only the key under test gives a
        // character, and only the one its case names.
        Board() = Keyboard{};
        Board().layout = c.layout;
        Board().typed[c.key] = c.typed;
        Board().named[c.key] = c.named;
        NewTextInput* input = Input();
        Press(input, static_cast<unsigned char>(c.key), c.shift);
        // An expected 0 is turned into an empty string, because a wstring of one zero character
        // has length 1 and would not equal an empty text.
        EXPECT_EQ(input->GetRealText(), c.expected != 0 ? std::wstring(1, c.expected) : std::wstring());
    }
}

// Fixes the text, cursor and handler calls for each kind of key. The typing handlers run even when
// nothing is typed, at the maximum length or for key 112, and the edit handlers run even when
// backspace or delete finds nothing to remove. Escape stops after the cancel handlers, so no key
// call follows it.
TEST_F(LegacyTextInput, EachKindOfKeyCallsItsHandlersInOrder)
{
    struct Case {
        const char* what;
        const wchar_t* text;
        unsigned cursor;
        int key;
        const wchar_t* after;
        unsigned cursorAfter;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a letter", L"ab", 1, 'X', L"axb", 2, {"type", "key"}},
        {"a letter at the maximum length", L"abcde", 5, 'F', L"abcde", 5, {"type", "key"}},
        {"backspace", L"abc", 2, 8, L"ac", 1, {"edit", "key"}},
        {"backspace at 0", L"abc", 0, 8, L"abc", 0, {"edit", "key"}},
        {"delete", L"abc", 1, 46, L"ac", 1, {"edit", "key"}},
        {"delete at the end", L"abc", 3, 46, L"abc", 3, {"edit", "key"}},
        {"enter", L"abc", 1, 13, L"abc", 1, {"accept", "edit", "key"}},
        {"escape: the cancel handlers only", L"abc", 1, 27, L"abc", 1, {"cancel"}},
        {"end", L"abc", 1, 35, L"abc", 3, {"key"}},
        {"home", L"abc", 2, 36, L"abc", 0, {"key"}},
        {"left", L"abc", 2, 37, L"abc", 1, {"key"}},
        {"left at 0", L"abc", 0, 37, L"abc", 0, {"key"}},
        {"right", L"abc", 2, 39, L"abc", 3, {"key"}},
        {"right at the end", L"abc", 3, 39, L"abc", 3, {"key"}},
        {"a key of no character", L"abc", 1, 112, L"abc", 1, {"type", "key"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a maximum of 5, "abcde" is already full and refuses the 'F', while "ab" has room:
        // 'X' without shift goes in at cursor 1 as a lower-case letter and gives "axb" with the
        // cursor at 2.
        NewTextInput* input = Input(", maxTextLength = 5");
        input->SetText(c.text, true);
        input->SetCursorPosition(c.cursor);
        // The input needs the focus first, or the check that enter and escape give it up would
        // pass without proving anything.
        UI::NewUIScreenManager::SetFocus(input);
        // Cleared after the text, cursor and focus are set, so that only calls caused by the key
        // are compared.
        Log().clear();
        Press(input, static_cast<unsigned char>(c.key));
        EXPECT_EQ(input->GetRealText(), c.after);
        EXPECT_EQ(input->GetCursorPosition(), c.cursorAfter);
        EXPECT_EQ(Log(), c.calls);
        if (c.key == 13 || c.key == 27) {
            EXPECT_EQ(UI::NewUIScreenManager::ms_focusedElement, nullptr) << "enter and escape give up the focus";
        }
        // The other keys leave the focus where it is, and the static pointer would otherwise carry
        // this input into the next case.
        UI::NewUIScreenManager::SetFocus(nullptr);
    }
    NewTextInput* locked = Input(", readOnly = 1");
    Log().clear();
    Press(locked, 'A');
    Press(locked, 27);
    EXPECT_EQ(locked->GetRealText(), L"");
    EXPECT_TRUE(Log().empty()) << "a read-only input ignores every key";
}

// The mask stops at 255 asterisks while the real text keeps all 300 characters, so the displayed
// length cannot stand in for the length of the text.
TEST_F(LegacyTextInput, APasswordShowsOneAsteriskPerCharacterUpTo255)
{
    NewTextInput* input = Input(", password = 1");
    input->SetText(L"secret", true);
    EXPECT_EQ(input->Text().GetText(), L"******");
    EXPECT_EQ(input->GetRealText(), L"secret");
    const std::wstring longText(300, L'x');
    input->SetText(longText.c_str(), true);
    EXPECT_EQ(input->Text().GetText(), std::wstring(255, L'*'));
    EXPECT_EQ(input->GetRealText().size(), 300u);
    NewTextInput* cut = Input(", maxTextLength = 4, text = 'abcdef'");
    EXPECT_EQ(cut->GetRealText(), L"abcdef") << "the maximum is read after the text it would cut";
    EXPECT_EQ(cut->GetCursorPosition(), 0u);
    // The text already holds six characters against a maximum of four, so the new one is refused
    // but nothing is taken away.
    Press(cut, 'X');
    EXPECT_EQ(cut->GetRealText(), L"abcdef") << "but nothing more is typed";
    cut->SetText(L"abcdef", true);
    EXPECT_EQ(cut->GetRealText(), L"abcd") << "a text set later is cut";
}

// OnUpdate counts the timer down and, when less than the step is left, restarts it at twice the
// cursor delay. With a delay of 100 the timer goes from 0 to 200 on a step of 50, and the next
// step of 50 leaves 150.
TEST_F(LegacyTextInput, TheFocusRestartsTheBlinkAndFindsNoInGameInterfaceToSwitchOff)
{
    NewTextInput* input = Input(", cursorDelay = 100");
    input->OnUpdate(1);
    EXPECT_EQ(input->m_blinkTimer, 200);
    // OnFocus is meant to run here without the in-game interface, so the test first makes sure
    // that none exists.
    ASSERT_FALSE(MainUI::isCreated());
    for (bool focused : {true, false}) {
        // Set to a value other than 0 each time, so that the reset is seen both for gaining and
        // for losing the focus.
        input->m_blinkTimer = 150;
        input->OnFocus(focused);
        EXPECT_EQ(input->m_blinkTimer, 0) << focused;
    }
    input->OnUpdate(50);
    EXPECT_EQ(input->m_blinkTimer, 200) << "below the step: restarted at twice the delay";
    input->OnUpdate(50);
    EXPECT_EQ(input->m_blinkTimer, 150);
}

// A screen whose own key hook notes the key: the default handling's end.
class KeyScreen : public UI::NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;
    // Logs the key number without calling the base class, so an entry such as "screen 9" proves
    // that the key got past the focused input.
    void OnKeyPressed(unsigned char key, const UI::KeyModifier&) override { Log().push_back("screen " + std::to_string(key)); }
};

// Sends keys through the manager to a focused input on a popup screen. Each key must end in
// exactly one place: tab, page, up and down keys reach the screen and skip the input's key
// handlers, while key 65 is used by the input and never reaches the screen.
TEST_F(LegacyTextInput, TabThePageKeysUpAndDownReachTheDefaultKeyHandling)
{
    auto* screen = new KeyScreen("keys");
    screen->Resize(UI::Size{800, 600});
    screen->Root()->Resize(800, 600);
    Manager().LoadScreen(screen);
    Manager().Flush();
    Manager().ActivateScreen(screen, UI::ePopup);
    Manager().Flush();
    Table t("t = { name = 'field', size = {200, 20} }");
    auto* input = new NewTextInput(*t);
    screen->AddElement(input);
    input->ConnectOnKey([](UI::InterfaceElement*) { Log().push_back("key"); });
    UI::NewUIScreenManager::SetFocus(input);
    for (int key : {9, 33, 34, 38, 40, 65}) {
        SCOPED_TRACE(key);
        Log().clear();
        Key(key);
        if (key == 65) {
            EXPECT_EQ(Log(), (std::vector<std::string>{"key"}));
        } else {
            EXPECT_EQ(Log(), (std::vector<std::string>{"screen " + std::to_string(key)}));
        }
    }
    // A single 'a' after six keys also shows that the five passed on typed nothing.
    EXPECT_EQ(input->GetRealText(), L"a");
    // Shift held through the scripted input: the table's shifted character.
    Frame(0, 0, {16});
    // The board types '2' for key 50, which agrees with the table, so held shift picks the table's
    // '@'.
    Key(50);
    Frame(0, 0, {-16});
    EXPECT_EQ(input->GetRealText(), L"a@");
}

// Adds a built "default" font to the input fixture for the tests that draw the input or place its
// cursor by a click. The font is released before the base fixture is taken down.
class LegacyTextInputDrawing : public LegacyTextInput {
protected:
    void SetUp() override
    {
        LegacyTextInput::SetUp();
        mFonts = std::make_unique<LegacyFontKit::BuiltFonts>(FontSystem::FontNameMap{{"default", "data:Face10"}},
                                                             std::vector<std::string>{"default"});
    }
    void TearDown() override
    {
        mFonts.reset();
        LegacyTextInput::TearDown();
    }
    std::unique_ptr<LegacyFontKit::BuiltFonts> mFonts;
};

TEST_F(LegacyTextInputDrawing, TheFocusedInputDrawsItsCursorInTheFirstHalfOfEachBlink)
{
    NewTextInput* input = Input(", cursorColor = {10, 20, 30, 255}");
    input->SetText(L"abc", true);
    input->SetCursorPositionToEnd();
    struct Step {
        const char* what;
        bool focused;
        unsigned advance;
        size_t lines;
    };
    // With the default delay the countdown restarts at 1000 and the cursor shows in its upper
    // half. The steps leave 1000, then 600, still shown, then 400, hidden; a step of 500 is more
    // than the 400 left, so it restarts at 1000 and the cursor shows again.
    const Step steps[] = {
        {"not focused: no cursor", false, 0, 0},
        {"focused: the countdown restarts at 1000", true, 1, 1},
        {"400 later: still the first half", true, 400, 1},
        {"200 later: the second half", true, 200, 0},
        {"500 later: restarted", true, 500, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The pointer is written directly, not through SetFocus, so that only OnUpdate moves the
        // countdown between the steps.
        UI::NewUIScreenManager::ms_focusedElement = s.focused ? input : nullptr;
        input->OnUpdate(s.advance);
        proxy.sent.clear();
        input->Draw2(Vector_2i{100, 100}, ElementKit::kScreen);
        // Lines and quads are added together, so the check holds whichever of the two the cursor
        // is drawn with.
        EXPECT_EQ(proxy.Of(Sent::Line).size() + proxy.Of(Sent::Quad).size(), s.lines);
    }
    UI::NewUIScreenManager::ms_focusedElement = nullptr;
    // A click left of the text puts the cursor at 0 and takes the focus.
    Click(0, 0);
    input->OnMousePressed(Vector_2i{0, 5}, UI::MouseButton{});
    EXPECT_EQ(input->GetCursorPosition(), 0u);
    EXPECT_EQ(UI::NewUIScreenManager::ms_focusedElement, input);
    // The input is 200 wide, so 190 is inside it but beyond the three letters.
    input->OnMousePressed(Vector_2i{190, 5}, UI::MouseButton{});
    EXPECT_EQ(input->GetCursorPosition(), 3u) << "right of the text: the end";
    UI::NewUIScreenManager::SetFocus(nullptr);
}

// ---- the progress bar ----

TEST_F(LegacyTextInput, AProgressBarClampsItsProgressAndFillsFromZero)
{
    struct Case {
        const char* what;
        int minimum, maximum, set;
        int stored;
        int fill;
    };
    // The fill is the width of 200 times the progress over the range, not over the distance from
    // the minimum: 50 of 0..100 gives 100, and 100 of 50..150 gives 200. In the last case the
    // maximum wins over the minimum, so 8 is stored as 6, not 10.
    const Case cases[] = {
        {"above the maximum", 0, 100, 150, 100, 200},
        {"below the minimum", 0, 100, -5, 0, 0},
        {"half", 0, 100, 50, 50, 100},
        {"50..150 at 100: the whole width, counted from 0", 50, 150, 100, 100, 200},
        {"an empty range: no fill", 5, 5, 5, 5, 0},
        {"maximum below the minimum: no fill", 10, 6, 8, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t("t = { size = {200, 10}, min = " + std::to_string(c.minimum) + ", max = " + std::to_string(c.maximum) +
                ", progressColor = {0, 255, 0, 255} }");
        UI::ProgressBar bar(*t);
        bar.m_progressSignal.Connect([](UI::InterfaceElement*, int p) { Log().push_back("progress " + std::to_string(p)); });
        Log().clear();
        bar.SetProgress(c.set);
        // The same value is set a second time to show that the handlers do not wait for a change.
        bar.SetProgress(c.set);
        EXPECT_EQ(bar.GetProgress(), c.stored);
        EXPECT_EQ(Log(), (std::vector<std::string>{"progress " + std::to_string(c.stored), "progress " + std::to_string(c.stored)}))
            << "the handlers run on every set";
        proxy.sent.clear();
        bar.Draw2(Vector_2i{10, 20}, ElementKit::kScreen);
        EXPECT_EQ(bar.GetProgressRect().width, c.fill);
        const std::vector<Sent> quads = proxy.Of(Sent::Quad);
        EXPECT_EQ(quads.size(), c.fill > 0 ? 1u : 0u);
        // A failed EXPECT does not stop the test, so the list is checked again before its first
        // quad is read.
        if (c.fill > 0 && !quads.empty()) {
            EXPECT_FLOAT_EQ(quads[0].right - quads[0].left, static_cast<float>(c.fill));
            EXPECT_EQ(quads[0].colour, ElementKit::Rgba(0, 255, 0, 255));
        }
    }
    // Without min and max in the table, a ratio of one half gives 50, as on a range of 0 to 100.
    Table t("t = { size = {200, 10} }");
    UI::ProgressBar bar(*t);
    bar.SetProgressAsRatio(0.5f);
    EXPECT_EQ(bar.GetProgress(), 50);
    // The clone comes back as a raw pointer that the caller must free, so it is taken into a
    // unique_ptr at once. The copy keeps the progress.
    std::unique_ptr<UI::InterfaceElement> copy(bar.clone());
    EXPECT_EQ(static_cast<UI::ProgressBar*>(copy.get())->GetProgress(), 50);
}

}  // namespace legacy_text_input_tests

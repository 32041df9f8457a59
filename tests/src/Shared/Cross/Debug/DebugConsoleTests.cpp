// Debug consoles: loading through the shared-library interface, the console writer, typed lines,
// keywords and consoles going away; and the localised error box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Debug/DCDefault/DCDefault.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"
#include "src/Shared/Cross/Debug/PopUpError.h"
#include "tests/Support/TestProgram.h"
#include "tests/VRK3/Private/Emu/Win/DebugOutputRecorder.h"
#include "tests/VRK3/Private/Emu/Win/MessageBoxRecorder.h"

namespace {

// The console functions and the output handler are plain function pointers with no object behind
// them, so they record into globals. gEvents holds what the consoles were asked to do, led by the
// console's number, and gTraces the raw pieces of each message. SetUp clears both.
std::vector<std::string> gEvents;
std::vector<std::string> gTraces;

void RecordTrace(const char** pieces, uint32_t count, uint32_t)
{
    for (uint32_t i = 0; i < count; ++i)
        gTraces.push_back(pieces[i]);
}

// What the library of console N was told by the debug layer.
struct Connection {
    // The index starts at a value that no slot can have, so a console that was never told its slot
    // is not mistaken for the one in slot 0.
    dbgConsoleLineCB input = nullptr;
    dbgConsoleCharCB character = nullptr;
    dbgConsoleShutdownCB shutdown = nullptr;
    uint32_t index = ~0u;
};
// One entry more than the debug layer accepts, so that there is a ninth console for it to refuse.
Connection gConnections[kDebugMaxConsoles + 1];

// The interface functions carry no context argument that names the console. Instantiating them
// once per N gives each console its own functions, and N ends up in the recorded event.
template <int N>
struct FakeConsole {
    static void Print(const char* prefix, const char* text)
    {
        gEvents.push_back(std::to_string(N) + " [" + prefix + "] " + text);
    }
    static void KeywordAdd(const char* word) { gEvents.push_back(std::to_string(N) + " +" + word); }
    static void KeywordRemove(const char* word) { gEvents.push_back(std::to_string(N) + " -" + word); }
    static int SetInput(dbgConsoleLineCB callback, uint32_t index)
    {
        gConnections[N].input = callback;
        gConnections[N].index = index;
        return 1;
    }
    static int SetChar(dbgConsoleCharCB callback, uint32_t)
    {
        gConnections[N].character = callback;
        return 1;
    }
    // Stores the index again on every call. When the debug layer moves a console to another slot
    // it reports the new index this way, and the tests read it back from gConnections.
    static int SetShutdown(dbgConsoleShutdownCB callback, uint32_t index)
    {
        gConnections[N].shutdown = callback;
        gConnections[N].index = index;
        return 1;
    }
    static void Validate() { gEvents.push_back(std::to_string(N) + " validate"); }
    // The entries are matched by position, so their order must follow the members of
    // dbgConsoleInterface. Three stay null: functions this console does not provide.
    static constexpr dbgConsoleInterface kTable = {Print,  nullptr,  nullptr,     KeywordAdd, KeywordRemove,
                                                   SetInput, SetChar, SetShutdown, nullptr,    Validate};
};

const dbgConsoleInterface kFakeTables[kDebugMaxConsoles + 1] = {
    FakeConsole<0>::kTable, FakeConsole<1>::kTable, FakeConsole<2>::kTable, FakeConsole<3>::kTable,
    FakeConsole<4>::kTable, FakeConsole<5>::kTable, FakeConsole<6>::kTable, FakeConsole<7>::kTable,
    FakeConsole<8>::kTable,
};

// Libraries "Console0" to "Console8"; any other name loads nothing.
class FakeLibraries : public SharedLibraryInterface {
public:
    bool findSharedLibrary(const char*) override { return false; }
    void* loadSharedLibrary(const char*) override { return nullptr; }
    bool freeSharedLibrary(void*) override { return false; }
    void* getSharedLibraryFunctionAddress(void*, const char*, bool) override { return nullptr; }
    // Records the request before looking at the name, so refused names show up in loads too. On
    // success it fills the caller's table and returns a made-up handle, 0x100 plus the console's
    // number, which is compared but not dereferenced here.
    void* loadAndSetupSharedLibrary(const char* name, void* table, uint32_t id) override
    {
        loads.push_back(name);
        ids.push_back(id);
        const std::string text = name;
        // The length is tested first, which keeps text[7] inside the string. Just one digit from 0
        // to 8 is accepted.
        if (text.size() != 8 || text.compare(0, 7, "Console") != 0 || text[7] < '0' || text[7] > '8')
            return nullptr;
        const int n = text[7] - '0';
        *static_cast<dbgConsoleInterface*>(table) = kFakeTables[n];
        return reinterpret_cast<void*>(uintptr_t(0x100 + n));
    }
    std::vector<std::string> loads;
    std::vector<uint32_t> ids;
};

// Starts each test with an empty registry holding the fake library interface, and undoes the
// global state of the debug layer afterwards, since that state outlives a test.
class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gEvents.clear();
        gTraces.clear();
        for (Connection& c : gConnections)
            c = Connection{};
        dbSilentErrors(true);
        dbOutputHandlerAdd(RecordTrace);
        NamedInterfaceImpl::startup();
        // The interface has to be registered before dbgSetupNamedInterface runs, because that call
        // looks it up by name and keeps the pointer.
        NamedInterface::i()->interfaceRegister("SharedLibrary", static_cast<SharedLibraryInterface*>(&mLibraries));
        dbgSetupNamedInterface(NamedInterface::i());
    }
    void TearDown() override
    {
        // Removes the consoles from the last slot down. Each call lowers dbgNumberInterfaces by
        // one, which ends the loop, and no console has to be moved.
        while (dbgNumberInterfaces > 0)
            dbgShutdownCallback(dbgNumberInterfaces - 1);
        // The writer stays registered after the last console has gone, so it is taken out here
        // together with its flag. Clearing only the flag would make a later test register it a
        // second time.
        if (dbgConsoleActivated) {
            dbOutputHandlerRmv(consoleWriteArray);
            dbgConsoleActivated = false;
        }
        dbgConsoleInputSet(nullptr);
        // Drops the debug layer's pointer to the registry before the registry itself is shut down.
        dbgSetupNamedInterface(nullptr);
        NamedInterfaceImpl::shutdown();
        CmdLine::Remove("debug");
        dbOutputHandlerRmv(RecordTrace);
    }
    // Adds "Console<n>" for each n, expecting success.
    void Add(std::initializer_list<int> consoles)
    {
        // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on.
        for (int n : consoles)
            ASSERT_TRUE(dbgAddConsole(("Console" + std::to_string(n)).c_str())) << n;
    }
    FakeLibraries mLibraries;
};

TEST_F(DebugConsoleTest, TheSetupTakesTheSharedLibraryInterfaceFromTheRegistry)
{
    EXPECT_EQ(dbgNamedInterfaceInterface, NamedInterface::i());
    EXPECT_EQ(dbgSharedLibraryInterface, &mLibraries);

    // Without the interface no console can be loaded.
    const QvTest::FatalReportsExpected withoutTheInterface;
    // Setting up again after the interface is gone must report the failure and also clear the old
    // pointer, or consoles would still load through it.
    NamedInterface::i()->interfaceUnregister("SharedLibrary");
    dbgSetupNamedInterface(NamedInterface::i());
    EXPECT_EQ(gTraces, (std::vector<std::string>{"Cannot find interface 'SharedLibrary'", "-- FATAL ERROR --", "",
                                                 "--stack trace--"}));
    EXPECT_EQ(dbgSharedLibraryInterface, nullptr);
    EXPECT_FALSE(dbgAddConsole("Console0"));
    dbgSetupNamedInterface(nullptr);
    EXPECT_EQ(dbgNamedInterfaceInterface, nullptr);
    EXPECT_FALSE(dbgConsoleEnable("Console0"));
    EXPECT_EQ(dbgNumberInterfaces, 0u);
}

TEST_F(DebugConsoleTest, ConsolesFillSlotsAndLearnTheirIndex)
{
    // Slots are given in the order of adding, not by the number in the name: Console3 gets slot 0
    // and Console5 slot 1.
    Add({3, 5});
    // A library that does not load takes no slot, though it was asked for and appears in loads.
    EXPECT_FALSE(dbgAddConsole("Missing"));
    EXPECT_EQ(mLibraries.loads, (std::vector<std::string>{"Console3", "Console5", "Missing"}));
    // The same identifier goes with every request, the failed one included, so there are three of
    // them.
    EXPECT_EQ(mLibraries.ids, (std::vector<uint32_t>(3, 0xf00dba11u)));
    ASSERT_EQ(dbgNumberInterfaces, 2u);
    EXPECT_EQ(dbgConsoleHandles[0], reinterpret_cast<void*>(uintptr_t(0x103)));
    EXPECT_EQ(dbgConsoleHandles[1], reinterpret_cast<void*>(uintptr_t(0x105)));
    for (const auto& [n, index] : {std::pair{3, 0u}, std::pair{5, 1u}}) {
        EXPECT_EQ(gConnections[n].index, index) << n;
        EXPECT_EQ(gConnections[n].input, dbgInputCallback) << n;
        EXPECT_EQ(gConnections[n].character, dbgCharInputCallback) << n;
        EXPECT_EQ(gConnections[n].shutdown, dbgShutdownCallback) << n;
    }
}

TEST_F(DebugConsoleTest, TheNinthConsoleIsRefused)
{
    // Fills every slot. The limit is tested before loading, so the ninth name does not reach the
    // library interface.
    Add({0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_FALSE(dbgAddConsole("Console8"));
    EXPECT_EQ(mLibraries.loads.size(), 8u) << "the library is not even asked";
    EXPECT_EQ(dbgNumberInterfaces, 8u);
}

TEST_F(DebugConsoleTest, EnablingRemembersTheDefaultConsole)
{
    EXPECT_TRUE(dbgConsoleEnable("Console2"));
    EXPECT_STREQ(dbgDefaultConsoleName(), "Console2");
    // The name is remembered even though nothing was loaded, so the default name does not prove
    // that such a console exists.
    EXPECT_FALSE(dbgConsoleEnable("Nowhere"));
    EXPECT_STREQ(dbgDefaultConsoleName(), "Nowhere");
    EXPECT_EQ(dbgNumberInterfaces, 1u);
}

TEST_F(DebugConsoleTest, WithoutTheDebugOptionConsolesHearNothing)
{
    Add({0});
    dbTracefAux("quiet");
    // The writer is registered only if the option is present, so adding a console alone sends it
    // no messages.
    EXPECT_FALSE(dbgConsoleActivated);
    EXPECT_TRUE(gEvents.empty()) << "neither printed to nor validated";
}

TEST_F(DebugConsoleTest, WithTheDebugOptionEveryConsolePrintsEveryMessage)
{
    // Set before the first console is added. Adding it is what activates the writer, as the flag
    // is already true before any message is sent.
    CmdLine::Add("debug", "");
    Add({4});
    EXPECT_TRUE(dbgConsoleActivated);
    EXPECT_EQ(gEvents, std::vector<std::string>{"4 validate"});
    Add({6});
    EXPECT_EQ(gEvents.size(), 1u) << "only the first console is validated";

    gEvents.clear();
    // The part before the mark becomes the prefix. As the text has no line end of its own, the
    // writer prints one separately, so each console receives two calls, and the first console gets
    // both before the second gets any.
    dbTracefAux("Fleet:!%d ships", 3);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"4 [Fleet] 3 ships", "4 [Fleet] \n", "6 [Fleet] 3 ships",
                                                 "6 [Fleet] \n"}));
    EXPECT_EQ(gTraces, std::vector<std::string>{"Fleet:!3 ships"}) << "other handlers see the message unchanged";
}

TEST_F(DebugConsoleTest, TheWriterSplitsThePrefixAndEndsTheLine)
{
    // The debug option is not set here. The test calls the writer directly, which prints to the
    // consoles whether or not it is registered as a handler.
    Add({1});
    const struct {
        std::vector<const char*> pieces;
        std::vector<std::string> printed;
    } cases[] = {
        {{"plain"}, {"1 [] plain", "1 [] \n"}},
        {{"Net:!joined"}, {"1 [Net] joined", "1 [Net] \n"}},
        {{"a:!b:!c"}, {"1 [a] b:!c", "1 [a] \n"}},
        {{":!bare"}, {"1 [] bare", "1 [] \n"}},
        {{"ends\n"}, {"1 [] ends\n"}},
        {{"Net:!\n"}, {"1 [Net] \n"}},
        {{"x", "y\n"}, {"1 [] x", "1 [] y\n"}},
        {{"x\n", ""}, {"1 [] x\n", "1 [] ", "1 [] \n"}},
        {{"boom", "-- FATAL EXIT --", "", "--stack trace--"},
         {"1 [] boom", "1 [] -- FATAL EXIT --", "1 [] ", "1 [] --stack trace--", "1 [] \n"}},
    };
    for (const auto& c : cases) {
        gEvents.clear();
        // The writer takes a pointer to non-const array elements, which the const case cannot
        // give, so the pieces are copied first.
        std::vector<const char*> pieces = c.pieces;
        consoleWriteArray(pieces.data(), uint32_t(pieces.size()), 0);
        EXPECT_EQ(gEvents, c.printed) << c.pieces[0];
    }
    gEvents.clear();
    // No pieces means no output, not even the closing line end.
    consoleWriteArray(nullptr, 0, 0);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(DebugConsoleTest, TheFirstPieceIsCutAtOneThousandTwentyFourCharacters)
{
    Add({0});
    // The mark starts at character 1030, beyond the 1024 that are searched.
    const std::string longText = std::string(1030, 'p') + ":!after";
    const char* pieces[1] = {longText.c_str()};
    consoleWriteArray(pieces, 1, 0);
    ASSERT_EQ(gEvents.size(), 2u);
    EXPECT_EQ(gEvents[0], "0 [] " + longText) << "no mark inside the copy: the piece is printed whole";

    gEvents.clear();
    // Here the mark lies inside the limit. Of the 1024 characters, 1000 are prefix and 2 the mark,
    // which leaves 22 of the 100 that follow.
    const std::string marked = std::string(1000, 'p') + ":!" + std::string(100, 't');
    pieces[0] = marked.c_str();
    consoleWriteArray(pieces, 1, 0);
    EXPECT_EQ(gEvents[0], "0 [" + std::string(1000, 'p') + "] " + std::string(22, 't'));
}

TEST_F(DebugConsoleTest, TypedLinesReachTheApplication)
{
    Add({0, 1});
    // The lambda below must convert to a plain function pointer and so cannot capture; it can
    // reach this list only because it is static. A static list also outlives the test, hence the
    // clear.
    static std::vector<std::string> sLines;
    sLines.clear();
    char line[] = "spawn frigate";
    gConnections[1].input(1, line);  // no callback yet: dropped
    dbgConsoleInputSet([](char* text) {
        sLines.push_back(text);
        return true;
    });
    gConnections[1].input(1, line);
    // Single characters do not reach the line callback, so nothing is added to sLines.
    gConnections[0].character(0, 'x');
    // Taking the callback away makes later lines drop again. Of the three lines typed, only the
    // middle one arrives.
    dbgConsoleInputSet(nullptr);
    gConnections[0].input(0, line);
    EXPECT_EQ(sLines, std::vector<std::string>{"spawn frigate"});
}

TEST_F(DebugConsoleTest, KeywordsGoToTheFirstConsole)
{
    // With no console loaded this must do nothing, and the keyword is not saved up for consoles
    // added later.
    dbgKeywordAdd("none yet");
    Add({2, 3});
    dbgKeywordAdd("SetAlliance");
    dbgKeywordRmv("SetAlliance");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"2 +SetAlliance", "2 -SetAlliance"}));

    // Gone consoles are not called, even though their table was in slot 0.
    gConnections[2].shutdown(gConnections[2].index);
    // When console 2 left, console 3 moved to slot 0. Its index has to be read from gConnections
    // now, as the one it was first given is out of date.
    gConnections[3].shutdown(gConnections[3].index);
    gEvents.clear();
    dbgKeywordAdd("late");
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(DebugConsoleTest, AGoneConsoleLeavesItsSlotToTheLast)
{
    CmdLine::Add("debug", "");
    Add({0, 1, 2});
    // Console 2 is moved from the last slot into slot 0, leaving the order 2, 1. Messages follow
    // slot order, so console 2 prints first below.
    gConnections[0].shutdown(gConnections[0].index);
    ASSERT_EQ(dbgNumberInterfaces, 2u);
    EXPECT_EQ(gConnections[2].index, 0u) << "the moved console is told its new slot";
    EXPECT_EQ(dbgConsoleHandles[0], reinterpret_cast<void*>(uintptr_t(0x102)));
    gEvents.clear();
    dbTracefAux("after");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"2 [] after", "2 [] \n", "1 [] after", "1 [] \n"}));

    // The moved console going away removes itself, not the console now in its old slot.
    gConnections[2].shutdown(gConnections[2].index);
    // Console 2 reported slot 0, the index it was told on moving. Console 1 then took its place
    // and is the one left.
    ASSERT_EQ(dbgNumberInterfaces, 1u);
    gEvents.clear();
    dbTracefAux("one left");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"1 [] one left", "1 [] \n"}));

    // An index beyond the consoles in use is ignored.
    dbgShutdownCallback(5);  // no console there
    EXPECT_EQ(dbgNumberInterfaces, 1u);
}

TEST_F(DebugConsoleTest, TheWriterIsRegisteredOnceWhenConsolesComeBack)
{
    CmdLine::Add("debug", "");
    Add({0});
    // The writer stays registered without any console, so adding Console1 must not register it
    // again. A second registration would print the message twice.
    gConnections[0].shutdown(0);
    Add({1});
    gEvents.clear();
    dbTracefAux("once");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"1 [] once", "1 [] \n"}));
}

// The built-in console, through the real shared-library interface: mute but for the platform's
// debug output.
TEST_F(DebugConsoleTest, TheBuiltInConsoleWritesToTheDebugOutput)
{
    // Takes the fake out so that the setup finds the real implementation under the same name.
    NamedInterface::i()->interfaceUnregister("SharedLibrary");
    SharedLibraryImpl::startup();
    dbgSetupNamedInterface(NamedInterface::i());
    EXPECT_EQ(dbgSharedLibraryInterface, SharedLibraryInterface::i());

    CmdLine::Add("debug", "");
    QvTest::DebugOutputRecorder output;
    EXPECT_TRUE(dbgConsoleEnable("DCDefault"));
    EXPECT_EQ(dbgConsoleHandles[0], reinterpret_cast<void*>(uintptr_t(1)));
    dbTracefAux("Game:!started");
    dbgKeywordAdd("ignored");  // the built-in console has no keywords
    // The prefix appears twice because the writer makes two prints, one for the text and one for
    // the line end. The keyword leaves no output.
    EXPECT_EQ(output.Text(), "Game  started\nGame ");

    // Freeing the library takes its console away.
    EXPECT_TRUE(SharedLibraryInterface::i()->freeSharedLibrary(dbgConsoleHandles[0]));
    // The test does not call the shutdown callback itself; freeing the library reaches it. The
    // slot is gone before TearDown looks for consoles to remove.
    EXPECT_EQ(dbgNumberInterfaces, 0u);
    // Shut down here, while the registry that TearDown closes is still running.
    SharedLibraryImpl::shutdown();
}

TEST_F(DebugConsoleTest, TheErrorBoxShowsTheLocalisedText)
{
    // Must exist before the first PopUpError, so that both boxes are recorded.
    QvTest::MessageBoxRecorder boxes;
    EXPECT_TRUE(PopUpError(1080));
    EXPECT_TRUE(PopUpError(0));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].message, "$1080") << "no string table is loaded: the reference text";
    EXPECT_EQ(boxes.Shown()[0].flags, uint32_t(SDL_MESSAGEBOX_ERROR));
    // Number 0 gives an empty message and not $0, but the box is still shown.
    EXPECT_EQ(boxes.Shown()[1].message, "");
    // The error box does not go through the trace output as well.
    EXPECT_TRUE(gTraces.empty());
}

}  // namespace

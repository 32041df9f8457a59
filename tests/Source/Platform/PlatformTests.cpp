// The platform interfaces: their start and stop order, the named-interface registry, the main
// and system interfaces, the built-in shared libraries and the platform entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Source/Debug/DCDefault/DCDefault.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "VRK3/Private/VRK.App.h"

namespace {

// The start and stop functions and the diagnostics handler are plain functions with no object of
// their own, so what they record goes into these two file-wide lists. SetUp empties both, so each
// test reads only its own entries.
std::vector<std::string> gLog;
std::vector<std::string> gDiagnostics;

// A report arrives as `count` separate pieces. They are joined without a separator, so a test can
// compare the whole report with one string.
void RecordDiagnostics(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i];
    gDiagnostics.push_back(line);
}

// The index is a template parameter so that each instance is a separate plain function, which is
// what an InterfaceEntry holds. The name logged comes from Plat::kInterfaceList, not from the
// recording list, so the log is right only while both lists have the same order.
template <int N>
bool RecordStart()
{
    gLog.push_back("start " + std::string(Plat::kInterfaceList[N].name));
    // Index 2 is CoreInput. It answers false, yet the expected log goes on to SysUtil and later
    // stops CoreInput like the others.
    return N != 2;  // a failure is not noticed
}

template <int N>
bool RecordStop()
{
    gLog.push_back("stop " + std::string(Plat::kInterfaceList[N].name));
    return true;
}

// The number in each row must be the row's own position. With RecordStart<3> in row 2, for
// example, the log would name SysUtil where CoreInput was started.
const Plat::InterfaceEntry kRecordingList[6] = {
    {"NamedInterface", RecordStart<0>, RecordStop<0>}, {"SharedLibrary", RecordStart<1>, RecordStop<1>},
    {"CoreInput", RecordStart<2>, RecordStop<2>},      {"SysUtil", RecordStart<3>, RecordStop<3>},
    {"WindowManage", RecordStart<4>, RecordStop<4>},   {"Main", RecordStart<5>, RecordStop<5>},
};

// The fixture does not start the platform. A test calls gPlatSpawn itself or starts just the one
// interface it needs, and TearDown stops the platform even when an ASSERT ended the test early.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLog.clear();
        gDiagnostics.clear();
        dbOutputHandlerAdd(RecordDiagnostics);
        dbSilentErrors(true);
    }
    void TearDown() override
    {
        // The platform is stopped before the list is put back, so that it is stopped through the
        // same list that started it. If the test has already stopped it, this call does nothing.
        gPlatDestroy();
        Plat::g_interfaceList = Plat::kInterfaceList;
        dbOutputHandlerRmv(RecordDiagnostics);
    }
};

TEST_F(PlatformTest, TheInterfacesStartInTheirOrderAndStopInReverse)
{
    const char* names[] = {"NamedInterface", "SharedLibrary", "CoreInput", "SysUtil", "WindowManage", "Main"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(Plat::kInterfaceList[i].name, names[i]);

    // The list must be exchanged while the platform is down, so that one list serves both the
    // start and the stop.
    Plat::g_interfaceList = kRecordingList;
    gPlatDestroy();  // not started: nothing
    gPlatSpawn();
    gPlatSpawn();  // started already: nothing
    gPlatDestroy();
    gPlatDestroy();
    // Two spawns and three destroys leave twelve entries: one start and one stop for each of the
    // six interfaces.
    EXPECT_EQ(gLog, (std::vector<std::string>{"start NamedInterface", "start SharedLibrary", "start CoreInput",
                                             "start SysUtil", "start WindowManage", "start Main", "stop Main",
                                             "stop WindowManage", "stop SysUtil", "stop CoreInput", "stop SharedLibrary",
                                             "stop NamedInterface"}));
}

TEST_F(PlatformTest, TheRealInterfacesRegisterThemselves)
{
    gPlatSpawn();
    NamedInterface* registry = NamedInterface::i();
    ASSERT_NE(registry, nullptr);
    // The registry hands out untyped pointers, so only addresses can be compared. Each must equal
    // the address of the Impl object, converted to void* in the same way.
    EXPECT_EQ(registry->interfaceGet("SharedLibrary"), static_cast<void*>(SharedLibraryImpl::i()));
    EXPECT_EQ(registry->interfaceGet("SysUtil"), static_cast<void*>(SysUtilImpl::i()));
    EXPECT_EQ(registry->interfaceGet("WindowManage"), static_cast<void*>(WindowManageImpl::i()));
    // The list entry is called "Main" but the object registers as "main", which is why the lookup
    // of "Main" below finds nothing.
    EXPECT_EQ(registry->interfaceGet("main"), static_cast<void*>(MainImpl::i()));
    EXPECT_NE(CoreInput::i(), nullptr);
    EXPECT_EQ(WindowInterface::i(), WindowManageImpl::i());
    EXPECT_EQ(MainInterface::i(), MainImpl::i());
    EXPECT_EQ(SysUtilInterface::i(), SysUtilImpl::i());
    EXPECT_EQ(SharedLibraryInterface::i(), SharedLibraryImpl::i());
    EXPECT_TRUE(gDiagnostics.empty());

    // Declared only after the check that start-up reported nothing, this covers the two failing
    // lookups that follow and lives until the test ends.
    const QvTest::FatalReportsExpected lookupsOfMissingInterfaces;
    EXPECT_EQ(registry->interfaceGet("CoreInput"), nullptr);  // core input is not registered
    EXPECT_EQ(registry->interfaceGet("Main"), nullptr);       // names are case-sensitive
    EXPECT_EQ(gDiagnostics, (std::vector<std::string>{
                                "Cannot find interface 'CoreInput'-- FATAL ERROR ----stack trace--",
                                "Cannot find interface 'Main'-- FATAL ERROR ----stack trace--"}));

    // From here on the accessors answer null, so a pointer fetched earlier, such as `registry`, is
    // not used again.
    gPlatDestroy();
    EXPECT_EQ(NamedInterface::i(), nullptr);
    EXPECT_EQ(CoreInput::i(), nullptr);
    EXPECT_EQ(WindowInterface::i(), nullptr);
    EXPECT_EQ(MainInterface::i(), nullptr);
    EXPECT_EQ(SysUtilInterface::i(), nullptr);
    EXPECT_EQ(SharedLibraryInterface::i(), nullptr);
}

TEST_F(PlatformTest, TheRegistryKeepsTheFirstOfANameAndReportsMissingOnes)
{
    // Only the registry is started, without gPlatSpawn. TearDown's gPlatDestroy therefore does not
    // stop it, and the test has to call shutdown itself.
    NamedInterfaceImpl::startup();
    NamedInterface* registry = NamedInterface::i();
    int first = 1, second = 2;
    EXPECT_TRUE(registry->interfaceRegister("gamerandom", &first));
    // A refused registration leaves the stored pointer alone: the lookup still gives &first. The
    // name can be taken again only once it is unregistered, and then the lookup gives &second.
    EXPECT_FALSE(registry->interfaceRegister("gamerandom", &second));
    EXPECT_EQ(registry->interfaceGet("gamerandom"), &first);
    EXPECT_TRUE(registry->interfaceUnregister("gamerandom"));
    EXPECT_FALSE(registry->interfaceUnregister("gamerandom"));
    EXPECT_TRUE(registry->interfaceRegister("gamerandom", &second));
    EXPECT_EQ(registry->interfaceGet("gamerandom"), &second);

    NamedFactory factory;
    EXPECT_TRUE(registry->factoryRegister("ships", &factory));
    // Factories follow the same rule. The refused call changes nothing, as the next lookup still
    // finds &factory.
    EXPECT_FALSE(registry->factoryRegister("ships", nullptr));
    EXPECT_EQ(registry->factoryGet("ships"), &factory);
    {
        // The inner block limits the expected report to this one lookup, so the unregister calls
        // after it are outside its reach.
        const QvTest::FatalReportsExpected lookupOfAMissingFactory;
        EXPECT_EQ(registry->factoryGet("missing"), nullptr);
    }
    EXPECT_TRUE(registry->factoryUnregister("ships"));
    EXPECT_FALSE(registry->factoryUnregister("ships"));
    EXPECT_EQ(gDiagnostics, (std::vector<std::string>{"Cannot find factory 'missing'-- FATAL ERROR ----stack trace--"}));
    NamedInterfaceImpl::shutdown();
    EXPECT_EQ(NamedInterface::i(), nullptr);
}

TEST_F(PlatformTest, MessagesAreTakenUntilTheQuitMessage)
{
    gPlatSpawn();
    MainInterface* main = MainInterface::i();
    // True means that the application may go on, and having nothing to process counts as that.
    EXPECT_TRUE(main->processMessages());  // an empty queue

    // Input handled between the two core-input updates of a pass is queued for the next pass.
    std::vector<int> keys;
    static std::vector<int>* sKeys = &keys;
    // The lambda captures nothing, so it cannot reach the local `keys` directly. It goes through
    // the static pointer, which needs no capture.
    CoreInput::i()->KeyGenericCBAdd(0, [](int key, int, int) { sKeys->push_back(key); }, 0);
    LRESULT result = 0;
    // The two arrays run in parallel: id 0 goes with &result, 101 with 0x100 and 102 with 'K'. The
    // closing -1 has no partner, so there are six ids but five values.
    int ids[] = {0, 100, 101, 102, 103, -1};
    void* values[] = {&result, nullptr, reinterpret_cast<void*>(uintptr_t(0x100)), reinterpret_cast<void*>(uintptr_t('K')),
                      nullptr};
    CoreInput::i()->DeviceProcCall(-1, "w32Msg", ids, values);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(main->processMessages());
    EXPECT_EQ(keys, std::vector<int>{'K'});

    EXPECT_FALSE(main->shouldCloseApp());
    // The flag is a static member and would outlast this platform, so the test sets it back by
    // hand.
    MainImpl::s_shouldClose = true;
    EXPECT_TRUE(main->shouldCloseApp());
    MainImpl::s_shouldClose = false;

    // The quit message makes one pass answer false. That pass also takes it from the queue, so the
    // next pass answers true again.
    SysUtilInterface::i()->shutdownMessagePost(5);
    EXPECT_FALSE(main->processMessages());
    EXPECT_TRUE(main->processMessages());
}

TEST_F(PlatformTest, MainAndSystemServices)
{
    gPlatSpawn();
    MainImpl* main = MainImpl::i();
    EXPECT_EQ(main->getProcessID(), uint32_t(getpid()));
    EXPECT_EQ(main->getInstanceHandle(), nullptr);
    // The handle is just stored and given back, so a made-up value will do.
    main->setInstanceHandle(reinterpret_cast<HINSTANCE>(0x1234));
    EXPECT_EQ(main->getInstanceHandle(), reinterpret_cast<HINSTANCE>(0x1234));

    static int sActivated = 0;
    main->getActivateCallback()(nullptr);  // starts as a callback that does nothing
    main->setActivateCallback([](HWND) { ++sActivated; });
    main->getActivateCallback()(nullptr);
    // The count is 1 after two calls because the first went to the initial callback and only the
    // second reached the lambda.
    EXPECT_EQ(sActivated, 1);

    char error[64] = "x";
    EXPECT_FALSE(main->shellExecute("readme.txt", nullptr, nullptr, error, sizeof(error)));
    // The length must stay below the buffer size: at most 63 characters and the terminator fit in
    // the 64 bytes.
    EXPECT_LT(std::strlen(error), sizeof(error));

    QvTest::TempDir folder;
    const std::string file = folder / "stamp.txt";
    QvTest::WriteFile(file, "x");
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    SysUtilInterface* sys = SysUtilInterface::i();
    // The stamp is the modification time in whole seconds, as stat reports it. A missing file
    // gives 0 instead of an error, so a caller has to treat 0 as "no stamp".
    EXPECT_EQ(sys->getFileTimeStamp(file.c_str()), int64_t(info.st_mtime));
    EXPECT_EQ(sys->getFileTimeStamp((folder / "missing.txt").c_str()), 0);
    char exe[1024];
    EXPECT_TRUE(sys->getExeFilename(exe, sizeof(exe)));
    EXPECT_GT(std::strlen(exe), 0u);
}

TEST_F(PlatformTest, TheDebugConsoleIsTheOneBuiltInLibrary)
{
    SharedLibraryImpl::startup();
    SharedLibraryInterface* libraries = SharedLibraryInterface::i();
    // The handle of the built-in library is the number 1 in the form of a pointer. It may be
    // compared and passed back but never dereferenced.
    void* const kConsole = reinterpret_cast<void*>(uintptr_t(1));

    const struct {
        const char* name;
        void* handle;
    } loads[] = {{"DCDefault", kConsole},    {"libDCDefault.dylib", kConsole}, {"dcdefault", kConsole},
                 {"Other.dll", nullptr},     {"", nullptr},                    {nullptr, nullptr}};
    // The name matches without regard to case and with or without the "lib" prefix and ".dylib"
    // ending. Exactly the names that load are also found; an empty or null name does neither. The
    // message replaces a null name because a null char pointer must not be streamed.
    for (const auto& c : loads) {
        EXPECT_EQ(libraries->loadSharedLibrary(c.name), c.handle) << (c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(libraries->findSharedLibrary(c.name), c.handle != nullptr);
    }

    EXPECT_FALSE(libraries->freeSharedLibrary(nullptr));
    // Only a null handle is refused. Handle 2, which no load returned, is accepted here but yields
    // no function address below.
    EXPECT_TRUE(libraries->freeSharedLibrary(reinterpret_cast<void*>(uintptr_t(2))));
    EXPECT_EQ(libraries->getSharedLibraryFunctionAddress(reinterpret_cast<void*>(uintptr_t(2)), "getLibraryID", true),
              nullptr);
    EXPECT_NE(libraries->getSharedLibraryFunctionAddress(kConsole, "getLibraryID", false), nullptr);
    // Looking up "print" by name gives null: the console's functions are reached through the table
    // filled by loadAndSetupSharedLibrary.
    EXPECT_EQ(libraries->getSharedLibraryFunctionAddress(kConsole, "print", false), nullptr);

    // The table starts zeroed, so a non-null member was filled by the call. The two keyword
    // members stay null, and a caller must test them before use.
    dbgConsoleInterface table{};
    EXPECT_EQ(libraries->loadAndSetupSharedLibrary("DCDefault", &table, kDCDefaultLibraryID), kConsole);
    EXPECT_NE(table.print, nullptr);
    EXPECT_NE(table.validate, nullptr);
    EXPECT_EQ(table.keywordAdd, nullptr);
    EXPECT_EQ(table.keywordRemove, nullptr);
    EXPECT_EQ(table.setInputCallback(nullptr, 0), 0);
    EXPECT_EQ(table.activate(0), 0);
    table.print("pre", "text");
    table.print("pre", "\nline");

    // Freeing tells the console's owner.
    static std::vector<uint32_t> sShutdowns;
    // The index given here, 3, comes back as the callback's argument. Two frees follow but the
    // list holds a single 3, so the owner is told once per load.
    EXPECT_EQ(table.setShutdownCallback([](uint32_t index) { sShutdowns.push_back(index); }, 3), 1);
    EXPECT_TRUE(libraries->freeSharedLibrary(kConsole));
    EXPECT_TRUE(libraries->freeSharedLibrary(kConsole));  // not loaded any more: nothing to tell
    EXPECT_EQ(sShutdowns, std::vector<uint32_t>{3});

    // Zeroed again, to show that none of the three failing calls below writes to the table:
    // `print` is still null after them.
    dbgConsoleInterface other{};
    EXPECT_EQ(libraries->loadAndSetupSharedLibrary("DCDefault", &other, 0x1234), nullptr);  // wrong library id
    EXPECT_EQ(libraries->loadAndSetupSharedLibrary("DCDefault", nullptr, 0), nullptr);    // no table to fill
    EXPECT_EQ(libraries->loadAndSetupSharedLibrary("Other", &other, 0), nullptr);
    EXPECT_EQ(other.print, nullptr);
    SharedLibraryImpl::shutdown();
}

TEST_F(PlatformTest, HandledWinMainRunsTheApplicationInsideThePlatform)
{
    // Options left by an earlier test must not answer for "level"; it has to come from the words
    // given below.
    CmdLine::Shutdown();

    // Run notes what it sees in fields, because the interfaces are gone by the time HandledWinMain
    // returns and the test can check them.
    struct ProbeApp : AppInterface {
        const char* Run() override
        {
            ran = true;
            interfacesUp = NamedInterface::i() != nullptr && CoreInput::i() != nullptr && MainImpl::i() != nullptr &&
                           WindowInterface::i() != nullptr && SysUtilInterface::i() != nullptr &&
                           SharedLibraryInterface::i() != nullptr;
            instance = MainImpl::i() != nullptr ? MainImpl::i()->getInstanceHandle() : nullptr;
            CmdLine::Get("level", level);
            return result;
        }
        // The text Run returns decides the exit code: a message gives 1, null gives 0.
        const char* result = "Error starting up Probe. ";
        bool ran = false;
        bool interfacesUp = false;
        HINSTANCE instance = nullptr;
        std::string level;
    } app;

    // `argv` points into these strings, so the vector must neither grow nor be destroyed while
    // __argv refers to it.
    std::vector<std::string> words = {"\"/x/QuorvaneNX\"", "-level", "m01", "-windowed"};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // These are globals of the process. They are put back below, since the replacements point to
    // locals of this test.
    const int savedArgc = __argc;
    char** const savedArgv = __argv;
    __argc = int(argv.size());
    __argv = argv.data();
    // A start-up that failed must not end as a success.
    EXPECT_EQ(HandledWinMain(reinterpret_cast<HINSTANCE>(0x42), nullptr, nullptr, 0, &app), 1);
    app.result = nullptr;
    // The second run also shows that the platform can start again in the same process after it has
    // been stopped.
    EXPECT_EQ(HandledWinMain(reinterpret_cast<HINSTANCE>(0x42), nullptr, nullptr, 0, &app), 0);
    __argc = savedArgc;
    __argv = savedArgv;

    EXPECT_TRUE(app.ran);
    EXPECT_TRUE(app.interfacesUp);
    EXPECT_EQ(app.instance, reinterpret_cast<HINSTANCE>(0x42));
    EXPECT_EQ(app.level, "m01");
    EXPECT_EQ(NamedInterface::i(), nullptr);
    EXPECT_EQ(CoreInput::i(), nullptr);
    EXPECT_EQ(g_CmdWS, nullptr);  // the options are released after the platform stops
}

TEST(NoTrap, IsFoundAnywhereInTheCommandLine)
{
    // "-xnotrapx=1" counts although "-notrap" does not occur in it, so the text looked for has no
    // dash. Case matters, and a null line answers false.
    const struct {
        const char* line;
        bool found;
    } cases[] = {{"\"/a/Q\" -notrap", true}, {"\"/a/Q\" -notrapping", true}, {"\"/a/Q\" -xnotrapx=1", true},
                 {"\"/a/Q\" -NOTRAP", false}, {"\"/a/Q\"", false},             {"", false},
                 {nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Plat::CommandLineHasNoTrap(c.line), c.found) << (c.line != nullptr ? c.line : "(null)");
}

TEST(ExceptionFilter, PassesWithNoTrapAndEndsTheProcessWithoutIt)
{
    Plat::s_bNoTrap = true;
    EXPECT_EQ(Plat::recordExceptionInfo(nullptr), 0);
    Plat::s_bNoTrap = false;
    // EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end the test
    // program. The flag must be cleared before, as the child starts from this state.
    EXPECT_EXIT(Plat::recordExceptionInfo(nullptr), ::testing::ExitedWithCode(1), "");
}

}  // namespace

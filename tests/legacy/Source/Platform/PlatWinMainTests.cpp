// The legacy interface list: eight rows started in order and stopped in reverse, each interface
// registered under its name, and a program entry that neither starts nor stops them; the system
// utilities' URL splitter and the system dialog that this platform cannot show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/WindowManage.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Checks the platform's start and stop sequence, what its interfaces register, and the program
// entry. The order test puts a recording list in place of the real one, so gPlatSpawn and
// gPlatDestroy write to the shared gLog and start nothing real. The other tests spawn the real
// list and query the objects it created. The list pointer and its count are globals, so the
// fixture puts them back after each test.
std::vector<std::string> gLog;

// N picks the row of the real list whose name is logged, so the log shows kInterfaceList's names
// and not the strings in kRecordingList. RecordStart<3> must therefore stand in row 3.
template <int N>
bool RecordStart()
{
    gLog.push_back("start " + std::string(Plat::kInterfaceList[N].name));
    return true;
}

template <int N>
bool RecordStop()
{
    gLog.push_back("stop " + std::string(Plat::kInterfaceList[N].name));
    return true;
}

const Plat::InterfaceEntry kRecordingList[8] = {
    {"NamedInterface", RecordStart<0>, RecordStop<0>}, {"SharedLibrary", RecordStart<1>, RecordStop<1>},
    {"SysDialog", RecordStart<2>, RecordStop<2>},      {"SysInput", RecordStart<3>, RecordStop<3>},
    {"SysUtil", RecordStart<4>, RecordStop<4>},        {"WindowManage", RecordStart<5>, RecordStop<5>},
    {"Input", RecordStart<6>, RecordStop<6>},          {"Main", RecordStart<7>, RecordStop<7>},
};

class LegacyInterfaceList : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLog.clear();
        dbSilentErrors(true);
    }
    void TearDown() override
    {
        // The destroy comes before the list is put back, so that whatever is still started is
        // stopped through the list that is active at that moment.
        gPlatDestroy();
        Plat::g_interfaceList = Plat::kInterfaceList;
        Plat::g_interfaceCount = 8;
        dbSilentErrors(false);
    }
};

TEST_F(LegacyInterfaceList, EightRowsStartInOrderAndStopInReverse)
{
    const char* names[] = {"NamedInterface", "SharedLibrary", "SysDialog", "SysInput",
                           "SysUtil",        "WindowManage",  "Input",     "Main"};
    ASSERT_EQ(Plat::g_interfaceCount, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(Plat::kInterfaceList[i].name, names[i]);

    // The swap must come before the first spawn, or the real interfaces would start.
    Plat::g_interfaceList = kRecordingList;
    gPlatDestroy();  // not started: nothing
    gPlatSpawn();
    gPlatSpawn();  // started already: nothing
    gPlatDestroy();
    // The full log is compared: eight starts, then eight stops from Main back to NamedInterface,
    // 16 lines in all. A second spawn or an early destroy that did any work would add lines and
    // fail the comparison.
    std::vector<std::string> expected;
    for (const char* name : names)
        expected.push_back(std::string("start ") + name);
    for (int i = 7; i >= 0; --i)
        expected.push_back(std::string("stop ") + names[i]);
    EXPECT_EQ(gLog, expected);
}

TEST_F(LegacyInterfaceList, EachInterfaceRegistersUnderItsName)
{
    gPlatSpawn();
    NamedInterface* registry = NamedInterface::i();
    ASSERT_NE(registry, nullptr);
    // Registered names are not always the row names: SysInput registers as "SysIn", Input as
    // "input" and Main as "main". Objects are held as void pointers, so the registry must give
    // back the very address of the implementation object.
    const struct {
        const char* name;
        void* object;
    } rows[] = {
        {"SharedLibrary", SharedLibraryImpl::i()}, {"SysDialog", SysDialogImpl::i()},
        {"SysIn", SysInputImpl::i()},              {"SysUtil", SysUtilImpl::i()},
        {"WindowManage", WindowManageImpl::i()},   {"input", InputImpl::i()},
        {"main", MainImpl::i()},
    };
    for (const auto& row : rows) {
        ASSERT_NE(row.object, nullptr) << row.name;
        EXPECT_EQ(registry->interfaceGet(row.name), row.object) << row.name;
    }
    EXPECT_EQ(SysInputInterface::i(), SysInputImpl::i());
    EXPECT_EQ(InputInterface::i(), InputImpl::i());
    EXPECT_EQ(SysDialogInterface::i(), SysDialogImpl::i());
}

// Run notes whether three of the interfaces exist while the application runs, then returns the
// answer: null makes PlatWinMain return 0, an error text makes it return 1.
struct ProbeApp : AppInterface {
    const char* answer = nullptr;
    bool interfacesUp = false;
    const char* Run() override
    {
        interfacesUp = InputImpl::i() != nullptr && WindowManageImpl::i() != nullptr && MainImpl::i() != nullptr;
        return answer;
    }
};

TEST_F(LegacyInterfaceList, TheProgramEntryLeavesTheInterfacesAlone)
{
    gPlatSpawn();
    ProbeApp app;
    // 0x42 is just a recognisable pointer value; the test reads it back through getInstanceHandle
    // and never dereferences it.
    EXPECT_EQ(Plat::App::PlatWinMain(reinterpret_cast<void*>(0x42), nullptr, nullptr, 0, &app), 0);
    EXPECT_TRUE(app.interfacesUp);
    ASSERT_NE(MainImpl::i(), nullptr);  // still up after the entry returned
    EXPECT_EQ(MainImpl::i()->getInstanceHandle(), reinterpret_cast<HINSTANCE>(0x42));
    // A start-up that failed does not end as a success.
    app.answer = "Error starting up Renderer. ";
    EXPECT_EQ(Plat::App::PlatWinMain(nullptr, nullptr, nullptr, 0, &app), 1);
    EXPECT_NE(InputImpl::i(), nullptr);
}

TEST_F(LegacyInterfaceList, WhatThisPlatformCannotDo)
{
    gPlatSpawn();
    // The preset strings show that a refused split leaves both outputs untouched.
    std::string host = "kept", path = "kept too";
    EXPECT_FALSE(SysUtilImpl::i()->internetCrackURL("http://example.org/a/b", host, path));
    EXPECT_EQ(host, "kept");
    EXPECT_EQ(path, "kept too");
    EXPECT_EQ(SysDialogImpl::i()->Complex(101, "text", 3), 0);
    EXPECT_FALSE(SysDialogImpl::shutdown());  // the system dialog's stop answers false
}

}  // namespace

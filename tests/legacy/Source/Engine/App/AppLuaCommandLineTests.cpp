// The legacy engine options: each option alone and what it changes, and nothing changed without
// options.
#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/App/AppLua.h"
#include "Source/Engine/iffLMIP.h"
#include "Source/Engine/imageLowTex.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/PlatImpl.h"
#include "src/Shared/Cross/Debug/DebugConsole.h"

namespace {

struct Effects {
    bool quickLoad;
    bool windowClipping;
    bool lowTex;
    std::string console;
};

Effects Now()
{
    const char* console = dbgDefaultConsoleName();
    return {gQuickLoad_SkipIffHandleLMIP, SysInputImpl::i()->isWindowClipping(), imageLowTexEnabled(),
            console != nullptr ? console : ""};
}

TEST(LegacyEngineOptions, EachOptionAlone)
{
    gPlatSpawn();
    const Effects before = Now();
    ASSERT_FALSE(before.quickLoad);
    ASSERT_TRUE(before.windowClipping);
    ASSERT_FALSE(before.lowTex);

    ASSERT_TRUE(commandLineEngineProcess());  // no option: nothing changes
    EXPECT_EQ(Now().quickLoad, before.quickLoad);
    EXPECT_EQ(Now().windowClipping, before.windowClipping);
    EXPECT_EQ(Now().lowTex, before.lowTex);
    EXPECT_EQ(Now().console, before.console);

    // Options compare without regard to case; each case keeps the effects of the ones before.
    CmdLine::Add("freemouse", "");
    ASSERT_TRUE(commandLineEngineProcess());
    EXPECT_FALSE(Now().windowClipping);
    EXPECT_FALSE(Now().quickLoad);
    CmdLine::Remove("freemouse");

    CmdLine::Add("quickLoad", "");
    ASSERT_TRUE(commandLineEngineProcess());
    EXPECT_TRUE(Now().quickLoad);
    EXPECT_FALSE(Now().lowTex);
    CmdLine::Remove("quickLoad");

    CmdLine::Add("LOWTEX", "");
    ASSERT_TRUE(commandLineEngineProcess());
    EXPECT_TRUE(Now().lowTex);
    CmdLine::Remove("LOWTEX");

    // A console name without a value names nothing.
    CmdLine::Add("debugName", "");
    ASSERT_TRUE(commandLineEngineProcess());
    EXPECT_EQ(Now().console, before.console);
    CmdLine::Remove("debugName");
    CmdLine::Add("debugName", "NoSuchConsole");
    ASSERT_TRUE(commandLineEngineProcess());
    EXPECT_EQ(Now().console, "NoSuchConsole");
    CmdLine::Remove("debugName");
    gPlatDestroy();
}

}  // namespace

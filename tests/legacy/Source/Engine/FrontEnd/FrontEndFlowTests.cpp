// The legacy front end's first screens after the application start, without a screen manager: the
// graphics driver's checks through the renderer's table (each failing one a keyed message, in
// turn; none with "noVideoErrors"), the logo animatic and its skip after a resolution restart,
// and the default level of a skirmish with no level listed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/rglTable.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/StandInRecorder.h"

namespace {

std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

void Capture(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    for (const char* kind : {"FrontEnd: driver message", "FrontEnd: message"})
        if (line.find(kind) != std::string::npos) {
            Lines().push_back(line.substr(line.find(kind)));
            return;
        }
}

// The driver the checks see: its version, whether it worked around bad drivers, which of the
// renderer's minimum requirements it fails (bit j for requirement j) and its depth bits.
struct Driver {
    unsigned int major = 4, minor = 5;
    bool workedAround = false;
    unsigned int failedSpecs = 0;
    int32_t depthBits = 24;
};
Driver gDriver;

const char* FakeString(IdentifierString which) { return which == vendorString ? "Vendor" : "Renderer"; }
float FakeVersion(unsigned int& major, unsigned int& minor, unsigned int& release)
{
    major = gDriver.major, minor = gDriver.minor, release = 0;
    return static_cast<float>(major) + static_cast<float>(minor) / 10.0f;
}
bool FakeWorkedAround() { return gDriver.workedAround; }
bool FakeMeetsMinSpec(eMinSpec spec) { return (gDriver.failedSpecs & (1u << spec)) == 0; }
PixelFormatDescriptor* FakePixelFormat(PixelFormatDescriptor* format)
{
    format->depthBits = gDriver.depthBits;
    return format;
}

class LegacyFrontEndFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = gl;
        gl.getString = &FakeString;
        gl.getVersion = &FakeVersion;
        gl.workedAroundBadDrivers = &FakeWorkedAround;
        gl.meetsMinSpec = &FakeMeetsMinSpec;
        gl.getPixelFormat = &FakePixelFormat;
        Lines().clear();
        dbOutputHandlerAdd(&Capture);
        SpaghettiFrontEnd::g_skipIntroMovie = false;
    }
    void TearDown() override
    {
        dbOutputHandlerRmv(&Capture);
        gl = m_saved;
        gDriver = Driver();
        CmdLine::Remove("noVideoErrors");
        SpaghettiFrontEnd::g_skipIntroMovie = false;
    }

    rndTable m_saved{};
};

// Each failing check gives its localised text's message with its flags (3: accept and text; 11: the
// do-not-show-again choice too) and key, in the checks' order; the option shows none.
TEST_F(LegacyFrontEndFlow, EveryFailingDriverCheckShowsItsKeyedMessageInTurnAndTheOptionShowsNone)
{
    struct Case {
        const char* name;
        Driver driver;
        bool noVideoErrors;
        std::vector<std::string> messages;  // "id, flags F, key K" in order
    };
    const Case cases[] = {
        {"a driver that meets everything", Driver{}, false, {}},
        {"minimum requirements 1 and 3 failing", Driver{4, 5, false, 0xAu, 24}, false,
         {"1097, flags 3, key glminspec1", "1099, flags 3, key glminspec3"}},
        {"OpenGL 1.2", Driver{1, 2, false, 0u, 24}, false, {"1090, flags 11, key gloldversion"}},
        {"OpenGL 1.3 is enough", Driver{1, 3, false, 0u, 24}, false, {}},
        {"bad drivers worked around", Driver{4, 5, true, 0u, 24}, false, {"1095, flags 3, key glbaddrivers"}},
        {"a 16-bit depth buffer", Driver{4, 5, false, 0u, 16}, false, {"1092, flags 11, key glshallowdepth"}},
        {"a 23-bit depth buffer", Driver{4, 5, false, 0u, 23}, false, {"1092, flags 11, key glshallowdepth"}},
        {"everything failing", Driver{1, 1, true, 0xFu, 16}, false,
         {"1090, flags 11, key gloldversion", "1095, flags 3, key glbaddrivers", "1096, flags 3, key glminspec0",
          "1097, flags 3, key glminspec1", "1098, flags 3, key glminspec2", "1099, flags 3, key glminspec3",
          "1092, flags 11, key glshallowdepth"}},
        {"everything failing with noVideoErrors", Driver{1, 1, true, 0xFu, 16}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines().clear();
        gDriver = c.driver;
        if (c.noVideoErrors)
            CmdLine::Add("noVideoErrors", "");
        else
            CmdLine::Remove("noVideoErrors");
        SpaghettiFrontEnd::FELogic_AppStart();
        ASSERT_EQ(Lines().size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(Lines()[i].rfind("FrontEnd: driver message " + c.messages[i] + ":", 0), 0u) << Lines()[i];
    }
}

// The logo animatic plays (and, as no movie plays yet, ends at once); after a resolution restart
// it is skipped once, the front-end music starting at once instead (no sound manager here to hear
// it: the skip is traced).
TEST_F(LegacyFrontEndFlow, AResolutionRestartSkipsTheLogoOnce)
{
    QvTest::StandInRecorder calls;
    SpaghettiFrontEnd::g_skipIntroMovie = true;
    SpaghettiFrontEnd::FELogic_AppStart();
    EXPECT_EQ(calls.count("UI::Animatic::StartAnimatic"), 0u);
    EXPECT_FALSE(SpaghettiFrontEnd::g_skipIntroMovie);
    calls.clear();
    SpaghettiFrontEnd::FELogic_AppStart();
    EXPECT_EQ(calls.count("UI::Animatic::StartAnimatic"), 1u);
    EXPECT_EQ(calls.idsOf("UI::Animatic::StartAnimatic"), std::vector<uint32_t>{0xFFFFFFFFu}) << "no cinematic follows";
    calls.clear();
    SpaghettiFrontEnd::FELogic_AppStart();
    EXPECT_EQ(calls.count("UI::Animatic::StartAnimatic"), 1u) << "skipped once only";
}

// Back from a game (code 1): a saved game that did not load (result 9) tells localised string
// 1146, a lost lobby (5) its own text, both with flags 3; a game that failed to start (7) or was
// left through its menu (1) goes back to the menu without a message; a finished game (2) goes to
// the game-over step, and no result at all shows nothing.
TEST_F(LegacyFrontEndFlow, BackFromAGameTheResultCodeChoosesTheMessage)
{
    struct Case {
        int32_t resultCode;
        const wchar_t* text;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {GameResult::GR_LoadFailed, L"", {"FrontEnd: message 1146, flags 3: "}},
        {GameResult::GR_LobbyLost, L"The host left", {"FrontEnd: message, flags 3: \"The host left\""}},
        {GameResult::GR_FailedToStart, L"", {}},
        {GameResult::GR_InGame, L"", {}},
        {GameResult::GR_Ended, L"", {}},
        {GameResult::GR_None, L"", {}},
    };
    ASSERT_NE(AppObj::Instance(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resultCode);
        Lines().clear();
        GameResult& result = AppObj::Instance()->GetGameResult();
        result = GameResult();
        result.resultCode = c.resultCode;
        result.rulesFormat = 1;
        result.message = c.text;
        SpaghettiFrontEnd::StartupFrontend(FrontEnd::FESC_FromGame);
        ASSERT_EQ(Lines().size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(Lines()[i].rfind(c.messages[i], 0), 0u) << Lines()[i];
    }
    AppObj::Instance()->GetGameResult() = GameResult();
}

}  // namespace

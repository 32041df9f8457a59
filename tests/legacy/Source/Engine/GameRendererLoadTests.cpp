// The legacy game renderer without a device: the library load and device selection against a
// recording "SharedLibrary" whose "GL" fills the recording renderer table, the options, the
// managers' start-up and shut-down order, the frame brackets and the 3D pass's projection. Every
// event (the library's, the table's slots that mark a step, the stand-ins') goes to one recorder in
// the order it happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/HyperspaceEffectSettings.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/region.h"
#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/NamedInterface.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglProgramManagers.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/RenderTexture.h"
#include "Source/Render/Objects/ShadowManager.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestSupport.h"

namespace {

// What the recording library's "GL" answers.
struct LibraryScript {
    // When false, the load answers null before the renderer table is written, which is how the "no
    // library" case is played.
    bool loads = true;
    RndDeviceList devices;
    bool selects = true;
};
// The table's slots are plain function pointers that can carry no state, so the script sits in a
// static that they can reach. It outlives each test, which is why SetUp assigns a fresh one.
LibraryScript& Script()
{
    static LibraryScript script;
    return script;
}

// The format must hold exactly one unsigned conversion. The text is cut at 95 characters, far more
// than the short event names used here need.
std::string Text(const char* format, unsigned value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void Record(const std::string& event) { StandIn::record(event.c_str()); }

// The recording table with the slots that mark the steps reporting to the recorder.
rndTable MarkedTable()
{
    // Slots that are not replaced below keep the kit's behaviour, so their calls can still be read
    // through RglKit::CallsOf. The lambdas must stay free of captures to convert to the table's
    // function pointers.
    rndTable table = RglKit::MakeTable();
    table.enumerateDevices = []() -> RndDeviceList* {
        Record("enumerateDevices");
        return &Script().devices;
    };
    // The event is recorded before the answer is given, so a selection that fails still shows up
    // in the expected list as "selectDevice 7".
    table.selectDevice = [](unsigned int id) -> bool {
        Record(Text("selectDevice %u", id));
        return Script().selects;
    };
    table.freeDevice = []() -> bool {
        Record("freeDevice");
        return true;
    };
    // A capability is present unless the test listed it in RglKit::MissingCaps(). With {75}
    // listed, canUse(75) answers false and canUse(72) true, and both questions are recorded. The
    // second argument has no effect.
    table.canUse = [](BooleanCap cap, bool) -> bool {
        Record(Text("canUse %u", cap));
        for (uint32_t missing : RglKit::MissingCaps())
            if (missing == cap)
                return false;
        return true;
    };
    table.beginFrame = []() { Record("beginFrame"); };
    table.endFrame = []() { Record("endFrame"); };
    table.clearBuffers = [](unsigned int buffers) { Record(Text("clearBuffers %u", buffers)); };
    table.clearAllStats = []() { Record("clearAllStats"); };
    // The event is named after the step it marks and not after the slot. It stands for the start
    // of the 2D projection, and "popMatrix" below stands for its end.
    table.multOrthographic2D = [](float, float, float, float) { Record("begin2D"); };
    table.popMatrix = []() { Record("popMatrix"); };
    return table;
}

// "SharedLibrary" that loads "GL" by filling the table it is given with the marked table.
class RecordingLibraries : public SharedLibraryInterface {
public:
    bool findSharedLibrary(const char*) override { return true; }
    void* loadSharedLibrary(const char*) override { return nullptr; }
    // The handle is printed as a number, so "free 1" says that the library of the first load was
    // freed and "free 2" that of the second.
    bool freeSharedLibrary(void* handle) override
    {
        Record(Text("free %u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle))));
        return true;
    }
    // The caller's functionTable must point to an rndTable, because the whole structure is
    // overwritten. A slot that a test patches by hand therefore has to be set after the load.
    void* loadAndSetupSharedLibrary(const char* name, void* functionTable, uint32_t libraryId) override
    {
        Record(std::string("load ") + name + Text(" %u", libraryId));
        if (!Script().loads)
            return nullptr;
        *static_cast<rndTable*>(functionTable) = MarkedTable();
        // The handle is only a count. Incrementing before the conversion makes the first one 1, so
        // a successful load never looks like the null of a failed one. Nothing ever dereferences
        // it.
        return reinterpret_cast<void*>(static_cast<uintptr_t>(++m_loaded));
    }
    void* getSharedLibraryFunctionAddress(void*, const char*, bool) override { return nullptr; }

private:
    // Counted per object, so a test that needs handles starting at 1 again makes a new
    // RecordingLibraries.
    unsigned m_loaded = 0;
};

// Swaps the registered "SharedLibrary" for the recording one around each test and puts back the
// process-wide state the tests touch: the script, the command line, the path aliases, the trace
// handler and the global table.
class GameRendererTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because SetUp asks for the interface registry
    // and asserts that it exists.
    static void SetUpTestSuite() { gPlatSpawn(); }

    void SetUp() override
    {
        NamedInterface* registry = NamedInterface::i();
        ASSERT_NE(registry, nullptr);
        // The platform's own implementation is kept here, since the name is unregistered next and
        // TearDown has to register the same object again.
        m_platformLibraries = registry->interfaceGet("SharedLibrary");
        registry->interfaceUnregister("SharedLibrary");
        ASSERT_TRUE(registry->interfaceRegister("SharedLibrary", &m_libraries));
        Script() = LibraryScript{};
        // Two devices with different identifiers let the tests tell which was chosen: taking the
        // first selects 7, taking the second would select 9.
        Script().devices = {{"Default OpenGL", "opengl32.dll", 7}, {"Second", "other.dll", 9}};
        RglKit::ResetAnswers();
        CmdLine::Shutdown();
        dbOutputHandlerAdd(Trace);
        Traces().clear();
    }

    void TearDown() override
    {
        // Closing comes first, while the recording library is still registered, so that a library
        // left loaded is freed through the object that loaded it. A test that has closed already
        // only gets false here.
        gameRendererClose();
        dbOutputHandlerRmv(Trace);
        CmdLine::Shutdown();
        NamedInterface* registry = NamedInterface::i();
        registry->interfaceUnregister("SharedLibrary");
        // Null means that nothing was registered before the test, and then the name stays free.
        if (m_platformLibraries != nullptr)
            registry->interfaceRegister("SharedLibrary", m_platformLibraries);
        FilePath::RemoveAllAliases();
        // Loading fills this global table and some tests patch its slots, so it is emptied to keep
        // one test's lambdas from reaching the next.
        gl = rndTable{};
    }

    static void Options(std::vector<std::string> args)
    {
        CmdLine::Shutdown();
        // The program's name has to be the first argument. It is inserted before the pointers are
        // gathered below, because an insertion moves the strings and may reallocate the vector.
        args.insert(args.begin(), "Quorvane2");
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        CmdLine::Setup(static_cast<int>(argv.size()), argv.data());
    }

    // The test's data folder under "data", with the hyperspace window's tuning.
    void DataFolder()
    {
        QvTest::MakeFolders(m_home / "data/effect");
        QvTest::WriteFile(m_home / "data/effect/hyperspaceeffecttweaks.lua",
                          "effectSize = 2\neffectLead = 3\nclipSize = 4\n");
        // The alias source is given a path with backslashes, so the host path is copied and its
        // slashes are turned round. The files themselves were written through the host path.
        std::string windows = m_home / "data";
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "test data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    }

    // The debug output handler is a plain function without a context argument, so its lines are
    // gathered in a static. SetUp clears it for each test.
    static std::vector<std::string>& Traces()
    {
        static std::vector<std::string> traces;
        return traces;
    }
    // Joins the pieces of one message into one line. A null piece counts as empty and trailing
    // newlines are dropped, so {"a", null, "b\n"} is stored as "ab".
    static void Trace(const char** pieces, uint32_t count, uint32_t)
    {
        std::string line;
        for (uint32_t i = 0; i < count; ++i)
            line += pieces[i] != nullptr ? pieces[i] : "";
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
        Traces().push_back(line);
    }

    QvTest::StandInRecorder m_recorder;
    RecordingLibraries m_libraries;
    void* m_platformLibraries = nullptr;
    QvTest::TempDir m_home;
};

TEST_F(GameRendererTest, LoadsGLWithIdentifierThreeSelectsTheFirstDeviceAndFreesWhatFails)
{
    struct Case {
        const char* name;
        bool loads;
        bool devices;
        bool selects;
        // How many times gameRendererLoad(3) runs in a row. As handles count from 1, it is also
        // the handle still held after the last successful load.
        int loadsDone;
        bool result;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"the first device selected", true, true, true, 1, true, {"load GL 3", "enumerateDevices", "selectDevice 7"}},
        {"a second load frees the first", true, true, true, 2, true,
         {"load GL 3", "enumerateDevices", "selectDevice 7", "free 1", "load GL 3", "enumerateDevices",
          "selectDevice 7"}},
        {"no library", false, true, true, 1, false, {"load GL 3"}},
        {"no device: the library freed", true, false, true, 1, false, {"load GL 3", "enumerateDevices", "free 1"}},
        {"a failed selection frees the device and the library", true, true, false, 1, false,
         {"load GL 3", "enumerateDevices", "selectDevice 7", "freeDevice", "free 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case restarts the handles at 1, so the "free 1" in the expected
        // events does not depend on the cases before it.
        RecordingLibraries libraries;
        NamedInterface::i()->interfaceUnregister("SharedLibrary");
        NamedInterface::i()->interfaceRegister("SharedLibrary", &libraries);
        Script().loads = c.loads;
        Script().selects = c.selects;
        // The script lasts from case to case, so the list is written in both branches. Otherwise
        // the cleared list of the "no device" case would remain for the one after it.
        if (!c.devices)
            Script().devices.clear();
        else
            Script().devices = {{"Default OpenGL", "opengl32.dll", 7}, {"Second", "other.dll", 9}};
        m_recorder.clear();
        bool result = false;
        // Only the last answer is kept. With two loads the event list shows the order: handle 1 is
        // freed before the second "load GL 3", so two libraries are never held together.
        for (int i = 0; i < c.loadsDone; ++i)
            result = gameRendererLoad(3);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(m_recorder.names(), c.events);
        // A failure in any step must leave no library behind. The accessor is null after a failed
        // load, a missing device and a failed selection alike.
        EXPECT_EQ(gameRendererLibrary() != nullptr, c.result);
        // Attaching needs the library; without one nothing is called.
        m_recorder.clear();
        RglKit::Calls().clear();
        // The answer is false with or without a library, so it cannot tell the two apart. The
        // number of calls that reach the table does.
        EXPECT_EQ(gameRendererAttachToWindow(), false) << "the recording table's attach answers false";
        EXPECT_EQ(RglKit::CallsOf("attachToWindow").size(), c.result ? 1u : 0u);
        EXPECT_EQ(gameRendererDetachFromWindow(), false);
        EXPECT_EQ(RglKit::CallsOf("detachFromWindow").size(), c.result ? 1u : 0u);
        // Closing frees a loaded library once.
        m_recorder.clear();
        // The first close answers whether there was something to free and the second must find
        // nothing. After two loads the single event is "free 2", as handle 1 went during the
        // second load.
        EXPECT_EQ(gameRendererClose(), c.result);
        EXPECT_EQ(gameRendererClose(), false);
        EXPECT_EQ(m_recorder.names(), c.result ? std::vector<std::string>{Text("free %u", unsigned(c.loadsDone))}
                                               : std::vector<std::string>{});
        // The registry holds a pointer to the local object, so the fixture's member has to be
        // registered again before this one goes out of scope.
        NamedInterface::i()->interfaceUnregister("SharedLibrary");
        NamedInterface::i()->interfaceRegister("SharedLibrary", &m_libraries);
    }
}

TEST_F(GameRendererTest, OptionsSetTheSizeTheModeAndTheTexturesGameResolution)
{
    struct Case {
        std::vector<std::string> args;
        int32_t width, height, depth;
        // The value runs opposite to its name: 0 is full screen and 1 is a window, as the check on
        // macGameRendererIsFullscreen below shows.
        uint8_t fullscreen;
        // The expected values equal the smaller of the width and four thirds of the height.
        // 1920x1080 gives min(1920, 1440) = 1440, 640x768 gives 640 and 1024x480 gives 640.
        int gameResolution;
        // gameRendererSetWidth(500) and SetHeight(400) afterwards.
        int32_t widthAfterSet, heightAfterSet;
    };
    const Case cases[] = {
        {{}, 1024, 768, 32, 0, 1024, 500, 400},
        {{"-windowed"}, 1024, 768, 32, 1, 1024, 500, 400},
        {{"-windowed", "-fullscreen"}, 1024, 768, 32, 1, 1024, 500, 400},
        {{"-fullscreen"}, 1024, 768, 32, 0, 1024, 500, 400},
        {{"-w=1920", "-h=1080", "-d=16"}, 1920, 1080, 16, 0, 1440, 1920, 1080},
        {{"-w=800", "-h=600"}, 800, 600, 32, 0, 800, 800, 600},
        {{"-w=640"}, 640, 768, 32, 0, 640, 640, 400},
        {{"-h=480", "-windowed", "-silentErrors"}, 1024, 480, 32, 1, 640, 500, 480},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& arg : c.args)
            name += arg + " ";
        SCOPED_TRACE(name);
        // Options overwrite only what they name, so the globals are put back to the same start for
        // each case. The expected 768 of "-w=640" is this value left untouched.
        g_windowWidth = 1024;
        g_windowHeight = 768;
        g_windowDepth = 32;
        g_fullscreen = 0;
        Options(c.args);
        gameRendererCommandLineSetup();
        EXPECT_EQ(g_windowWidth, c.width);
        EXPECT_EQ(g_windowHeight, c.height);
        EXPECT_EQ(g_windowDepth, c.depth);
        EXPECT_EQ(g_fullscreen, c.fullscreen);
        EXPECT_EQ(macGameRendererIsFullscreen(), c.fullscreen == 0);
        EXPECT_EQ(TextureProxy::GetGameRes(), c.gameResolution);
        gameRendererSetWidth(500);
        gameRendererSetHeight(400);
        EXPECT_EQ(gameRendererGetWidth(), uint32_t(c.widthAfterSet));
        EXPECT_EQ(gameRendererGetHeight(), uint32_t(c.heightAfterSet));
        // The width of one pixel follows the width in force after the setters, for example 1/500
        // where no "-w" was given and 1/1920 where it was.
        EXPECT_FLOAT_EQ(gameRendererGetPixelWidth(), 1.0f / float(c.widthAfterSet));
    }
    EXPECT_EQ(gameRendererGameResolution(1920, 1080), 1440);
    EXPECT_EQ(gameRendererGameResolution(1024, 768), 1024);
    // Four thirds of 1024 is about 1365, more than the width, so the width of 1280 is the answer.
    EXPECT_EQ(gameRendererGameResolution(1280, 1024), 1280);
    dbSilentErrors(true);
}

TEST_F(GameRendererTest, StartsTheManagersInOrderAfterTheDeviceAndStopsThemInReverse)
{
    DataFolder();
    // The programs find no program support, so no program file is read.
    const std::vector<uint32_t> noPrograms = {52, 73};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // These events must appear in this order, but others may stand between them, so a manager
        // that asks further questions does not break the case.
        std::vector<std::string> up;
        std::vector<std::string> down;
    };
    const Case cases[] = {
        {"fragment programs by default", {},
         {"canUse 72", "canUse 52", "canUse 73", "canUse 33", "canUse 62", "canUse 60"},
         {}},
        {"-fragment_program=0", {"-fragment_program=0"},
         {"canUse 72", "canUse 52", "canUse 33", "canUse 62", "canUse 60"},
         {}},
        {"-fragment_program=1", {"-fragment_program=1"},
         {"canUse 72", "canUse 52", "canUse 73", "canUse 33", "canUse 62", "canUse 60"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are set before the start-up, which reads the fragment program switch from
        // them.
        Options(c.args);
        ASSERT_TRUE(gameRendererLoad(3));
        // Set after the load and before the start-up, which is when the managers ask. Loading
        // itself asks for no capability, as the event lists of the load test show.
        RglKit::MissingCaps() = noPrograms;
        m_recorder.clear();
        ASSERT_TRUE(gameRendererStartup());
        // The steps that ask the table or report, in order: the graphics options' buffer-object
        // test, the program managers (vertex, then fragment unless switched off), the generated
        // textures' cube-map and 3D-texture tests, the render textures' pbuffer test (the mesh
        // batcher, bound to the table between the last two, asks nothing).
        const std::vector<std::string> steps = m_recorder.names();
        const bool fragment = c.args.empty() || c.args[0] != "-fragment_program=0";
        // The ordered search below only finds missing events and would pass over an extra "canUse
        // 73". This count is what proves that the switched-off fragment manager never asked.
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "canUse 73") != 0, fragment);
        // The position is carried from one expected step to the next, so each search starts after
        // the previous match. A step that is not found moves it to the end, and all later steps
        // then fail as well.
        size_t at = 0;
        for (const std::string& step : c.up) {
            bool found = false;
            // The increment still runs after a match, so one recorded event cannot serve for two
            // expected steps.
            for (; at < steps.size() && !found; ++at)
                found = steps[at] == step;
            EXPECT_TRUE(found) << step << " missing or out of order";
        }
        EXPECT_EQ(Core::m_gl, &gl);
        ASSERT_NE(VertexProgramManager::instance(), nullptr);
        EXPECT_EQ(VertexProgramManager::instance()->table(), &gl);
        EXPECT_EQ(FragmentProgramManager::instance() != nullptr, fragment);
        EXPECT_NE(gfxOptionsManager::instance(), nullptr);
        EXPECT_NE(MiscTextureManager::m_instance, nullptr);
        ASSERT_NE(MeshBatcher::Instance(), nullptr);
        EXPECT_EQ(MeshBatcher::Instance()->table(), &gl);
        EXPECT_NE(RenderTextureManager::m_instance, nullptr);
        ASSERT_NE(HyperspaceEffectSettings::Instance(), nullptr);
        EXPECT_EQ(HyperspaceEffectSettings::Instance()->clipSize, 4.0f) << "read from the data folder";
        EXPECT_NE(ShadowManager::m_instance, nullptr);
        // The viewport record from the camera tuning, the frame hooks on the region tree.
        ASSERT_EQ(g_pViewportState != nullptr, true);
        // The camera tuning has not been started in this test, so these three values are its
        // defaults.
        EXPECT_EQ(g_pViewportState->nearClip, 3.0f);
        EXPECT_EQ(g_pViewportState->farClip, 900000.0f);
        EXPECT_EQ(g_pViewportState->verticalFOV, 70.0f);
        // Setting a hook hands back the one in place, so passing null reads it and removes it in
        // one call.
        EXPECT_EQ(regSetPredrawFunction(nullptr), &startRenderFrame);
        EXPECT_EQ(regSetPostdrawFunction(nullptr), &endRenderFrame);
        for (const std::string& line : Traces())
            EXPECT_EQ(line.find("FATAL"), std::string::npos) << line;

        m_recorder.clear();
        ASSERT_TRUE(gameRendererShutdown());
        // Capability questions and library frees are filtered out, and no other marked event may
        // remain. The order of the shut-down itself is not visible here, only that each instance
        // below is gone.
        EXPECT_EQ(m_recorder.namesWithout({"canUse", "free"}), c.down);
        EXPECT_EQ(ShadowManager::m_instance, nullptr);
        EXPECT_EQ(HyperspaceEffectSettings::Instance(), nullptr);
        EXPECT_EQ(RenderTextureManager::m_instance, nullptr);
        EXPECT_EQ(MeshBatcher::Instance(), nullptr);
        EXPECT_EQ(MiscTextureManager::m_instance, nullptr);
        EXPECT_EQ(FragmentProgramManager::instance(), nullptr);
        EXPECT_EQ(VertexProgramManager::instance(), nullptr);
        EXPECT_EQ(gfxOptionsManager::instance(), nullptr);
        // Shutting down the managers leaves the library loaded. Closing it here lets the next case
        // start without one.
        gameRendererClose();
    }
}

TEST_F(GameRendererTest, FrameStartAndEndBracketTheFrameInOrder)
{
    ASSERT_TRUE(gameRendererLoad(3));
    // Only the core and its table are started, because the frame functions need no managers here.
    // The matching Core::shutdown stands at the end of the test.
    Core::startup();
    Core::setTable(&gl);
    // The callbacks are plain function pointers and cannot capture the local vector, so they reach
    // it through this static pointer. It is valid only while the vector lives and is cleared at
    // the end.
    static std::vector<int>* order = nullptr;
    std::vector<int> calls;
    order = &calls;
    void (*const first)() = [] { order->push_back(1); };
    void (*const second)() = [] { order->push_back(2); };
    gameRendererRegisterEndFrameCB(first);
    gameRendererRegisterEndFrameCB(second);
    // Registering the same callback again must not add it twice or move it. The frames below give
    // {2, 1}, where a second entry would give {1, 2, 1} and a move to the newest place {1, 2}.
    gameRendererRegisterEndFrameCB(first);
    struct Case {
        const char* name;
        bool stencil;
        std::vector<std::string> start;
    };
    // The mask handed to clearBuffers depends on the answer to capability 75: 7 when it is
    // present, and 7 - 4 = 3 when it is not.
    const Case cases[] = {
        {"with a stencil buffer", true, {"begin2D", "beginFrame", "canUse 75", "clearBuffers 7", "clearAllStats"}},
        {"without one", false, {"begin2D", "beginFrame", "canUse 75", "clearBuffers 3", "clearAllStats"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RglKit::MissingCaps() = c.stencil ? std::vector<uint32_t>{} : std::vector<uint32_t>{75};
        m_recorder.clear();
        startRenderFrame();
        EXPECT_EQ(m_recorder.names(), c.start);
        m_recorder.clear();
        calls.clear();
        endRenderFrame();
        // The cursor over the frame (none made here: nothing drawn), the frame's end, then the
        // callbacks, the newest first, and the 2D projection's end (its model-view pop).
        EXPECT_EQ(m_recorder.names(), (std::vector<std::string>{"endFrame", "popMatrix"}));
        EXPECT_EQ(calls, (std::vector<int>{2, 1}));
    }
    // Both callbacks are taken off before their vector goes away. The extra frame end below shows
    // that none is left, and that one unregister is enough for the callback registered twice.
    gameRendererUnregisterEndFrameCB(first);
    gameRendererUnregisterEndFrameCB(second);
    calls.clear();
    endRenderFrame();
    EXPECT_TRUE(calls.empty());
    order = nullptr;
    Core::shutdown();
}

TEST_F(GameRendererTest, Start3DWithoutACameraKeepsTheProjectionAndEnd3DPutsItBack)
{
    ASSERT_TRUE(gameRendererLoad(3));
    // Static so that the captureless lambda below can return it. It is assigned anew at the start
    // of the test because a static would keep its old values if the test ran again.
    static matrix4 projection;
    projection = matrix4::ident;
    // Two entries are moved away from the identity matrix, so that a copy of this projection can
    // be told from a default one.
    projection.m[0] = 2.0f;
    projection.m[14] = -5.0f;
    // Patched after the load, which replaces the whole table, and before the 3D pass, which reads
    // the projection in force through this slot.
    gl.getMatrix = [](matrix4& out) { out = projection; };
    DataFolder();
    RglKit::MissingCaps() = {52, 73};
    Options({});
    ASSERT_TRUE(gameRendererStartup());
    RglKit::Calls().clear();
    gameRendererStart3D(nullptr);
    EXPECT_TRUE(RglKit::CallsOf("setMatrix").empty()) << "no camera: the projection is not replaced";
    ASSERT_NE(g_pViewportState, nullptr);
    EXPECT_EQ(g_pViewportState->savedProjection.m[0], 2.0f);
    EXPECT_EQ(g_pViewportState->projection.m[14], -5.0f);
    // The mode goes to the projection and then back to model-view, so that what is drawn next does
    // not change the projection by mistake.
    const auto modes = RglKit::CallsOf("setMatrixMode");
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0][0], double(projectionMatrix));
    EXPECT_EQ(modes[1][0], double(modelviewMatrix));
    EXPECT_EQ(RglKit::CallsOf("pushMatrix").size(), 1u);
    RglKit::Calls().clear();
    gameRendererEnd3D();
    const auto put = RglKit::CallsOf("setMatrix");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0][0], 2.0f);
    EXPECT_EQ(put[0][14], -5.0f);
    // The vertical field of view: 1 when there was one before.
    EXPECT_EQ(gameRendererSetVerticalFOV(0.0f), 1);
    // The call before this one left the angle at 0, which counts as having none, so the answer is
    // 0 although the new value is taken.
    EXPECT_EQ(gameRendererSetVerticalFOV(60.0f), 0);
    EXPECT_EQ(g_pViewportState->verticalFOV, 60.0f);
    gameRendererShutdown();
}

TEST_F(GameRendererTest, Start3DWithACameraDrawsWithTheCamerasProjectionAndEnd3DPutsTheOldOneBack)
{
    ASSERT_TRUE(gameRendererLoad(3));
    static matrix4 projection;
    projection = matrix4::ident;
    projection.m[0] = 2.0f;
    gl.getMatrix = [](matrix4& out) { out = projection; };
    DataFolder();
    RglKit::MissingCaps() = {52, 73};
    Options({});
    ASSERT_TRUE(gameRendererStartup());
    Camera camera;
    // The four values are set first and update() comes last, before the projection is read for the
    // comparison.
    camera.setVerticalFOV(90.0f);
    camera.setAspectRatio(2.0f);
    camera.setNearClip(1.0f);
    camera.setFarClip(100.0f);
    camera.update();
    const matrix4& own = camera.getProjectionMatrix();
    // Were the two equal, the checks below could not tell the camera's projection from the old
    // one.
    ASSERT_NE(own.m[0], 2.0f) << "the camera's projection is not the one in force";
    RglKit::Calls().clear();
    gameRendererStart3D(&camera);
    const auto set = RglKit::CallsOf("setMatrix");
    ASSERT_EQ(set.size(), 1u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(set[0][static_cast<size_t>(i)], own.m[i]) << i;
    // The old projection is saved although another is now in force. Saving after the replacement
    // would make gameRendererEnd3D put back the camera's matrix.
    EXPECT_EQ(g_pViewportState->savedProjection.m[0], 2.0f);
    RglKit::Calls().clear();
    gameRendererEnd3D();
    const auto put = RglKit::CallsOf("setMatrix");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0][0], 2.0f);
    gameRendererShutdown();
}

TEST_F(GameRendererTest, TheViewportTakesItsClipsAndFieldOfViewFromTheCameraTuning)
{
    struct Case {
        const char* name;
        // When false, the case runs with no CameraTuning started, so the viewport has to fall back
        // on the default values.
        bool tuned;
        float nearClip, farClip, fov;
    };
    const Case cases[] = {
        {"no tuning yet: its defaults", false, 3.0f, 900000.0f, 70.0f},
        {"the tuning as read", true, 12.5f, 40000.0f, 55.0f},
    };
    ASSERT_TRUE(gameRendererLoad(3));
    DataFolder();
    RglKit::MissingCaps() = {52, 73};
    Options({});
    ASSERT_TRUE(gameRendererStartup());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tuned) {
            // The tuning is started and its fields are then written directly, so the expected
            // values do not depend on any tuning file.
            ASSERT_TRUE(CameraTuning::startup());
            CameraTuning::i()->nearClip = c.nearClip;
            CameraTuning::i()->farClip = c.farClip;
            CameraTuning::i()->verticalFOV = c.fov;
        }
        // The viewport record is filled when this is called, so new tuning values count only after
        // it.
        gameRendererViewportChanged();
        ASSERT_NE(g_pViewportState, nullptr);
        EXPECT_EQ(g_pViewportState->nearClip, c.nearClip);
        EXPECT_EQ(g_pViewportState->farClip, c.farClip);
        EXPECT_EQ(g_pViewportState->verticalFOV, c.fov);
        CameraTuning::shutdown();
    }
    gameRendererShutdown();
}

}  // namespace

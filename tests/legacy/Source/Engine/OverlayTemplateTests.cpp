// The legacy overlay's start-up from overlay files the tests write under "DATA:": each template
// only when its table is there, the object templates' keys and health colours, their defaults
// for missing and mistyped keys (reported naming the file and key), and a missing file reported
// by name; and the project's own overlay file. The 3D items seen from a given camera, drawn on the
// renderer's matrices (a recording table), and a 3D item naming a text slot.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/TacticalOverlay.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/ATIHandlesKit.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

using FileIOTest::Reports;

namespace {

// The folder is handed to FilePathHD with backslashes, so the slashes of the test's path are
// turned first. The result tells whether the DATA alias was added; callers assert on it, as the
// overlay file is found through that alias.
bool Mount(const std::string& folder)
{
    std::string windows = folder;
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    return FilePath::AddAlias("DATA", "overlay data", 100, FilePathHD::Create(windows.c_str(), SM_Read));
}

using ATIHandlesKit::Handle;
using ATIHandlesKit::kHandles;

// The templates are global pointers filled by ATIStartup and emptied by ATIShutdown. SetUp leaves
// the overlay stopped and its file unwritten, so a test writes the file, starts the overlay itself
// and then looks at the pointers.
class LegacyOverlayStart : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        ASSERT_TRUE(Mount(m_dir.Path()));
        ATIShutdown();
        m_savedPath = ATILoadPath;
        ATILoadPath = "DATA:UI\\ATI\\ATI.lua";
    }
    void TearDown() override
    {
        ATIShutdown();
        ATILoadPath = m_savedPath;
        FileIOTest::Fixture::TearDown();
    }
    void Write(const std::string& text) { QvTest::WriteFile(m_dir / "UI/ATI/ATI.lua", text); }
    // Whether one report names both.
    bool Warned(const std::string& a, const std::string& b) const
    {
        // Searched line by line, so a file name in one report and a key in another do not count as
        // a match.
        std::istringstream lines(AllReports());
        for (std::string line; std::getline(lines, line);) {
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos)
                return true;
        }
        return false;
    }

    QvTest::TempDir m_dir;
    std::string m_savedPath;
};

TEST_F(LegacyOverlayStart, EachTemplateOnlyWhenItsTableIsThere)
{
    for (const Handle& only : kHandles) {
        Write(std::string(only.table) + " = {}\nother = 3\n");
        ASSERT_TRUE(ATIStartup()) << only.table;
        EXPECT_TRUE(ATIIsStarted());
        // Both loops take references into kHandles, so equal addresses mean the same entry: its
        // template must exist and the others be null.
        for (const Handle& h : kHandles)
            EXPECT_EQ(h.get() != nullptr, &h == &only) << only.table << " written, " << h.table << " looked at";
        ATIShutdown();
        for (const Handle& h : kHandles)
            EXPECT_EQ(h.get(), nullptr) << h.table;
    }
    // A table name holding something else is reported with the file, and leaves its template null.
    Write("friendly = 4\n");
    ASSERT_TRUE(ATIStartup());
    EXPECT_EQ(ATIFriendly, nullptr);
    EXPECT_TRUE(Warned("UI\\ATI\\ATI.lua", "'friendly' is not a table"));
}

// Ship types name their distant-object icon through the interface's hook while the overlay runs.
TEST_F(LegacyOverlayStart, ShipTypeIconHookWhileStarted)
{
    EXPECT_EQ(SimHooks::interface().tacticalIcon("ti_frigate"), 0u) << "not started";
    Write("friendly = {}\n");
    ASSERT_TRUE(ATIStartup());
    // The hook's identifier has to equal TacticalOverlay's own for the same name, so that both
    // sides agree on one number; two icon names must give two numbers.
    const uint32_t id = SimHooks::interface().tacticalIcon("ti_frigate");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(id, TacticalOverlay::iconIdentifier("ti_frigate"));
    EXPECT_NE(SimHooks::interface().tacticalIcon("ti_corvette"), id);
    EXPECT_EQ(SimHooks::interface().tacticalIcon(""), 0u) << "no icon";
    ATIShutdown();
    EXPECT_EQ(SimHooks::interface().tacticalIcon("ti_frigate"), 0u) << "shut down";
}

TEST_F(LegacyOverlayStart, AMissingOrBrokenFileIsReportedByNameAndStartsEmpty)
{
    // A start without a file still succeeds; the report is the sign of trouble, and ATIFriendly
    // stays null.
    ASSERT_TRUE(ATIStartup()) << "no file";
    EXPECT_TRUE(Warned("UI\\ATI\\ATI.lua", "could not be loaded"));
    EXPECT_EQ(ATIFriendly, nullptr);
    // Cleared so that the next Warned is answered by the broken file's report and not by the
    // missing file's, which has the same text.
    Reports().clear();
    Write("friendly = { \n");
    ASSERT_TRUE(ATIStartup()) << "broken file";
    EXPECT_TRUE(Warned("UI\\ATI\\ATI.lua", "could not be loaded"));
    EXPECT_EQ(ATIFriendly, nullptr);
}

TEST_F(LegacyOverlayStart, KeysAreReadAndMistypedOnesKeepTheirDefaults)
{
    // The friendly table holds well-formed values with some keys left out. In enemy the keys are
    // there but wrong: a word for a colour, two numbers where a colour has four, a word and a
    // table for numbers, a number for a string, and a format string of 70 characters, too long to
    // be taken.
    Write("friendly = {\n"
          "  healthColourOK = { 0.1, 0.2, 0.3, 1 }, healthColourBGDying = { 0, 0, 0, 0.5 },\n"
          "  tacticalIconColour = { 1, 0.5, 0.25, 1 }, clampATIWidth = 0.25, clampATIHeight = 0.125,\n"
          "  cloakColour = { 0.4, 0.6, 1, 1 }, EMPLevelIgnore = 200, commandColourScalar = { 1, 1, 1, 0.5 },\n"
          "}\n"
          "enemy = {\n"
          "  healthColourOK = 'green', tacticalIconColourFar = { 1, 2 }, clampATIWidth = 'wide',\n"
          "  EMPLevelIgnore = { 1 }, RUFormatString = 7, gateCostFormatString = '"
          + std::string(70, 'x') + "',\n"
          "}\n");
    ASSERT_TRUE(ATIStartup());
    ASSERT_NE(ATIFriendly, nullptr);
    ASSERT_NE(ATIEnemy, nullptr);
    const ATITemplateEnts& f = *ATIFriendly;
    EXPECT_FLOAT_EQ(f.healthColours[ATITemplateHealth::OK].y, 0.2f);
    EXPECT_FLOAT_EQ(f.healthColours[ATITemplateHealth::BackgroundDying].w, 0.5f);
    EXPECT_FLOAT_EQ(f.healthColours[ATITemplateHealth::Hurt].x, 0.0f) << "a missing colour is 0";
    EXPECT_FLOAT_EQ(f.tacticalIconColour.z, 0.25f);
    EXPECT_FLOAT_EQ(f.clampATIWidth, 0.25f);
    EXPECT_FLOAT_EQ(f.clampATIHeight, 0.125f);
    EXPECT_FLOAT_EQ(f.cloakColour.y, 0.6f);
    EXPECT_FLOAT_EQ(f.EMPLevelIgnore, 200.0f);
    EXPECT_FLOAT_EQ(f.commandColourScalar.w, 0.5f);
    EXPECT_FLOAT_EQ(f.EMPColour.x, 0.0f);
    EXPECT_TRUE(f.RUFormatString.empty());

    const ATITemplateEnts& e = *ATIEnemy;
    // Pairs a mistyped key with whether its field holds the default, so one loop checks both the
    // fallback and the report. The defaults differ by field: 0 for the colours and EMPLevelIgnore,
    // 1 for the clamps, empty for the strings.
    struct Row {
        const char* key;
        bool defaulted;
    };
    const Row rows[] = {
        {"healthColourOK", e.healthColours[ATITemplateHealth::OK].w == 0.0f},
        {"tacticalIconColourFar", e.tacticalIconColourFar.x == 0.0f},
        {"clampATIWidth", e.clampATIWidth == 1.0f},
        {"EMPLevelIgnore", e.EMPLevelIgnore == 0.0f},
        {"RUFormatString", e.RUFormatString.empty()},
        {"gateCostFormatString", e.gateCostFormatString.empty()},
    };
    for (const Row& r : rows) {
        EXPECT_TRUE(r.defaulted) << r.key;
        // The key is searched with its quotes, so that a longer key beginning with the same
        // letters cannot match for it.
        EXPECT_TRUE(Warned("UI\\ATI\\ATI.lua", std::string("'") + r.key + "'")) << r.key;
    }
    EXPECT_FLOAT_EQ(e.clampATIHeight, 1.0f) << "missing: the default";
}

TEST_F(LegacyOverlayStart, TheFormatCheckTakesOneWholeNumberAtMost)
{
    // A doubled percent sign prints one and takes no argument, so the second format still has one
    // integer; the last takes none, which is allowed too.
    for (const wchar_t* accepted : {L"%d RU", L"100%% %i", L"none"})
        EXPECT_TRUE(ATIFormatTakesOneInteger(accepted));
    // In turn: two integers, a string, a long in place of an int, a width read from an extra
    // argument, and a width of four digits. A printf-style call trusts its format, so one that
    // asks for more than a single int, or for another type, has to be refused before use.
    for (const wchar_t* refused : {L"%d of %d", L"%s", L"%ld", L"%*d", L"%1234d"})
        EXPECT_FALSE(ATIFormatTakesOneInteger(refused));
}

TEST_F(LegacyOverlayStart, TheProjectsOverlayFileBuildsEveryObjectTemplateWithoutAReport)
{
    // SetUp mounted the test's own folder as DATA; it is taken off so that the name leads to the
    // project's data alone.
    FilePath::RemoveAllAliases();
    ASSERT_TRUE(Mount(LEGACY_DATA_FOLDER));
    ASSERT_TRUE(ATIStartup());
    for (const char* table : {"friendly", "allied", "enemy", "resource", "missilefriendly", "missileallied",
                              "missileenemy", "subsystemFriendly", "subsystemAllied", "subsystemEnemy",
                              "sphereRangeModifierAllied"})
        for (const Handle& h : kHandles) {
            if (std::string(h.table) == table) {
                EXPECT_NE(h.get(), nullptr) << table;
            }
        }
    EXPECT_EQ(ATIRallyPoint, nullptr) << "the legacy file has no rally point";
    EXPECT_FALSE(ATIFriendly->items2D.empty());
    // Every item of the shipped file draws something: an item without a graphic of its own or one
    // lent by a slot is left out of every draw.
    for (const ATITemplate* look : {static_cast<const ATITemplate*>(ATIFriendly), static_cast<const ATITemplate*>(ATIResource),
                                    static_cast<const ATITemplate*>(ATISphereModifierFriendly)}) {
        ASSERT_NE(look, nullptr);
        // A negative slot means the item names no graphic slot. 3D items are held to a stricter
        // rule below: a graphic of their own.
        for (const ATIItem2D* item : look->items2D)
            EXPECT_TRUE(item->graphic != nullptr || item->slots[ATIItem::GraphicSlot] >= 0) << item->name;
        for (const ATIItem3D* item : look->items3D)
            EXPECT_NE(item->graphic, nullptr) << item->name;
    }
    EXPECT_FLOAT_EQ(ATIFriendly->clampATIWidth, 0.2f);
    // The health bars' fill and outline are the start-up's bar graphics, lent through slots 11 and 12.
    ASSERT_FALSE(ATIHealthBars.empty());
    ASSERT_FALSE(ATIHealthBarOutlines.empty());
    // The sum groups as (slot 11 or slot 12) ? 1 : 0, so an item adds one at most.
    int lent = 0;
    for (const ATIItem2D* item : ATIFriendly->items2D)
        lent += item->slots[ATIItem::GraphicSlot] == 11 || item->slots[ATIItem::GraphicSlot] == 12 ? 1 : 0;
    EXPECT_EQ(lent, 2);
    for (const FileIOTest::Report& report : Reports())
        ADD_FAILURE() << "reported: " << (report.pieces.empty() ? std::string() : report.pieces.back());
}

// The renderer's matrix calls as a draw makes them.
struct MatrixCall {
    char what;  // 's' set, 'm' multiply, 'u' push, 'o' pop
    MatrixMode mode;
    // Compared for 's' and 'm'; pushes and pops carry a default matrix that the test ignores.
    matrix4 m;
};
// Global because the renderer's table holds plain function pointers, which cannot carry a test's
// state. The log grows until cleared, so it is emptied before a draw is checked.
std::vector<MatrixCall> gMatrixCalls;
MatrixMode gMatrixMode = modelviewMatrix;
// Returns the mode it replaces, which lets a caller put it back. A mode change makes no log entry
// itself; it shows in the mode stamped on the calls that follow.
MatrixMode RecordMode(MatrixMode mode)
{
    const MatrixMode old = gMatrixMode;
    gMatrixMode = mode;
    return old;
}
MatrixMode RecordedMode() { return gMatrixMode; }
void RecordSet(const matrix4& m) { gMatrixCalls.push_back({'s', gMatrixMode, m}); }
void RecordMult(const matrix4& m) { gMatrixCalls.push_back({'m', gMatrixMode, m}); }
void RecordPush() { gMatrixCalls.push_back({'u', gMatrixMode, matrix4()}); }
void RecordPop() { gMatrixCalls.push_back({'o', gMatrixMode, matrix4()}); }

TEST_F(LegacyOverlayStart, ThreeDimensionalItemsAreSeenFromTheGivenCamera)
{
    FilePath::RemoveAllAliases();
    ASSERT_TRUE(Mount(LEGACY_DATA_FOLDER));
    LuaConfig config("overlay test");
    // The program's ring without a colour of its own, drawn without a mesh device: only the
    // matrices show.
    ASSERT_TRUE(config.RunString("ring = { LODs = { 0, 'UI/Pings/ring.pmx' }, colour = { 0, 0, 0, 0 } }\n"
                                 "t = { ring = { placement3D = { visibility = {}, placementFlags = { 'sprite3Axis' } },"
                                 "               mesh = ring } }\n"
                                 "bad = { worded = { placement3D = { visibility = {} }, mesh = ring, stringParam = 3 } }\n",
                                 false));
    ATITemplate t(config, "t");
    ASSERT_EQ(t.items3D.size(), 1u);
    ASSERT_NE(t.items3D[0]->graphic, nullptr);

    // The table starts zeroed and gets just the six matrix entries, so the test relies on the draw
    // needing no others: any other entry would be a null pointer.
    rndTable table{};
    table.setMatrixMode = &RecordMode;
    table.getMatrixMode = &RecordedMode;
    table.setMatrix = &RecordSet;
    table.multMatrix = &RecordMult;
    table.pushMatrix = &RecordPush;
    table.popMatrix = &RecordPop;
    rndTable* saved = Core::m_gl;
    Core::m_gl = &table;

    CameraOrbitTarget front, side;
    for (CameraOrbitTarget* camera : {&front, &side}) {
        camera->setTarget(vector3(0.0f, 0.0f, 0.0f));
        camera->setDeclination(0.0f);
        camera->setDistance(400.0f);
    }
    front.setOrbit(0.0f);
    side.setOrbit(90.0f);
    front.update();
    side.update();
    std::vector<ATIDrawRecord> asked;
    // From here display3D logs the items it is asked to draw in asked, while UIGraphicRecorder
    // keeps what was drawn: the first shows the position and distance passed in, the second the
    // finished transform.
    ATITemplate::s_recorder = &asked;
    const vector3 at(10.0f, 20.0f, 30.0f), one(1.0f, 1.0f, 1.0f);
    struct Case {
        const char* what;
        const Camera* camera;
    };
    const Case cases[] = {{"front", &front}, {"side", &side}, {"no camera", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIGraphicRecorder::clear();
        gMatrixCalls.clear();
        asked.clear();
        // A known starting mode, so that the check after the draw can tell it was restored.
        gMatrixMode = modelviewMatrix;
        t.display3D(c.camera, &at, &one, 2.0f, nullptr, 0, 0, 0.0f);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].is3D);
        EXPECT_EQ(asked[0].position, at);
        EXPECT_EQ(asked[0].area, 2.0f);
        const auto& draws = UIGraphicRecorder::draws();
        ASSERT_EQ(draws.size(), 1u);
        const matrix4& transform = draws[0].transform;
        if (c.camera != nullptr) {
            // The sprite faces the given camera's eye.
            const vector3 toEye = (c.camera->getPosition() - at).NormalizeToLength(1.0f);
            EXPECT_NEAR(transform.GetRow(1).x, toEye.x, 1e-5f);
            EXPECT_NEAR(transform.GetRow(1).z, toEye.z, 1e-5f);
        }
        // The camera's projection and its view times the item's transform, both given back after,
        // and the matrix mode left as it was.
        std::vector<MatrixCall> want;
        // Projection and modelview have stacks of their own, so popping projection first is no
        // mismatch. With a camera there are seven calls; without one the two sets are missing,
        // leaving five, and the item's transform is multiplied onto whatever modelview matrix was
        // there.
        want.push_back({'u', projectionMatrix, matrix4()});
        if (c.camera != nullptr)
            want.push_back({'s', projectionMatrix, c.camera->getProjectionMatrix()});
        want.push_back({'u', modelviewMatrix, matrix4()});
        if (c.camera != nullptr)
            want.push_back({'s', modelviewMatrix, c.camera->getViewMatrix()});
        // The multiply has to follow the view's set, since a set replaces the matrix and would
        // lose the transform.
        want.push_back({'m', modelviewMatrix, transform});
        want.push_back({'o', projectionMatrix, matrix4()});
        want.push_back({'o', modelviewMatrix, matrix4()});
        ASSERT_EQ(gMatrixCalls.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(gMatrixCalls[k].what, want[k].what);
            EXPECT_EQ(gMatrixCalls[k].mode, want[k].mode);
            if (want[k].what == 's' || want[k].what == 'm') {
                for (int i = 0; i < 16; ++i) {
                    EXPECT_EQ(gMatrixCalls[k].m.m[i], want[k].m.m[i]);
                }
            }
        }
        EXPECT_EQ(gMatrixMode, modelviewMatrix);
    }
    // The two cameras turn the sprite differently.
    UIGraphicRecorder::clear();
    t.display3D(&front, &at, &one, 2.0f, nullptr, 0, 0, 0.0f);
    t.display3D(&side, &at, &one, 2.0f, nullptr, 0, 0, 0.0f);
    ASSERT_EQ(UIGraphicRecorder::draws().size(), 2u);
    // The eyes are a quarter turn apart, and unit vectors at right angles differ by about 1.4, so
    // 0.1 leaves room to spare.
    EXPECT_GT((UIGraphicRecorder::draws()[0].transform.GetRow(1) - UIGraphicRecorder::draws()[1].transform.GetRow(1)).length(),
              0.1f);

    // A 3D item that names a text slot is a fatal error: that draw ends, nothing drawn or pushed.
    ExpectFatal();
    ATITemplate bad(config, "bad");
    UIGraphicRecorder::clear();
    gMatrixCalls.clear();
    bad.display3D(&front, &at, &one, 2.0f, nullptr, 0, 0, 0.0f);
    EXPECT_EQ(FatalCount(), 1);
    EXPECT_TRUE(Reported("No string parameters in 3D yet"));
    EXPECT_TRUE(UIGraphicRecorder::draws().empty());
    // With no push logged, the refusal came before the matrices were touched, so no push is left
    // without its pop.
    EXPECT_TRUE(gMatrixCalls.empty());

    // Both globals point at locals of this test, asked and table, so they are given back at its
    // end.
    ATITemplate::s_recorder = nullptr;
    Core::m_gl = saved;
}

}  // namespace

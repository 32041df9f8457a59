// The legacy in-game helpers without a device: the ship-icon table of the shipped data (its default
// icon, large before small; an id no type has served the default without a report) and the
// pointer screen (hidden it draws nothing; without a live, selectable ship only the screen; the
// values it is given are kept as given; over the kit's world, the line from its point with the
// horizontal run first, only while the ship is in the camera's view and selectable).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/Pointer.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/Engine/renderer.h"
#include "tests/Support/GL/RglKit.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

namespace InGameHelpersTests {

class LegacyInGameHelpers : public ElementKit::ElementTest {
protected:
    void SetUp() override
    {
        ElementKit::ElementTest::SetUp();
        mData = std::make_unique<ElementKit::FolderAlias>("data", "in-game shipped data", LEGACY_DATA_FOLDER);
    }
    void TearDown() override
    {
        UI::ShipIcons::Destroy();
        mData.reset();
        ElementKit::ElementTest::TearDown();
    }

    std::unique_ptr<ElementKit::FolderAlias> mData;
    QvTest::TempDir mDir;
};

TEST_F(LegacyInGameHelpers, TheDefaultIconIsTheDefaultEntrysLargeIconElseItsSmallOne)
{
    ASSERT_TRUE(UI::ShipIcons::Create());
    UI::ShipIcons* icons = UI::ShipIcons::i();
    ASSERT_NE(icons, nullptr);
    const UI::ShipIcons::ShipIconInfo& fallback = icons->defaultEntry();
    ASSERT_NE(fallback.largeIcon, nullptr) << "the shipped table has a large default icon";
    ASSERT_NE(fallback.smallIcon, nullptr);
    EXPECT_EQ(icons->GetDefaultShipIcon(), fallback.largeIcon);
    EXPECT_NE(icons->GetShipIconByName("lancer"), nullptr);
    EXPECT_NE(icons->GetShipIconByName("lancer"), fallback.largeIcon) << "a type's own entry";

    // An id no type has: the default entry, and no fatal report.
    ElementKit::Reports().clear();
    EXPECT_EQ(icons->GetShipIcon(0x13572468u), fallback.largeIcon);
    EXPECT_EQ(icons->GetShipSmallIcon(0x13572468u), fallback.smallIcon);
    EXPECT_EQ(ElementKit::CountReports("unknown ent ID"), 0);

    // A default entry with only a small icon serves that one.
    ElementKit::FolderAlias own("data", "in-game test icons", mDir.Path());
    QvTest::WriteFile(mDir / "IconTest.lua",
                      "Default = { SmallIcon = { texture = 'data:UI\\\\NewUI\\\\art\\\\tile.tga', "
                      "uvRect = { 0, 0, 8, 8 } } }\n");
    ASSERT_TRUE(icons->LoadFile("data:IconTest.lua", nullptr));
    ASSERT_EQ(icons->defaultEntry().largeIcon, nullptr);
    ASSERT_NE(icons->defaultEntry().smallIcon, nullptr);
    EXPECT_EQ(icons->GetDefaultShipIcon(), icons->defaultEntry().smallIcon);
}

TEST_F(LegacyInGameHelpers, APointerKeepsItsValuesAndDrawsNoLineWhileHiddenOrWithoutALiveShip)
{
    {
        UI::Pointer pointer("Pointer");
        EXPECT_EQ(UI::Pointer::ms_screen, &pointer);
        EXPECT_FALSE(pointer.IsPointerVisible()) << "hidden when made";
        const vector4 colour(0.25f, 0.5f, 0.75f, 1.0f);
        pointer.SetPointerInfo(Vector_2i{400, 300}, 50, colour, 3, EntID(0x00420001u));
        EXPECT_EQ(pointer.Start().x, 400);
        EXPECT_EQ(pointer.Start().y, 300);
        EXPECT_EQ(pointer.Length(), 50u);
        EXPECT_EQ(pointer.Width(), 3u);
        EXPECT_EQ(pointer.Colour().y, 0.5f);
        EXPECT_EQ(pointer.Target().getID(), 0u) << "an id no object has names none";
        pointer.Draw();
        EXPECT_EQ(pointer.LineTarget(), nullptr);
        UI::Pointer::SetPointerVisible(true);
        EXPECT_TRUE(pointer.IsPointerVisible());
        // No ship of that id: the screen only, no line.
        EXPECT_EQ(pointer.LineTarget(), nullptr);
        pointer.Draw();
    }
    EXPECT_EQ(UI::Pointer::ms_screen, nullptr) << "the destructor forgets the screen";
    UI::Pointer::SetPointerVisible(true);  // nothing without the screen
    // The factory makes the class by its name.
    UI::NewUIScreen* made = UI::MenuFactory::CreateMenu(nullptr, "Pointer", "Pointer", true);
    EXPECT_NE(dynamic_cast<UI::Pointer*>(made), nullptr);
    EXPECT_EQ(UI::Pointer::ms_screen, made);
    delete made;
}

// The lines' vertices as the renderer table received them (x, y of each line's two ends).
std::vector<std::vector<float>>& Lines()
{
    static std::vector<std::vector<float>> lines;
    return lines;
}

void KeepLine(PrimitiveType, int count, FatVertex const* vertices, unsigned int)
{
    std::vector<float> line;
    for (int i = 0; i < count && i < 2; ++i) {
        line.push_back(vertices[i].values[kFatPosition]);
        line.push_back(vertices[i].values[kFatPosition + 1]);
    }
    Lines().push_back(line);
}

// A live ship of the local player in the kit's world, the camera looking at it, and the recording
// renderer table keeping the lines drawn.
class LegacyPointerLine : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        LegacySelectionWorld::SetUp();
        m_table = RglKit::MakeTable();
        m_table.renderPrimitive = &KeepLine;
        Core::setTable(&m_table);
        m_savedWidth = g_windowWidth;
        m_savedHeight = g_windowHeight;
        g_windowWidth = 800;
        g_windowHeight = 600;
        m_previousCamera = g_pCameraCommand;
        m_camera = std::make_unique<CameraCommand>();
        g_pCameraCommand = m_camera.get();
        Lines().clear();
    }
    void TearDown() override
    {
        g_pCameraCommand = m_previousCamera;
        m_camera.reset();
        g_windowWidth = m_savedWidth;
        g_windowHeight = m_savedHeight;
        Core::setTable(nullptr);
        LegacySelectionWorld::TearDown();
    }

    rndTable m_table{};
    std::unique_ptr<CameraCommand> m_camera;
    CameraCommand* m_previousCamera = nullptr;
    int m_savedWidth = 0, m_savedHeight = 0;
};

// At (400, 300) with a run of 50 the first segment ends at (350, 300) (pixel centres in the
// drawing space, y up); a ship out of the camera's view gets no line, nor one in hyperspace.
TEST_F(LegacyPointerLine, ThePointersFirstSegmentRunsLeftThenTheLineGoesToTheShipWhileInView)
{
    Ship* ship = MakeShip("Lancer", legacy_selection_kit::kOwn);
    ASSERT_NE(ship, nullptr);
    CameraQV& camera = m_camera->getCamera();
    camera.update();
    // Ahead of the camera's eye along its view, then behind it.
    vector3 look;
    camera.getNormalVector(look);
    const vector3 eye = camera.getPosition();
    const vector3 ahead = eye + look * 500.0f;
    ship->setPosition(ahead);
    ASSERT_TRUE(camera.getFrustum().insideFrustum(ahead)) << "the test's view";
    UI::Pointer pointer("Pointer");
    pointer.SetPointerInfo(Vector_2i{400, 300}, 50, vector4(1, 1, 1, 1), 2, ship->getEntID());
    pointer.Draw();
    EXPECT_TRUE(Lines().empty()) << "hidden";
    UI::Pointer::SetPointerVisible(true);
    ASSERT_EQ(pointer.LineTarget(), ship);
    pointer.Draw();
    ASSERT_FALSE(Lines().empty());
    const std::vector<float>& first = Lines().front();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NEAR(first[0], 400.375f / 800.0f, 1e-5f);
    EXPECT_NEAR(first[1], 1.0f - 300.375f / 600.0f, 1e-5f);
    EXPECT_NEAR(first[2], 350.375f / 800.0f, 1e-5f);
    EXPECT_NEAR(first[3], 1.0f - 300.375f / 600.0f, 1e-5f);
    // Then on from the segment's end towards the ship's on-screen target, when it has one.
    if (ship->getSelTarg() != nullptr) {
        ASSERT_GE(Lines().size(), 2u);
        EXPECT_NEAR(Lines()[1][0], first[2], 1e-5f);
    }

    const vector3 behind = eye - look * 500.0f;
    ASSERT_FALSE(camera.getFrustum().insideFrustum(behind));
    ship->setPosition(behind);
    Lines().clear();
    pointer.Draw();
    EXPECT_TRUE(Lines().empty()) << "out of view";
    ship->setPosition(ahead);
    ship->setInHyperspace(true);
    EXPECT_EQ(pointer.LineTarget(), nullptr) << "a ship that cannot be selected now";
    pointer.Draw();
    EXPECT_TRUE(Lines().empty());
    ship->setInHyperspace(false);
}

}  // namespace InGameHelpersTests

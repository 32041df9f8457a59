// The legacy in-game helpers without a device: the ship-icon table of the shipped data (its default
// icon, large before small; an id no type has served the default without a report) and the
// pointer screen (hidden it draws nothing; without a live, selectable ship only the screen; the
// values it is given are kept as given).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/Pointer.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/UserInterface/Graphic.h"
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

}  // namespace InGameHelpersTests

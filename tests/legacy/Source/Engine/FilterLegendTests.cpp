// The legacy sensors legend's rows after its screen loads: one visible copy of the row template per
// kind of dot in the order friendly, allied, enemy, neutral, missile, other, each with the sensors
// view's colour packed red-lowest with alpha 255 and its name from the string table; the shipped
// screen file's list stacks them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"

namespace legacy_filter_legend_tests {

namespace {

uint32_t Packed(const Color_4b& c)
{
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
           static_cast<uint32_t>(c.a) << 24;
}

// The six names' string table, loaded for the test's length.
class LegendStrings {
public:
    LegendStrings()
    {
        const std::filesystem::path strings = std::filesystem::path(::testing::TempDir()) / "legacy_legend_strings.dat";
        std::ofstream(strings) << "filerange 2800 2899\nrangestart 2831 2836\n2831 Own\n2832 Allied\n2833 Enemy\n"
                                  "2834 Neutral\n2835 Missiles\n2836 Other\nrangeend\n";
        mLoaded = Localizer::Initialize() && Localizer::TxtLoad(strings.string().c_str());
    }
    ~LegendStrings() { Localizer::Shutdown(); }
    LegendStrings(const LegendStrings&) = delete;
    LegendStrings& operator=(const LegendStrings&) = delete;
    bool Loaded() const { return mLoaded; }

private:
    bool mLoaded = false;
};

const wchar_t* const kNames[6] = {L"Own", L"Allied", L"Enemy", L"Neutral", L"Missiles", L"Other"};

TEST(LegacyFilterLegend, SixRowsInOrderWithPackedColoursAndNames)
{
    LegendStrings strings;
    const bool loaded = strings.Loaded();

    // A missile colour between whole steps, to see the truncation; a channel of 1.0 gives 255.
    const vector4 savedMissile = SensorsManager::DotInfo::missilePixelColour;
    SensorsManager::DotInfo::missilePixelColour = vector4(1.0f, 0.349f, 0.199f, 0.5f);

    UI::SMFiltersMenu legend("SMFiltersMenu");
    auto* list = new UI::InterfaceElement(legend.Root(), "filterList");
    auto* item = new UI::InterfaceElement(legend.Root(), "filterItem");
    item->SetVisible(false);
    new UI::InterfaceElement(item, "colorBlock");
    new UI::NewTextLabel(item, "filterLabel");
    legend.OnPostLoad();
    SensorsManager::DotInfo::missilePixelColour = savedMissile;
    ASSERT_TRUE(loaded);

    EXPECT_EQ(legend.m_filterList, list);
    EXPECT_EQ(legend.m_filterItem, item);
    EXPECT_FALSE(item->GetVisible()) << "the template itself stays hidden";
    const uint32_t colours[6] = {0xff00ff00u, 0xff00ffffu, 0xff0000ffu, 0xff4ce6e6u, 0xff3259ffu, 0xff7f7f7fu};
    ASSERT_EQ(list->GetChildren().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        UI::InterfaceElement* row = list->GetChildren()[i];
        EXPECT_TRUE(row->GetVisible()) << i;
        UI::InterfaceElement* block = row->FindNamedElement("colorBlock");
        ASSERT_NE(block, nullptr) << i;
        EXPECT_EQ(Packed(block->m_backgroundColor), colours[i]) << std::hex << Packed(block->m_backgroundColor);
        auto* label = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement("filterLabel"));
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->Text().GetText(), kNames[i]) << i;
    }
}

// The legacy data's screen file, loaded as the screen manager loads it: the template stays hidden
// where the file puts it, and the list stacks the six rows (each the template's 152 x 18 with its
// block and label in place) 20 units apart from (2, 2), in the default dot colours, and sizes
// itself to hold them.
TEST(LegacyFilterLegend, TheShippedScreenStacksTheSixRowsInItsList)
{
    LegendStrings strings;
    UI::SMFiltersMenu legend("SMFiltersMenu");
    bool read = false;
    {
        // Dropped with the last source, so that later tests' plain disk paths resolve again.
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        read = legend.Load("data:UI\\NewUI\\SMFiltersMenu.lua", "SMFiltersMenu", true);
    }
    ASSERT_TRUE(strings.Loaded());
    ASSERT_TRUE(read);

    ASSERT_NE(legend.m_filterList, nullptr);
    ASSERT_NE(legend.m_filterItem, nullptr);
    EXPECT_FALSE(legend.m_filterItem->GetVisible());
    EXPECT_EQ(legend.m_filterItem->GetParent(), legend.Root()) << "the template is not one of the rows";
    const uint32_t colours[6] = {0xff00ff00u, 0xff00ffffu, 0xff0000ffu, 0xff4ce6e6u, 0xff3259ffu, 0xff7f7f7fu};
    const std::vector<UI::InterfaceElement*>& rows = legend.m_filterList->GetChildren();
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Rect_i at = rows[i]->GetDimensions();
        EXPECT_EQ(at.x, 2);
        EXPECT_EQ(at.y, 2 + 20 * static_cast<int>(i));
        EXPECT_EQ(at.width, 152);
        EXPECT_EQ(at.height, 18);
        EXPECT_TRUE(rows[i]->GetVisible());
        UI::InterfaceElement* block = rows[i]->FindNamedElement("colorBlock");
        ASSERT_NE(block, nullptr);
        const Rect_i blockAt = block->GetDimensions();
        EXPECT_EQ(blockAt.x, 4);
        EXPECT_EQ(blockAt.y, 4);
        EXPECT_EQ(blockAt.width, 10);
        EXPECT_EQ(blockAt.height, 10);
        EXPECT_EQ(Packed(block->m_backgroundColor), colours[i]) << std::hex << Packed(block->m_backgroundColor);
        auto* label = dynamic_cast<UI::NewTextLabel*>(rows[i]->FindNamedElement("filterLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetDimensions().x, 20);
        EXPECT_EQ(label->Text().GetText(), kNames[i]);
    }
    const Rect_i list = legend.m_filterList->GetDimensions();
    EXPECT_EQ(list.width, 156);
    EXPECT_EQ(list.height, 122);
}

// The shipped string tables name the six kinds, each its own name, so that no row of the legend
// shows a bare number or two rows read alike.
TEST(LegacyFilterLegend, TheShippedTablesNameEachKindOfDot)
{
    ASSERT_TRUE(Localizer::Initialize());
    bool loaded = false;
    {
        const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
        loaded = Localizer::TxtLoad("data:locale\\English\\sensors.dat");
    }
    std::vector<std::wstring> names;
    for (int32_t id = 2831; id <= 2836; ++id) {
        wchar_t out[64] = {};
        EXPECT_TRUE(Localizer::GetString(out, 64, id)) << id;
        names.emplace_back(out);
    }
    Localizer::Shutdown();
    ASSERT_TRUE(loaded);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(names[i].empty()) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(names[i], names[j]) << i << " " << j;
    }
}

TEST(LegacyFilterLegend, AScreenWithoutTheListOrTheTemplateGetsNoRows)
{
    UI::SMFiltersMenu noTemplate("SMFiltersMenu");
    auto* list = new UI::InterfaceElement(noTemplate.Root(), "filterList");
    noTemplate.OnPostLoad();
    EXPECT_TRUE(list->GetChildren().empty());
    EXPECT_EQ(noTemplate.m_filterItem, nullptr);
}

}  // namespace

}  // namespace legacy_filter_legend_tests

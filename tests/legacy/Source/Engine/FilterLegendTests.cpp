// The legacy sensors legend's rows after its screen loads: one visible copy of the row template per
// kind of dot in the order friendly, allied, enemy, neutral, missile, other, each with the sensors
// view's colour packed red-lowest with alpha 255 and its name from the string table.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Source/Engine/SMFiltersMenu.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace legacy_filter_legend_tests {

namespace {

uint32_t Packed(const Color_4b& c)
{
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
           static_cast<uint32_t>(c.a) << 24;
}

TEST(LegacyFilterLegend, SixRowsInOrderWithPackedColoursAndNames)
{
    const std::filesystem::path strings = std::filesystem::path(::testing::TempDir()) / "legacy_legend_strings.dat";
    std::ofstream(strings) << "filerange 2800 2899\nrangestart 2831 2836\n2831 Own\n2832 Allied\n2833 Enemy\n"
                              "2834 Neutral\n2835 Missiles\n2836 Other\nrangeend\n";
    ASSERT_TRUE(Localizer::Initialize());
    const bool loaded = Localizer::TxtLoad(strings.string().c_str());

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
    Localizer::Shutdown();
    ASSERT_TRUE(loaded);

    EXPECT_EQ(legend.m_filterList, list);
    EXPECT_EQ(legend.m_filterItem, item);
    EXPECT_FALSE(item->GetVisible()) << "the template itself stays hidden";
    const struct {
        uint32_t colour;
        const wchar_t* name;
    } rows[] = {
        {0xff00ff00u, L"Own"},     {0xff00ffffu, L"Allied"},   {0xff0000ffu, L"Enemy"},
        {0xff4ce6e6u, L"Neutral"}, {0xff3259ffu, L"Missiles"}, {0xff7f7f7fu, L"Other"},
    };
    ASSERT_EQ(list->GetChildren().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        UI::InterfaceElement* row = list->GetChildren()[i];
        EXPECT_TRUE(row->GetVisible()) << i;
        UI::InterfaceElement* block = row->FindNamedElement("colorBlock");
        ASSERT_NE(block, nullptr) << i;
        EXPECT_EQ(Packed(block->m_backgroundColor), rows[i].colour) << std::hex << Packed(block->m_backgroundColor);
        auto* label = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement("filterLabel"));
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->Text().GetText(), rows[i].name) << i;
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

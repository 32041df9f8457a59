// The legacy game information screen's rows: one per setting from the row template, the label and
// the description's value in the template's two labels, a missing value empty, the list emptied
// before a game is shown again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/LobbySessionDesc.h"
#include "Source/Engine/Menus/Multiplayer/GameInfoScreen.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"

namespace {

std::wstring LabelText(UI::InterfaceElement* row, const char* name)
{
    auto* label = dynamic_cast<UI::NewTextLabel*>(row != nullptr ? row->FindNamedElement(name) : nullptr);
    return label != nullptr ? label->Text().text : L"<none>";
}

TEST(LegacyGameInfoScreen, EachSettingIsARowOfTheTemplateWithItsLabelAndValue)
{
    UI::GameInfoScreen screen("GameInfoScreen");
    auto* list = new UI::NewListBox(nullptr, "listBoxInfo");
    screen.AddElement(list);
    auto* rowTemplate = new UI::ListBoxItem("listBoxTemplate");
    rowTemplate->AddChildR(new UI::NewTextLabel(nullptr, "optionName"));
    rowTemplate->AddChildR(new UI::NewTextLabel(nullptr, "optionValue"));
    rowTemplate->SetVisible(false);
    screen.AddElement(rowTemplate);
    screen.OnPostLoad();

    screen.AddInfo(L"Speed", L"Fast");
    screen.AddInfo(nullptr, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(LabelText(list->GetListBoxItem(0), "optionName"), L"Speed");
    EXPECT_EQ(LabelText(list->GetListBoxItem(0), "optionValue"), L"Fast");
    EXPECT_TRUE(list->GetListBoxItem(0)->GetVisible());
    EXPECT_EQ(LabelText(list->GetListBoxItem(1), "optionName"), L"");
    EXPECT_EQ(LabelText(list->GetListBoxItem(1), "optionValue"), L"");

    // Without loaded rules only the four settings; "numplayers" is not one of them.
    LobbySessionDesc description;
    description.SetParam("name", L"Friday");
    description.SetParam("maxplayers", 6);
    description.SetParam("numplayers", 2);
    description.SetParam("map", L"2P_Ring");
    screen.SetData(description);
    ASSERT_EQ(list->GetItemCount(), 4);
    const std::vector<std::wstring> values = {L"Friday", L"2P_Ring", L"", L"6"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LabelText(list->GetListBoxItem(i), "optionValue"), values[static_cast<size_t>(i)]) << i;

    // A row template without its labels still adds rows.
    UI::GameInfoScreen bare("GameInfoScreen");
    auto* bareList = new UI::NewListBox(nullptr, "listBoxInfo");
    bare.AddElement(bareList);
    bare.AddElement(new UI::ListBoxItem("listBoxTemplate"));
    bare.OnPostLoad();
    bare.AddInfo(L"a", L"b");
    EXPECT_EQ(bareList->GetItemCount(), 1);
}

}  // namespace

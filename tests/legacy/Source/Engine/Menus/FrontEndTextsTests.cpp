// The shipped string tables against what names them: every "$number" of the interface's screen
// files (and the controls list's group titles), of the demo mission's script and every number the
// front end's code asks resolves in the tables the locale list names, loaded as the program loads
// them (a table refused for its ranges fails here too).
#include <gtest/gtest.h>

#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/InterfaceElementKit.h"

namespace {

namespace fs = std::filesystem;

const std::string kData = LEGACY_DATA_FOLDER;
// The legacy sources beside the data folder.
const std::string kSources = kData + "/../Source/Engine";

// The shipped tables, loaded in the locale list's order and unloaded at the end.
class ShippedTables {
public:
    ShippedTables()
    {
        const std::string list = QvTest::ReadFile(kData + "/locale/LocaleDat.lua");
        const std::regex entry(R"re(name\s*=\s*"([^"]+)")re");
        for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it)
            m_tables.push_back("data:locale\\English\\" + (*it)[1].str());
        Localizer::Initialize();
        for (const std::string& table : m_tables)
            m_refused += Localizer::TxtLoad(table.c_str()) ? "" : table + " ";
    }
    ~ShippedTables()
    {
        for (const std::string& table : m_tables)
            Localizer::ResUnload(table.c_str());
        Localizer::Shutdown();
    }
    ShippedTables(const ShippedTables&) = delete;
    ShippedTables& operator=(const ShippedTables&) = delete;
    size_t Count() const { return m_tables.size(); }
    const std::string& Refused() const { return m_refused; }

private:
    std::vector<std::string> m_tables;
    std::string m_refused;
};

struct Named {
    std::string file;
    int32_t number;
};

// Every match of the first group of `pattern` in the files below `folder` with one of `extensions`.
std::vector<Named> NumbersIn(const std::string& folder, const std::set<std::string>& extensions, const std::regex& pattern)
{
    std::vector<Named> found;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file() || extensions.count(item.path().extension().string()) == 0)
            continue;
        const std::string text = QvTest::ReadFile(item.path().string());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
            found.push_back({fs::relative(item.path(), folder).string(), std::stoi((*it)[1].str())});
    }
    return found;
}

bool Resolves(int32_t number)
{
    wchar_t out[512] = {};
    return Localizer::GetString(out, 512, number) && out[0] != L'\0';
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

}  // namespace

// Each source's numbers resolve; the walks find what the front end is known to ask, so a walk that
// stopped matching fails instead of passing over nothing.
TEST(LegacyShippedTexts, EveryNumberTheFrontEndAndTheDemoMissionNameResolvesInTheShippedTables)
{
    ElementKit::FolderAlias data("data", "shipped texts", kData);
    ASSERT_TRUE(data.Made());
    ShippedTables tables;
    ASSERT_GT(tables.Count(), 0u);
    ASSERT_EQ(tables.Refused(), "") << "tables the localizer refused";

    const std::regex quoted(R"re(["']\$([0-9]+)["'])re");
    const std::regex titles(R"re(title\s*=\s*([0-9]+))re");
    const std::regex asked(
        R"re("\$([0-9]+)"|ConvertLocIDToLocalized\(([0-9]+)|constexpr int32_t k\w+Text = ([0-9]+);)re");
    struct Source {
        const char* what;
        std::vector<Named> numbers;
        std::set<int32_t> atLeast;
    };
    // The code's three forms each fill one group of the pattern.
    std::vector<Named> code;
    for (const char* folder : {"FrontEnd", "Menus"})
        for (const auto& item : fs::recursive_directory_iterator(kSources + "/" + folder)) {
            const std::string extension = item.path().extension().string();
            if (!item.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            const std::string text = QvTest::ReadFile(item.path().string());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), asked); it != std::sregex_iterator(); ++it)
                for (size_t group = 1; group < it->size(); ++group)
                    if ((*it)[group].matched)
                        code.push_back({std::string(folder) + "/" + item.path().filename().string(),
                                        std::stoi((*it)[group].str())});
        }
    std::vector<Named> screens = NumbersIn(kData + "/UI", {".lua"}, quoted);
    for (const Named& title : NumbersIn(kData + "/UI/NewUI", {".lua"}, titles))
        screens.push_back(title);
    const Source sources[] = {
        {"the interface's screen files", screens, {3090, 3093}},
        {"the demo mission", NumbersIn(kData + "/LevelData/Multiplayer/Demo", {".lua"}, quoted),
         {4001, 4002, 4010, 4020, 4021, 4022, 4030, 4031, 4032, 4033}},
        {"the front end's code", code, {2605, 1207, 1208, 1146, 1090, 1092, 1095, 1096}},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.what);
        std::set<int32_t> seen;
        for (const Named& named : source.numbers) {
            EXPECT_TRUE(Resolves(named.number)) << named.file << " names " << named.number;
            seen.insert(named.number);
        }
        for (int32_t number : source.atLeast)
            EXPECT_EQ(seen.count(number), 1u) << number << " not found by the walk";
    }
}

// The texts the front end and the demo mission show, as the tables give them; the main menu's
// going button names none of the buttons of the shipped menu's frame, so the menu keeps them all;
// the network game's button, which reads as it, lies outside that frame and stays too.
TEST(LegacyShippedTexts, TheAddedTextsReadAsWrittenAndTheShippedMainMenuKeepsItsButtons)
{
    ElementKit::FolderAlias data("data", "shipped texts", kData);
    ASSERT_TRUE(data.Made());
    ShippedTables tables;
    ASSERT_EQ(tables.Refused(), "");
    struct Row {
        int32_t number;
        const wchar_t* english;
    };
    const Row rows[] = {
        {2605, L"Multiplayer"},
        {1207, L"Unknown level"},
        {4001, L"Outer beacon, Demo sector"},
        {4002, L"Fleet Command: hold at the beacon until the Lancers report."},
        {4010, L"Sensors report movement near the beacon."},
        {4020, L"Beacon"},
        {4021, L"A signal of unknown origin."},
        {4022, L"Send the Lancers to look closer."},
        {4030, L"Hold the beacon"},
        {4031, L"Demo mission"},
        {4032, L"Escort the Lancers"},
        {4033, L"Keep the Lancers alive until they reach the beacon."},
        {4120, L"Intelligence: the Lancer is on station."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(Localizer::GetString(row.number), row.english);
        wchar_t out[256] = {};
        EXPECT_TRUE(Localizer::ConvertLocIDToLocalized(("$" + std::to_string(row.number)).c_str(), out, 256));
        EXPECT_EQ(std::wstring(out), row.english);
    }
    // Numbers beside the added ones stay unknown: their reference comes back as written.
    for (int32_t number : {2604, 1206, 4003, 4011, 4034}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(Resolves(number));
    }

    const std::string file = QvTest::ReadFile(kData + "/UI/NewUI/NewMainMenu.lua");
    // The tutorial button's frame, where a button reading as 2605 would be taken out, and the
    // rest of the file after it.
    const size_t frame = file.find("name = \"m_frmMenu\"");
    const size_t after = file.find("name = \"m_levelListBoxItem\"");
    ASSERT_NE(frame, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    ASSERT_LT(frame, after);
    ASSERT_NE(file.find("name = \"btnTutorial\"", frame), std::string::npos);
    ASSERT_LT(file.find("name = \"btnTutorial\"", frame), after) << "the tutorial button is in the menu's frame";
    const std::string menu = file.substr(frame, after - frame);
    const std::string rest = file.substr(after);
    // A button's own text, the first "text =" after its type (its position and size come between).
    const std::regex button(R"re(type\s*=\s*"TextButton"[\s\S]*?\btext\s*=\s*"([^"]*)")re");
    const std::wstring going = Lower(Localizer::GetString(2605));
    size_t buttons = 0;
    for (auto it = std::sregex_iterator(menu.begin(), menu.end(), button); it != std::sregex_iterator(); ++it, ++buttons)
        EXPECT_NE(Lower(Localizer::String2LocString((*it)[1].str().c_str())), going) << (*it)[1].str();
    EXPECT_GE(buttons, 6u) << "the menu's buttons found";
    // The network game's entry reads as 2605 and stays, outside that frame.
    std::vector<std::string> outside;
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), button); it != std::sregex_iterator(); ++it)
        outside.push_back((*it)[1].str());
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(Lower(Localizer::String2LocString(outside[0].c_str())), going);
}

// The legacy emblem screen and the game update screens over the shipped descriptions: which badge
// files are usable (a table of files whose headers the test writes byte by byte, hostile ones
// among them), the list filled once from the game's and then the player's badges, tinted with the
// player setup screen's team colour and re-selecting its emblem on every activation, drawn against
// references/; the update screen's message numbers, texts, way back and question, and its
// information dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/Menus/EmblemSelect.h"
#include "Source/Engine/Menus/PatchScreen.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/UIDialog.h"
#include "tests/Support/ImageFixtures.h"
#include "tests/legacy/Source/Engine/Menus/ShippedScreensKit.h"

namespace {

using UI::EmblemSelect;

typedef std::vector<uint8_t> Bytes;

// Appends `v` low byte first, the order Targa headers use for their 16-bit fields. Bits above the
// sixteenth are dropped: 64 gives the bytes 64 and 0, and 0xFFFF, the largest size a header can
// claim, gives two 0xFF bytes.
void Put16(Bytes& b, int v)
{
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// A Targa header: id length, colour-map type, image type, the colour map (5 bytes), origin, size,
// depth, descriptor; then `pixelBytes` bytes of pixels.
Bytes Targa(int type, int width, int height, int depth, size_t pixelBytes, int idLength = 0)
{
    // The first eight bytes are the id length, colour-map type, image type and the five colour-map
    // bytes. With the four 16-bit values and the last two bytes the header comes to 18 bytes.
    // `idLength` is only claimed here: no id bytes follow the header, so a non-zero value
    // describes data the file does not have.
    Bytes b = {static_cast<uint8_t>(idLength), 0, static_cast<uint8_t>(type), 0, 0, 0, 0, 0};
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, width);
    Put16(b, height);
    b.push_back(static_cast<uint8_t>(depth));
    // The low bits of a Targa descriptor hold the number of alpha bits, so a 32-bit picture
    // declares 8 and the other depths declare none.
    b.push_back(depth == 32 ? 8 : 0);
    // `pixelBytes` is independent of the size in the header, so a caller can write a header that
    // promises more pixels than the file holds. Passing 0 leaves a file of the header alone.
    b.insert(b.end(), pixelBytes, 0xC0);
    return b;
}

// The picture the usable cases share: uncompressed true colour, 64 x 64 at 32 bits, so 16384 bytes
// of pixels after the header. A case that pairs it with a different name tests the name and
// nothing else.
Bytes Plain64() { return Targa(2, 64, 64, 32, 64 * 64 * 4); }

// Appends four bytes, lowest first, as DDS files store their words: 124 becomes 124, 0, 0, 0.
void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A DXT1 texture's DDS file without mip levels: the magic, the 124-byte description (caps, height,
// width, pixel format and linear size named; a 32-byte pixel format of four characters), the blocks.
Bytes Dds(int width, int height)
{
    Bytes b = {'D', 'D', 'S', ' '};
    Put32(b, 124);
    Put32(b, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);
    Put32(b, static_cast<uint32_t>(height));
    Put32(b, static_cast<uint32_t>(width));
    // DXT1 packs each 4 x 4 block into 8 bytes, half a byte per pixel, so 64 x 64 gives 2048. The
    // same amount is appended as blocks at the end, which keeps the header and the file's length
    // in agreement. The formula holds for sizes that are multiples of four.
    Put32(b, static_cast<uint32_t>(width * height / 2));
    for (int i = 0; i < 13; ++i)  // depth, mip count, eleven reserved words
        Put32(b, 0);
    // The pixel format starts here and is eight words long: its own size, the flag that says a
    // four-character code is present, the code, then five unused words. With the 18 words before
    // it and the 5 after it the description is 31 words, the 124 bytes declared at its start.
    Put32(b, 32);
    Put32(b, 0x4);
    b.insert(b.end(), {'D', 'X', 'T', '1'});
    for (int i = 0; i < 5; ++i)  // bit count and the four masks
        Put32(b, 0);
    Put32(b, 0x1000);
    for (int i = 0; i < 4; ++i)  // caps 2 to 4 and the last reserved word
        Put32(b, 0);
    b.insert(b.end(), static_cast<size_t>(width * height / 2), 0x55);
    return b;
}

void Write(const std::string& path, const Bytes& bytes)
{
    // The string is built from a byte range and not from a C string, so the zero bytes that fill
    // these headers are kept and an empty `bytes` gives an empty file.
    QvTest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Gives each emblem test its own player profile folder, reached through the alias "PROFILES", and
// a loaded player setup screen. That screen is the emblem screen's source for the team colour and
// the current emblem, and it receives the accepted one, so a test steers the list by changing
// `mSetup` before it calls `Open`.
class LegacyEmblems : public ShippedScreens::ScreensTest {
protected:
    void SetUp() override
    {
        ShippedScreens::ScreensTest::SetUp();
        std::filesystem::create_directories(mProfiles / "badges");
        // The alias has to exist before the emblem screen is first activated, because the list is
        // filled then and the player's badges are looked up through this name.
        mProfileAlias = std::make_unique<ElementKit::FolderAlias>("PROFILES", "emblem test profiles", mProfiles.Path());
        mSetup = new UI::PlayerSetup("PlayerSetup");
        Manager().LoadScreen(mSetup);
        mSetup->SetTeamColor(200, 40, 30);
        // Spelled in a different case from the list's own "DATA:badges/Chevron.tga", so finding it
        // selected shows that the match ignores case.
        mSetup->SetEmblemFileName("data:BADGES/chevron.tga");
        Manager().Flush();
    }
    void TearDown() override
    {
        // The screen is closed while the alias and the base fixture's manager are still there; the
        // alias is dropped next and the base fixture goes last, the reverse of `SetUp`.
        Manager().DeactivateScreen(EmblemSelect::NAME);
        Manager().Flush();
        mProfileAlias.reset();
        ShippedScreens::ScreensTest::TearDown();
    }
    // Activates the emblem screen, loading it on the first call and reusing the same object
    // afterwards. A test can therefore keep its pointer across a deactivation and call `Open`
    // again to see what a second activation does. Returns null if the screen is missing or has
    // another type, so callers assert the result before using it.
    EmblemSelect* Open()
    {
        UI::NewUIScreen* screen = Manager().FindScreen(EmblemSelect::NAME, false);
        if (screen == nullptr)
            screen = Load<UI::NewUIScreen>(EmblemSelect::NAME, "EmblemSelect");
        Manager().ActivateScreen(screen, UI::ST_Add);
        Manager().Flush();
        return dynamic_cast<EmblemSelect*>(screen);
    }
    // An item carries its badge's path as its help tip, which makes the tip the key by which the
    // tests recognise items. Each wide character is cut to one byte, which is lossless for the
    // plain ASCII paths used here.
    static std::string Tip(const UI::ListBoxItem* item)
    {
        const std::wstring& tip = item->GetHelpTip();
        return std::string(tip.begin(), tip.end());
    }
    // Returns the tips in list order, so a position in the result is also the item's index in the
    // list box.
    static std::vector<std::string> Tips(const EmblemSelect& screen)
    {
        std::vector<std::string> tips;
        for (const UI::ListBoxItem* item : screen.List()->Items())
            tips.push_back(Tip(item));
        return tips;
    }

    // Declared before the alias that points into it: members are destroyed in reverse order, so
    // the folder outlives the alias even if `TearDown` did not get as far as resetting it.
    QvTest::TempDir mProfiles;
    std::unique_ptr<ElementKit::FolderAlias> mProfileAlias;
    UI::PlayerSetup* mSetup = nullptr;
};

// Each row writes one file and asks `Usable` about it by full path and by bare name. Rejected rows
// mostly differ from a good file in a single respect, such as size, depth, image type or name
// length, so a failing row points to the rule that broke.
TEST_F(LegacyEmblems, AnEmblemIsUsableByItsNameExtensionAndHeaderAsTheTableSays)
{
    // 29 letters and the 4 characters of ".tga" make 33, one more than the longest usable name.
    // The 28-letter name below makes 32 and must still pass, so the two rows pin the limit from
    // both sides.
    const std::string thirtyThree = std::string(29, 'n') + ".tga";
    ASSERT_EQ(thirtyThree.size(), 33u);
    const std::string thirtyTwo = std::string(28, 'n') + ".tga";
    // The row "Huge.tga" claims 65535 x 65535 pixels at 4 bytes, about 17 billion bytes and more
    // than 32 bits can count, plus 255 id bytes, in a file of 18 bytes. It must be refused from
    // the header without relying on that product.
    const struct {
        const char* name;
        std::string file;
        Bytes bytes;
        bool usable;
    } cases[] = {
        {"64 x 64, 32 bits", "Plain.tga", Plain64(), true},
        {"64 x 64, 24 bits", "Rgb.tga", Targa(2, 64, 64, 24, 64 * 64 * 3), true},
        {"the extension in capitals", "Upper.TGA", Plain64(), true},
        {"a five-character name is examined", "X.tga", Plain64(), true},
        {"a 32-character name", thirtyTwo, Plain64(), true},
        {"a 33-character name whatever its content", thirtyThree, Plain64(), false},
        {"a bare extension", ".tga", Plain64(), false},
        {"run-length encoded", "Packed.tga", Targa(10, 64, 64, 32, 200), false},
        {"128 x 128", "Broad.tga", Targa(2, 128, 128, 32, 128 * 128 * 4), false},
        {"64 x 32", "Half.tga", Targa(2, 64, 32, 32, 64 * 32 * 4), false},
        {"16 bits", "Old.tga", Targa(2, 64, 64, 16, 64 * 64 * 2), false},
        {"colour-mapped", "Mapped.tga", Targa(1, 64, 64, 8, 64 * 64), false},
        {"a header cut short", "Short.tga", Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, false},
        {"an empty file", "Empty.tga", Bytes{}, false},
        {"a size from a hostile header", "Huge.tga", Targa(2, 0xFFFF, 0xFFFF, 32, 0, 255), false},
        {"a 64 x 64 DDS file", "Square.dds", Dds(64, 64), true},
        {"a 128 x 128 DDS file", "Large.dds", Dds(128, 128), false},
        {"a DDS file cut short", "Cut.dds", Bytes{'D', 'D', 'S', ' ', 124, 0, 0}, false},
        {"a 64 x 64 NTX file", "Square.ntx", ImageFixtures::Ntx(64, 64, 0, 1, {{0, Bytes(64 * 64 * 4, 0x40)}}), true},
        {"a 64 x 64 NTX file with its extension in capitals", "Caps.NTX",
         ImageFixtures::Ntx(64, 64, 0, 2, {{0, Bytes(64 * 64 * 4, 0x40)}, {1, Bytes(32 * 32 * 4, 0x41)}}), true},
        {"a 128 x 128 NTX file", "Large.ntx", ImageFixtures::Ntx(128, 128, 0, 1, {{0, Bytes(128 * 128 * 4, 0x40)}}),
         false},
        {"a 64 x 32 NTX file", "Half.ntx", ImageFixtures::Ntx(64, 32, 0, 1, {{0, Bytes(64 * 32 * 4, 0x40)}}), false},
        {"an NTX file without its HEAD form", "Headless.ntx",
         ImageFixtures::Ntx(64, 64, 0, 1, {{0, Bytes(64 * 64 * 4, 0x40)}}, false), false},
        {"an NTX file cut short", "Cut.ntx", Bytes{'F', 'O', 'R', 'M'}, false},
        {"an NTX form longer than its file", "Long.ntx", Bytes{'F', 'O', 'R', 'M', 0, 0, 1, 0, 'N', 'T', 'X', ' '}, false},
        {"an NTX chunk past the end", "Past.ntx",
         Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'H', 'E', 'A', 'D', 'M', 'L', 'V', 'L', 0, 0, 0, 40, 0, 0, 0, 0}, false},
        {"an NTX head form cut off", "Head.ntx", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 8, 'H', 'E', 'A', 'D', 0, 0, 0, 64}, false},
        {"stray bytes after an NTX form", "Stray.ntx", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'N', 'T', 'X', ' ', 1, 2}, false},
        {"another kind of picture", "Plain.bmp", Plain64(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files written under `mExtra` are reached through the "data:" prefix, which is why the
        // path written and the path asked about differ only in their beginning.
        const std::string path = mExtra / ("emblems/" + c.file);
        Write(path, c.bytes);
        EXPECT_EQ(EmblemSelect::Usable("data:emblems/" + c.file, c.file), c.usable);
    }
    EXPECT_FALSE(EmblemSelect::Usable("data:emblems/Missing.tga", "Missing.tga")) << "a file that is not there";
    // `Listed` judges the name alone; no file is written for these names. A ".texture" ending
    // keeps a file out of the list only when something stands before it: "Badge.texture" has 13
    // characters and is left out, the bare 8-character ending is not.
    EXPECT_FALSE(EmblemSelect::Listed("Badge.texture"));
    EXPECT_TRUE(EmblemSelect::Listed(".texture")) << "8 characters: listed (and unusable)";
    EXPECT_TRUE(EmblemSelect::Listed("Badge.tga"));
}

TEST_F(LegacyEmblems, TheListHoldsTheGameBadgesThenThePlayersTintedWithTheCurrentOneSelected)
{
    // Both files must be there before `Open`, since the list is filled on the first activation.
    // The ".texture" twin must not appear, so the player's folder adds one item and not two.
    Write(mProfiles / "badges/Mine.tga", Plain64());
    Write(mProfiles / "badges/Mine.texture", Plain64());
    EmblemSelect* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->Filled());
    const std::vector<std::string> tips = Tips(*screen);
    // The game's five (the default one a badge that does not load gives way to among them), then
    // the player's one .tga.
    ASSERT_EQ(tips.size(), 6u) << ::testing::PrintToString(tips);
    // Keyed by tip for lookup. Two items with the same tip would collapse into one entry, which
    // the count of six checked above together with the five names and the last tip below rules
    // out.
    std::map<std::string, const UI::ListBoxItem*> byName;
    for (const UI::ListBoxItem* item : screen->List()->Items())
        byName[Tip(item)] = item;
    for (const char* game : {"DATA:badges/Aldessan.tga", "DATA:badges/Broad.tga", "DATA:badges/Chevron.tga", "DATA:badges/Corona.tga",
                             "DATA:badges/Packed.tga"})
        EXPECT_EQ(byName.count(game), 1u) << game;
    EXPECT_EQ(tips.back(), "PROFILES:badges/Mine.tga") << "the player's badges after all the game's";
    for (const auto& [name, item] : byName) {
        SCOPED_TRACE(name);
        // The two game badges that break a rule are still listed, but as disabled items with the
        // "imageError" element shown in place of the "emblem" one. The other four show the emblem
        // and hide the error.
        const bool usable = name.find("Broad") == std::string::npos && name.find("Packed") == std::string::npos;
        EXPECT_EQ(item->GetEnabled(), usable);
        // The lookup is not const while the list hands out const items, hence the cast; the test
        // only reads from the elements it finds.
        UI::InterfaceElement* emblem = const_cast<UI::ListBoxItem*>(item)->FindNamedElement("emblem");
        UI::InterfaceElement* error = const_cast<UI::ListBoxItem*>(item)->FindNamedElement("imageError");
        ASSERT_NE(emblem, nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(emblem->GetVisible(), usable);
        EXPECT_EQ(error->GetVisible(), !usable);
        EXPECT_TRUE(item->GetVisible());
        EXPECT_TRUE(item->m_allowDoubleClicks);
        EXPECT_EQ(item->m_mouseDoubleClickedCallbacks.size(), 1u);
        // The colour given to the setup screen in `SetUp`, with full alpha added. The normal,
        // hovered and pressed colours must all match, otherwise an item would lose the tint under
        // the mouse.
        const Color_4b team{200, 40, 30, 255};
        EXPECT_EQ(item->m_backgroundColor, team);
        EXPECT_EQ(item->m_overColor, team);
        EXPECT_EQ(item->m_pressedColor, team);
    }
    // Checked for null before use because a list without a selection has no item to give.
    const UI::ListBoxItem* selected = screen->List()->GetListBoxItem(screen->List()->GetSelectedIndex());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(Tip(selected), "DATA:badges/Chevron.tga") << "the current emblem, whatever the case of its name";
}

// Separates what happens once from what happens on each activation: the files are read the first
// time, while the tint and the selection follow the setup screen every time.
TEST_F(LegacyEmblems, ReopeningReTintsAndReSelectsButListsNoNewFile)
{
    EmblemSelect* screen = Open();
    ASSERT_NE(screen, nullptr);
    const size_t count = screen->List()->Items().size();
    Manager().DeactivateScreen(screen);
    Manager().Flush();
    // Written after the first activation, so a list filled again would grow by one and fail the
    // count below.
    Write(mProfiles / "badges/Later.tga", Plain64());
    mSetup->SetTeamColor(20, 180, 90);
    mSetup->SetEmblemFileName("DATA:badges/Corona.tga");
    Open();
    EXPECT_EQ(screen->List()->Items().size(), count) << "filled on the first activation only";
    for (const UI::ListBoxItem* item : screen->List()->Items())
        EXPECT_EQ(item->m_backgroundColor, (Color_4b{20, 180, 90, 255}));
    EXPECT_EQ(Tip(screen->List()->GetListBoxItem(screen->List()->GetSelectedIndex())), "DATA:badges/Corona.tga");
    // An emblem that is in no item leaves the selection as it was.
    Manager().DeactivateScreen(screen);
    // The previous activation left Corona selected. The name set next matches no item, so Corona
    // must still be selected afterwards, not the first item and not nothing.
    Manager().Flush();
    mSetup->SetEmblemFileName("DATA:badges/Gone.tga");
    Open();
    EXPECT_EQ(Tip(screen->List()->GetListBoxItem(screen->List()->GetSelectedIndex())), "DATA:badges/Corona.tga");
}

// Follows the way back: the selection in the list goes through the accept button to the setup
// screen, the emblem screen closes and the setup screen is active again.
TEST_F(LegacyEmblems, AcceptGivesTheSelectedEmblemToThePlayerSetup)
{
    EmblemSelect* screen = Open();
    ASSERT_NE(screen, nullptr);
    const std::vector<std::string> tips = Tips(*screen);
    const auto corona = std::find(tips.begin(), tips.end(), "DATA:badges/Corona.tga");
    ASSERT_NE(corona, tips.end());
    // The distance from the start of `tips` can serve as the list index because `Tips` keeps the
    // list's order.
    screen->List()->SelectItem(static_cast<int>(corona - tips.begin()));
    auto* accept = dynamic_cast<UI::NewButton*>(screen->FindNamedElement("acceptbutton"));
    ASSERT_NE(accept, nullptr);
    ASSERT_EQ(accept->m_buttonClickedCallbacks.size(), 1u);
    // The callback is called directly, with the button as its argument, in place of a simulated
    // mouse click. The count of one asserted before it guards `front()` against an empty list.
    accept->m_buttonClickedCallbacks.front()(accept);
    Manager().Flush();
    EXPECT_EQ(mSetup->Emblem(), "DATA:badges/Corona.tga");
    EXPECT_FALSE(screen->IsActive());
    EXPECT_TRUE(mSetup->IsActive());
}

// The picture depends on the colour and the Chevron emblem chosen in `SetUp` and on the player's
// folder being empty, so a change to any of these needs a new reference.
TEST_F(LegacyEmblems, TheTintedListLooksAsItsReference)
{
    EmblemSelect* screen = Open();
    ASSERT_NE(screen, nullptr);
    ExpectPicture("emblems_tinted");
}

// ---- the update screens ----

class LegacyPatchScreens : public ShippedScreens::ScreensTest {
protected:
    // Loads the main menu before the update screen, because the way back leads to "NewMainMenu"
    // and needs it in the manager. If the update screen does not load, nothing is activated and
    // null is returned for the test to assert on.
    UI::PatchScreen* OpenPatch()
    {
        Load<UI::NewUIScreen>("NewMainMenu", "UIScreen");
        auto* patch = Load<UI::PatchScreen>(UI::PatchScreen::NAME, "PatchScreen");
        if (patch != nullptr) {
            Manager().ActivateScreen(patch, UI::ST_Add);
            Manager().Flush();
        }
        return patch;
    }
    // Presses a button by calling its single callback and then flushes, so screen changes are done
    // when it returns. A failed assertion leaves this function but not the calling test, which
    // carries on with its next line.
    static void Click(UI::NewUIScreen& screen, const char* name)
    {
        auto* button = dynamic_cast<UI::NewButton*>(screen.FindNamedElement(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_EQ(button->m_buttonClickedCallbacks.size(), 1u) << name;
        button->m_buttonClickedCallbacks.front()(button);
        Manager().Flush();
    }
    // Every file under a folder with its bytes.
    static std::map<std::string, std::string> Files(const std::string& folder)
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[entry.path().string()] = QvTest::ReadFile(entry.path().string());
        return files;
    }
};

// Messages are numbered from 1 to 15, so 0 and 16 are the nearest numbers outside the range on
// either side and must give an empty text rather than read past the table.
TEST_F(LegacyPatchScreens, TheScreenReadsItsFifteenMessagesAndStartsInStateZero)
{
    UI::PatchScreen* patch = OpenPatch();
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->Message(1), L"Checking for an update...");
    EXPECT_EQ(patch->Message(3), L"No update is available.");
    EXPECT_EQ(patch->Message(15), L"The update's address is not valid.");
    EXPECT_EQ(patch->Message(0), L"");
    EXPECT_EQ(patch->Message(16), L"");
    EXPECT_EQ(patch->State(), 0);
    EXPECT_EQ(patch->NextScreenName(), "NewMainMenu");
    EXPECT_EQ(patch->MirrorCount(), 0u);
    for (const char* name : {"txtBtnCANCEL", "txtBtnBACK", "txtBtnAPPLY", "txtBtnDOWNLOAD", "txtBtnEXTRAINFO"}) {
        auto* button = dynamic_cast<UI::NewButton*>(patch->FindNamedElement(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->m_buttonClickedCallbacks.size(), 1u) << name << " is wired";
    }
    // Download, cancel and more information do nothing.
    Click(*patch, "txtBtnDOWNLOAD");
    Click(*patch, "txtBtnCANCEL");
    Click(*patch, "txtBtnEXTRAINFO");
    EXPECT_TRUE(patch->IsActive());
    EXPECT_EQ(patch->State(), 0);
}

// The description uses the message names as Lua globals. A name not yet set would be nil there,
// and adding two nils is a Lua error, so the sum works only if the numbers are in place before the
// file is run.
TEST_F(LegacyPatchScreens, TheMessageNumbersAreSetBeforeTheDescriptionIsRead)
{
    // Must be written before the screen is loaded, so that this description is the one read. The
    // sum has LM_CheckingForPatch as 1 and LM_NoMirrors as 14, giving 15, the same number as
    // LM_BadPatchURL.
    QvTest::WriteFile(mExtra / "UI/NewUI/PatchScreen.lua",
                      "PatchScreen = { size = { 0, 0, 800, 600 }, extraInfoFormatID = LM_BadPatchURL,"
                      " extraInfoUnknownFormatID = LM_CheckingForPatch + LM_NoMirrors,"
                      " LocalizedMessages = { 'one', 'two' } }");
    auto* patch = Load<UI::PatchScreen>(UI::PatchScreen::NAME, "PatchScreen");
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->ExtraInfoFormatID(), 15);
    EXPECT_EQ(patch->ExtraInfoUnknownFormatID(), 15);
    EXPECT_EQ(patch->Message(2), L"two");
    EXPECT_EQ(patch->Message(3), L"") << "fewer messages leave the rest empty";
    // Counts the table entries whose value is their position plus one. A total of 15 means the
    // numbers run from 1 to 15 in order, without gaps or repeats.
    int values = 0;
    for (int i = 0; i < 15; ++i)
        values += UI::kPatchMessageNumbers[i].value == i + 1;
    EXPECT_EQ(values, 15);
}

TEST_F(LegacyPatchScreens, BackLeadsToTheMainMenu)
{
    UI::PatchScreen* patch = OpenPatch();
    ASSERT_NE(patch, nullptr);
    Click(*patch, "txtBtnBACK");
    EXPECT_TRUE(Active("NewMainMenu"));
    EXPECT_FALSE(patch->IsActive());
}

TEST_F(LegacyPatchScreens, ApplyAsksAndYesChangesNothing)
{
    UI::PatchScreen* patch = OpenPatch();
    ASSERT_NE(patch, nullptr);
    // Both snapshots are taken with the screen already open and before Apply is pressed, so
    // whatever loading the screens may write is not blamed on the answer.
    const auto before = Files(LEGACY_DATA_FOLDER);
    const auto ownBefore = Files(mExtra.Path());
    Click(*patch, "txtBtnAPPLY");
    ASSERT_TRUE(Active("YesNoDialog"));
    EXPECT_EQ(LabelText("YesNoDialog", "m_lblMessage"), InterfaceString("ApplyUpdate"));
    // Answers the question through the dialog itself, the same path for Yes here and for No with
    // `Cancel` below; the flush then lets the dialog close before the state is read.
    dynamic_cast<UI::UIDialog*>(Manager().FindScreen("YesNoDialog", false))->Accept();
    Manager().Flush();
    EXPECT_TRUE(patch->IsActive());
    EXPECT_EQ(patch->State(), 0);
    // The maps are compared inside `EXPECT_TRUE`, so a failure prints this short text and not the
    // contents of every game file.
    EXPECT_TRUE(Files(LEGACY_DATA_FOLDER) == before) << "no file of the game changed";
    EXPECT_TRUE(Files(mExtra.Path()) == ownBefore);
    // No does nothing either.
    Click(*patch, "txtBtnAPPLY");
    dynamic_cast<UI::UIDialog*>(Manager().FindScreen("YesNoDialog", false))->Cancel();
    Manager().Flush();
    EXPECT_TRUE(patch->IsActive());
}

TEST_F(LegacyPatchScreens, TheCheckAnswerLeavesOnlyTheWayBack)
{
    UI::PatchScreen* patch = OpenPatch();
    ASSERT_NE(patch, nullptr);
    // The answer is handed in by a direct call, so the test needs no server. Even though a
    // version, a size and an address come with it, the screen must end in the unavailable state
    // with message 3 as its text.
    patch->OnPatchCheckComplete(true, false, "1.1", 100, "http://example.invalid/");
    EXPECT_EQ(patch->State(), UI::kPatchUnavailable);
    EXPECT_EQ(LabelText(UI::PatchScreen::NAME, "lblProgress"), L"No update is available.");
    for (const char* hidden : {"txtBtnCANCEL", "txtBtnAPPLY", "txtBtnDOWNLOAD", "txtBtnEXTRAINFO"})
        EXPECT_FALSE(patch->FindNamedElement(hidden)->GetVisible()) << hidden;
    EXPECT_TRUE(patch->FindNamedElement("txtBtnBACK")->GetVisible());
}

TEST_F(LegacyPatchScreens, TheInformationDialogIsTheOneWhileItLives)
{
    // The pointer is static and outlives any one test, so starting from null also shows that no
    // earlier dialog left it set.
    EXPECT_EQ(UI::PatchInfoDialog::ms_screen, nullptr);
    auto* dialog = Load<UI::PatchInfoDialog>(UI::PatchInfoDialog::NAME, "PatchInfoDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(UI::PatchInfoDialog::ms_screen, dialog);
    EXPECT_NE(dialog->Title(), nullptr);
    EXPECT_NE(dialog->Description(), nullptr);
    EXPECT_NE(dialog->DialogRoot(), nullptr);
    // Unloading and flushing ends the dialog's life, which must clear the static pointer. `dialog`
    // itself may not be followed after this; the check below reads the static pointer alone.
    Manager().UnloadScreen(dialog);
    Manager().Flush();
    EXPECT_EQ(UI::PatchInfoDialog::ms_screen, nullptr);
}

}  // namespace

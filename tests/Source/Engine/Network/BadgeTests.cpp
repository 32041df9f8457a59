// Badges: paths into and out of the six folders, the built-in images and the downloaded ones as
// file sources.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Source/Engine/Badge.h"
#include "Source/FileIO/ByteStream.h"

namespace {

// Each row gives one path with the folder number and bare name it must yield. An unknown folder, a
// subfolder or an empty path falls back to location 2 and default.tga. The two long rows sit
// either side of the name limit: 28 digits plus ".tga" make 32 characters and are kept, 29 digits
// make 33 and fall back.
TEST(BadgePath, TableOfPaths)
{
    struct Case {
        const char* path;
        int location;
        const char* name;
    } cases[] = {
        {"download:badges\\abcdefgh", 3, "abcdefgh"},
        {"DOWNLOAD:Badges\\logo.tga", 3, "logo.tga"},
        {"data:badges\\x.tga", 0, "x.tga"},
        {"profiles:badges\\mine.tga", 1, "mine.tga"},
        {"bin:badges\\b.tga", 4, "b.tga"},
        {"badges:c.tga", 5, "c.tga"},
        {"data:other\\x.tga", 2, "default.tga"},
        {"data:badges\\sub\\x.tga", 2, "default.tga"},
        {"data:badges\\1234567890123456789012345678.tga", 0, "1234567890123456789012345678.tga"},
        {"data:badges\\12345678901234567890123456789.tga", 2, "default.tga"},
        {"", 2, "default.tga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Badge badge;
        // Starting from 4 rather than the fallback's 2 means a rejected path passes only if
        // SetFromPath itself writes the location.
        badge.m_location = 4;
        badge.SetFromPath(c.path);
        EXPECT_EQ(badge.m_location, c.location);
        EXPECT_EQ(badge.GetName(), c.name);
    }
    Badge badge;
    badge.SetFromPath("download:badges\\abcdefgh");
    EXPECT_EQ(badge.GetPath(), "download:badges\\abcdefgh");
    EXPECT_EQ(Badge().GetPath(), "builtin:badges\\default.tga");
}

TEST(BadgePath, AThirtyTwoCharacterNameFillsTheFieldWithoutTerminator)
{
    Badge badge;
    // These 32 digits take up every byte of the name, leaving no room for a closing zero, so
    // GetName and GetPath must stop at the field's size. The comparison below is given its length
    // for the same reason.
    badge.SetFromPath("data:badges\\12345678901234567890123456789012");
    EXPECT_EQ(badge.GetName().size(), 32u);
    EXPECT_EQ(std::memcmp(badge.m_name, "12345678901234567890123456789012", 32), 0);
    EXPECT_EQ(badge.GetPath(), "data:badges\\12345678901234567890123456789012");
    // The table above uses locations 0 to 5, so 6 is the first value past them.
    badge.m_location = 6;
    EXPECT_EQ(badge.GetPath(), "") << "a location outside the folders has no path";
}

// Reads a whole stream; its length is the image's.
std::vector<uint8_t> ReadAll(ByteStream* stream)
{
    std::vector<uint8_t> bytes(stream->GetLen());
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    return bytes;
}

TEST(BuiltinBadges, TenTgaImagesOfTheFixedFormat)
{
    BuiltinSource source;
    for (const char* name : BuiltinSource::kNames) {
        SCOPED_TRACE(name);
        std::unique_ptr<ByteStream> stream(source.FileOpen(name, SM_Read));
        ASSERT_NE(stream, nullptr);
        const std::vector<uint8_t> image = ReadAll(stream.get());
        // 18 bytes of header, 64 * 64 pixels of 4 bytes (16384) and a 26-byte footer make 16428.
        ASSERT_EQ(image.size(), 16428u);
        EXPECT_EQ(image[2], 2) << "uncompressed true colour";
        // Width and height are stored low byte first.
        EXPECT_EQ(image[12] | image[13] << 8, 64);
        EXPECT_EQ(image[14] | image[15] << 8, 64);
        EXPECT_EQ(image[16], 32);
        // Only the low four bits hold the alpha depth; the mask drops the orientation bits above
        // them.
        EXPECT_EQ(image[17] & 0x0F, 8) << "eight alpha bits";
        // The 18 bytes include the closing zero, which belongs to the TGA footer.
        EXPECT_EQ(std::memcmp(image.data() + image.size() - 18, "TRUEVISION-XFILE.\0", 18), 0);
    }
    EXPECT_NE(std::memcmp(BuiltinSource::Image(0), BuiltinSource::Image(1), BuiltinSource::kImageSize), 0);
}

TEST(BuiltinBadges, OpensForReadingInAnyCaseListsOnlyExactNames)
{
    BuiltinSource source;
    std::unique_ptr<ByteStream> upper(source.FileOpen("BADGES\\DEFAULT.TGA", SM_Read));
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->GetLen(), 16428u);
    EXPECT_EQ(source.FileOpen("badges\\default.tga", SM_Write), nullptr);
    EXPECT_EQ(source.FileOpen("badges\\9.tga", SM_Read), nullptr);
    EXPECT_FALSE(source.FileDel("badges\\0.tga"));
    EXPECT_EQ(source.FileType("anything", SM_Read), 1);
    FilePath::NameList names;
    source.FileList("badges\\*.tga", names);
    // The pattern is compared as a plain name, so a wildcard matches nothing.
    EXPECT_TRUE(names.empty());
    source.FileList("badges\\3.TGA", names);
    ASSERT_EQ(names.size(), 1u);
    // The listed name has the table's own spelling, not the capitals that were asked for.
    EXPECT_STREQ(names[0].c_str(), "badges\\3.tga");
}

TEST(DownloadedBadges, KeptOnceServedUnderTheAlias)
{
    ASSERT_TRUE(BadgeDownload::Startup());
    BadgeDownload* download = BadgeDownload::Instance();
    ASSERT_NE(download, nullptr);
    const uint8_t first[3] = {1, 2, 3};
    const uint8_t second[2] = {9, 9};
    download->AddBadge("download:badges\\peer.tga", first, 3);
    // Without the alias and in capitals this is still the same badge, so no second entry appears.
    download->AddBadge("BADGES\\PEER.TGA", second, 2);
    ASSERT_EQ(download->entries().size(), 1u);
    EXPECT_EQ(download->entries()[0].name, "badges\\peer.tga");

    // Opening through FilePath shows that Startup made the source reachable under its alias.
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream("download:badges\\Peer.tga", SM_Read));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadAll(stream.get()), (std::vector<uint8_t>{1, 2, 3})) << "the first copy stays";
    EXPECT_EQ(FilePath::OpenStream("download:badges\\peer.tga", SM_Write), nullptr);
    // The stream opened above is still held here and is destroyed only at the end of the test,
    // after the source has gone.
    ASSERT_TRUE(BadgeDownload::Shutdown());
    EXPECT_EQ(BadgeDownload::Instance(), nullptr);
    EXPECT_EQ(FilePath::OpenStream("download:badges\\peer.tga", SM_Read), nullptr);
}

}  // namespace

// Reading cursor files: the image and its hotspot from .cur files, the first frame of .ani files,
// and corrupt files.
#include <gtest/gtest.h>

#include <SDL.h>

#include "VRK3/Private/VRK.Cursor.h"
#include "tests/VRK3/Private/CursorFixtures.h"

namespace {

using CursorFixtures::Image;
using CursorFixtures::MakeAni;
using CursorFixtures::MakeCur;

// Owns the decoded surfaces, so a test that leaves early on a failed ASSERT still frees them. Pass
// it by reference: a copy would free the same surfaces twice.
struct Decoded {
    bool ok = false;
    std::string error;
    std::vector<SDL_Surface*> images;
    Sint64 end = 0;
    ~Decoded()
    {
        for (SDL_Surface* s : images)
            SDL_FreeSurface(s);
    }
};

// Returns void because ASSERT_NE needs that. A failed ASSERT ends only this helper, but out.ok is
// then still false and stops the caller's own check.
void Decode(const std::string& bytes, Decoded& out)
{
    // The stream reads from bytes without copying it, so bytes must live until SDL_RWclose.
    SDL_RWops* src = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_NE(src, nullptr);
    out.ok = VRK::Cursor::DecodeCursorFile(src, out.images, &out.error);
    SDL_RWclose(src);
}

uint32_t PixelAt(SDL_Surface* surface, int x, int y)
{
    // Converting first lets callers compare against 0xAARRGGBB values whatever format the decoder
    // chose.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // pitch counts bytes, hence the division by 4: with a pitch of 128, pixel (10, 10) is element
    // 10 * 128 / 4 + 10 = 330.
    const uint32_t pixel = static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
    SDL_FreeSurface(argb);
    return pixel;
}

TEST(CursorFiles, CurDeliversTheImageAndItsHotspot)
{
    Decoded d;
    Decode(MakeCur({{32, 0, 3, 5, 0xFF204080}}), d);
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(d.images.size(), 1u);
    EXPECT_EQ(d.images[0]->w, 32);
    EXPECT_EQ(d.images[0]->h, 32);
    // The surface carries its hotspot in the x and y of clip_rect.
    EXPECT_EQ(d.images[0]->clip_rect.x, 3);
    EXPECT_EQ(d.images[0]->clip_rect.y, 5);
    EXPECT_EQ(PixelAt(d.images[0], 10, 10), 0xFF204080u);
}

TEST(CursorFiles, HotspotBelongsToTheEntryDecoded)
{
    // The decoder takes the entry with the most colours (0 counting as 256).
    Decoded d;
    // The winning entry stands second, so pairing its image with the first entry's hotspot would
    // give 1, 2 here.
    Decode(MakeCur({{16, 16, 1, 2, 0xFF0000FF}, {32, 0, 7, 9, 0xFF00FF00}}), d);
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(d.images.size(), 1u);
    EXPECT_EQ(d.images[0]->w, 32);
    EXPECT_EQ(d.images[0]->clip_rect.x, 7);
    EXPECT_EQ(d.images[0]->clip_rect.y, 9);
}

TEST(CursorFiles, AniGivesItsFirstIconAcrossOddSizedChunks)
{
    const std::string first = MakeCur({{32, 0, 4, 6, 0xFFFF0000}});
    const std::string second = MakeCur({{32, 0, 20, 21, 0xFF00FF00}});
    const std::string third = MakeCur({{32, 0, 1, 1, 0xFF0000FF}});
    Decoded d;
    // The three-byte INAM chunk comes before the icon list, so a reader that ignores pad bytes
    // loses its place before the first icon. The differing hotspots show which frame was taken.
    Decode(MakeAni({first, second, third}), d);
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(d.images.size(), 1u);
    EXPECT_EQ(d.images[0]->clip_rect.x, 4);
    EXPECT_EQ(d.images[0]->clip_rect.y, 6);
    EXPECT_EQ(PixelAt(d.images[0], 0, 0), 0xFFFF0000u);
}

TEST(CursorFiles, CorruptFilesFailWithAReason)
{
    const std::string good = MakeCur({{32, 0, 3, 5, 0xFF204080}});
    std::string hugeChunk = "RIFF";
    CursorFixtures::Put32(hugeChunk, 0xFFFFFFF0u);
    hugeChunk += "ACONjunk";
    CursorFixtures::Put32(hugeChunk, 0x7FFFFFFFu);
    // The cuts follow the layout: 6 header bytes and a 16-byte entry end at 22, and the 40-byte
    // bitmap header ends at 62, so 60 bytes stop just inside it.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"zeros", std::string(8, '\0')},
        {"text", "not a cursor at all"},
        {"truncated cursor", good.substr(0, 60)},
        {"directory only", good.substr(0, 22)},
        {"animated cursor without icons", MakeAni({})},
        {"animated cursor with a broken icon", MakeAni({good.substr(0, 30)})},
        {"chunk sizes past the end", hugeChunk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d;
        Decode(c.bytes, d);
        EXPECT_FALSE(d.ok);
        // A failure must hand over no surfaces at all, not a partial list.
        EXPECT_TRUE(d.images.empty());
        EXPECT_FALSE(d.error.empty());
    }
}

TEST(CursorFiles, UnknownIdsAndMissingFilesGiveNoCursor)
{
    EXPECT_EQ(VRK::Cursor::Create(0), nullptr);
    EXPECT_EQ(VRK::Cursor::Create(32647), nullptr);
}

}  // namespace

// What the font suites share: font files written by the font tool's writer into the fixture's data
// folder (hand-made faces of known metrics, or faces the tool rasterises from Debian's DejaVu), a
// screen size fixed for the glyph metrics, and the font system emptied after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Render/Objects/BitmapFont.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Typeface.h"
#include "tests/Source/Render/Objects/TextureKit.h"
#include "tools/tgftool/TGFWriter.h"

namespace FontKit {

constexpr float kScreenW = 640.0f;
constexpr float kScreenH = 480.0f;

// One alpha page of 64 x 32 pixels and a glyph of `advance` pixels for each character of
// `chars`, each glyph 8 x `height` pixels at (8 i, 0) with the x offset and y offset given.
inline TGFWrite::Face HandFace(const std::string& name, const std::wstring& chars, uint32_t height = 12,
                               float advance = 10.0f, float xOffset = 0.0f, float yOffset = 0.0f)
{
    TGFWrite::Face face;
    face.name = name;
    TGFWrite::Page page;
    page.width = 64;
    page.height = 32;
    page.pixels.assign(64 * 32, 255);
    face.pages.push_back(page);
    for (size_t i = 0; i < chars.size(); ++i) {
        TGFWrite::Glyph g;
        g.code = static_cast<uint16_t>(chars[i]);
        g.x = static_cast<uint32_t>(8 * (i % 8));
        g.y = 0;
        g.width = 8;
        g.height = height;
        g.xOffset = xOffset;
        g.advance = advance;
        g.yOffset = yOffset;
        face.glyphs.push_back(g);
    }
    return face;
}

inline std::wstring Letters() { return L"abcdefghijklmnopqrstuvwxyz ?<>/=0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\x01"; }

class Fixture : public TextureKit::Fixture {
protected:
    void SetUp() override
    {
        TextureKit::Fixture::SetUp();
        Typeface::ms_screenWidth = kScreenW;
        Typeface::ms_screenHeight = kScreenH;
        BitmapFont::settings = BitmapFont::Settings{};
    }
    void TearDown() override
    {
        FontSystem::Shutdown();
        FontSystem::s_lastColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        BitmapFont::settings = BitmapFont::Settings{};
        TextureKit::Fixture::TearDown();
    }
    // Writes the font below the data folder; its path for the reader.
    std::string WriteFont(const std::string& name, const TGFWrite::Font& font)
    {
        WriteBytes(name, TGFWrite::Write(font));
        return "data:" + name;
    }
    std::string WriteFont(const std::string& name, const std::vector<TGFWrite::Face>& faces, bool bold = false)
    {
        TGFWrite::Font font;
        font.faces = faces;
        font.bold = bold;
        return WriteFont(name, font);
    }
};

}  // namespace FontKit

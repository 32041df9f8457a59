// What the legacy font suites share: a glyph source that stands in for the system's fonts (so a
// font whose file does not exist gets typefaces whose glyphs tell their character and font), fonts
// of the font system built from it, and the project's own font (legacy/data/UI/Font/default.tgf)
// loaded for a drawing window.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/Objects/FontGlyphRenderer.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Typeface.h"

namespace LegacyFontKit {

// Glyphs of width 4 + (code % 8) and as high as the font's size, each texel the code's low byte;
// codes from 0x400 to 0xffff are 120 texels wide (more than the source draws), 'W' fails to draw.
class TestGlyphSource : public FontGlyphRenderer {
public:
    int NewFont(const char*, unsigned long size, bool, bool, unsigned int, unsigned long& ascent,
                unsigned long& descent) override
    {
        ascent = size;
        descent = 0;
        sizes.push_back(size);
        return made++;
    }
    void DeleteFont(int font) override { deleted.push_back(font); }
    bool QueryGlyphSize(int font, wchar_t code, unsigned long& width, unsigned long& height) override
    {
        if (font < 0 || font >= static_cast<int>(sizes.size()))
            return false;
        width = code >= 0x400 && code < 0x10000 ? 120 : 4 + static_cast<unsigned long>(code % 8);
        height = sizes[static_cast<size_t>(font)];
        return true;
    }
    bool BuildGlyphImage(int font, wchar_t code, unsigned char* out) override
    {
        unsigned long w = 0, h = 0;
        if (code == L'W' || !QueryGlyphSize(font, code, w, h) || w > kMaxGlyphWidth)
            return false;
        std::memset(out, int(code & 0xff), w * h);
        ++images;
        drawn.push_back(code);
        return true;
    }
    int made = 0, images = 0;
    std::vector<unsigned long> sizes;
    std::vector<int> deleted;
    std::vector<wchar_t> drawn;
};

// The font system with the named fonts loaded from files that do not exist: their typefaces come
// from the test glyph source, as the file names describe them ("data:Face10": face Face, 10 high).
// The first name is current. Needs the core's table to make glyph pages; gone with the object.
class BuiltFonts {
public:
    explicit BuiltFonts(FontSystem::FontNameMap names, const std::vector<std::string>& order) : mNames(std::move(names))
    {
        FontGlyphRenderer::install(&source);
        FontSystem* fonts = FontSystem::instance();
        fonts->setFontNameMap(&mNames);
        for (const std::string& name : order)
            fonts->loadBitmapFont(name);
    }
    ~BuiltFonts()
    {
        FontSystem::Shutdown();
        FontSystem::s_lastColour = vector4(1, 1, 1, 1);
        FontGlyphRenderer::install(nullptr);
    }
    BuiltFonts(const BuiltFonts&) = delete;
    BuiltFonts& operator=(const BuiltFonts&) = delete;

    TestGlyphSource source;

private:
    FontSystem::FontNameMap mNames;
};

// The project's font as "default", for a drawing window of the given size (its typefaces of class
// 640): the alias "data" names the legacy data folder, and the typefaces' screen size is the
// window's, while the object lives.
class ProjectFont {
public:
    ProjectFont(int width, int height)
        : mSavedScreenWidth(Typeface::ms_screenWidth), mSavedScreenHeight(Typeface::ms_screenHeight)
    {
        std::string windows = LEGACY_DATA_FOLDER;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        mAliased = FilePath::AddAlias("data", "legacy font data", 100, FilePathHD::Create(windows.c_str(), SM_Read));
        Typeface::ms_screenWidth = static_cast<float>(width);
        Typeface::ms_screenHeight = static_cast<float>(height);
        FontSystem* fonts = FontSystem::instance();
        fonts->setResolution(640, 480);
        fonts->setFontNameMap(&mNames);
        fonts->loadBitmapFont("default");
    }
    ~ProjectFont()
    {
        FontSystem::Shutdown();
        FontSystem::s_lastColour = vector4(1, 1, 1, 1);
        Typeface::ms_screenWidth = mSavedScreenWidth;
        Typeface::ms_screenHeight = mSavedScreenHeight;
        if (mAliased)
            FilePath::RemoveAlias("data", "legacy font data");
        // An emptied alias stays registered, and while any alias is, plain paths are no disk
        // paths: tests after this one in the process read and write files by plain path.
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
    }
    ProjectFont(const ProjectFont&) = delete;
    ProjectFont& operator=(const ProjectFont&) = delete;
    bool aliased() const { return mAliased; }

private:
    float mSavedScreenWidth, mSavedScreenHeight;
    FontSystem::FontNameMap mNames{{"default", FontSystem::s_defaultFilename}};
    bool mAliased = false;
};

}  // namespace LegacyFontKit

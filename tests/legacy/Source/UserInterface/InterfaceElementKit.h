// What the legacy element and control suites share: description tables run from Lua text, the
// reports made meanwhile, a render proxy that records every call (slots in the proxy's order)
// with its quads read back in interface units, a fixed 800 x 600 frame buffer, textures over the
// recording renderer table, and the style sheet, screens and sounds taken down after each test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/UserInterface/UISoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/GL/RglKit.h"

namespace ElementKit {

inline std::vector<std::string>& Reports()
{
    static std::vector<std::string> lines;
    return lines;
}

inline void KeepReport(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Reports().push_back(line);
}

inline int CountReports(const std::string& part)
{
    int n = 0;
    for (const std::string& line : Reports())
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

inline std::vector<std::string>& SoundsPlayed()
{
    static std::vector<std::string> names;
    return names;
}

// A table of a description, from Lua text that sets the global `name`; the table is open (pushed)
// while the object lives. Lua 4 keeps a constructor's named and numbered entries apart with ";".
class Table {
public:
    Table(const std::string& script, const char* name = "t") : mConfig("element test")
    {
        mLoaded = mConfig.RunString(script.c_str(), false);
        mConfig.PushTable(name);
    }
    ~Table() { mConfig.PopTable(); }
    LuaConfig& operator*() { return mConfig; }
    bool Loaded() const { return mLoaded; }

private:
    LuaConfig mConfig;
    bool mLoaded = false;
};

// An alias naming a folder of the disk (given with slashes) while the object lives.
class FolderAlias {
public:
    FolderAlias(const char* alias, const char* source, std::string folder) : mAlias(alias), mSource(source)
    {
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        mMade = FilePath::AddAlias(alias, source, 100, FilePathHD::Create(folder.c_str(), SM_Read));
    }
    ~FolderAlias()
    {
        if (mMade)
            FilePath::RemoveAlias(mAlias.c_str(), mSource.c_str());
    }
    FolderAlias(const FolderAlias&) = delete;
    FolderAlias& operator=(const FolderAlias&) = delete;
    bool Made() const { return mMade; }

private:
    std::string mAlias, mSource;
    bool mMade = false;
};

// A primitive as the proxy received it; quads also in interface units (left, top, right, bottom).
struct Sent {
    enum Kind { Begin, End, Quad, Textured, Shaded, Text, CharText, Line, Custom, Clip, Unclip } kind = Quad;
    std::array<FatVertex, 4> v{};
    Texture* texture = nullptr;
    float left = 0, top = 0, right = 0, bottom = 0;
    // The first vertex's colour as bytes.
    Color_4b colour;
    std::array<float, 4> uv{};  // u and v of corners 0 and 2
};

inline float UnitsX(const FatVertex& v) { return v.values[kFatPosition] * 800.0f - UICoord::s_xOffset; }
inline float UnitsY(const FatVertex& v) { return 600.0f - v.values[kFatPosition + 1] * 600.0f + UICoord::s_yOffset; }

class RecordingProxy : public UIRenderProxy {
public:
    void RenderBegin() override { Keep(Sent::Begin, nullptr); }
    void RenderEnd() override { Keep(Sent::End, nullptr); }
    void RenderQuad(FatVertex* v) override { Keep(Sent::Quad, v); }
    void RenderQuad(FatVertex* v, Texture* t) override { Keep(Sent::Textured, v).texture = t; }
    void RenderQuad(FatVertex* v, Texture* t, ShaderType) override { Keep(Sent::Shaded, v).texture = t; }
    // A text as it is drawn: its colour at that moment.
    void RenderText(const UI::NewText& text, unsigned long) override { Keep(Sent::Text, nullptr).colour = text.color; }
    void RenderText(float, float, const char*, UIText&) override { Keep(Sent::CharText, nullptr); }
    void RenderLine(FatVertex*) override { Keep(Sent::Line, nullptr); }
    void RenderCustom(const UICustom*) override { Keep(Sent::Custom, nullptr); }
    void EnableClipping(const vector4&) override { Keep(Sent::Clip, nullptr); }
    void DisableClipping() override { Keep(Sent::Unclip, nullptr); }

    std::vector<Sent> Of(Sent::Kind kind) const
    {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.kind == kind)
                out.push_back(s);
        return out;
    }
    // Every quad, plain, textured or shaded, in the order sent.
    std::vector<Sent> Quads() const
    {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.kind == Sent::Quad || s.kind == Sent::Textured || s.kind == Sent::Shaded)
                out.push_back(s);
        return out;
    }
    std::vector<Sent> sent;

private:
    Sent& Keep(Sent::Kind kind, const FatVertex* v)
    {
        Sent s;
        s.kind = kind;
        if (v != nullptr) {
            for (int i = 0; i < 4; ++i)
                s.v[size_t(i)] = v[i];
            s.left = std::min(UnitsX(v[0]), UnitsX(v[2]));
            s.right = std::max(UnitsX(v[0]), UnitsX(v[2]));
            s.top = std::min(UnitsY(v[0]), UnitsY(v[2]));
            s.bottom = std::max(UnitsY(v[0]), UnitsY(v[2]));
            auto byte = [](float f) { return static_cast<uint8_t>(std::lround(f * 255.0f)); };
            s.colour = Color_4b{byte(v[0].values[kFatColour]), byte(v[0].values[kFatColour + 1]),
                                byte(v[0].values[kFatColour + 2]), byte(v[0].values[kFatColour + 3])};
            s.uv = {v[0].values[kFatUV], v[0].values[kFatUV + 1], v[2].values[kFatUV], v[2].values[kFatUV + 1]};
        }
        sent.push_back(s);
        return sent.back();
    }
};

// The whole interface space.
inline const Rect_i kScreen{0, 0, 800, 600};

inline Color_4b Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return Color_4b{r, g, b, a}; }

// The recording proxy installed on an 800 x 600 frame buffer, the recording renderer table as the
// core's, reports and sounds kept; what a test leaves in the style sheet, the screen manager and
// the sounds is taken down after it.
class ElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedWidth = g_windowWidth;
        mSavedHeight = g_windowHeight;
        g_windowWidth = 800;
        g_windowHeight = 600;
        RenderUIPrim::SetRenderProxy(&proxy);
        static rndTable table;
        table = RglKit::MakeTable();
        Core::setTable(&table);
        Reports().clear();
        SoundsPlayed().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(KeepReport);
        UI::UISoundManager::ms_playObserver = [](const char* name) { SoundsPlayed().push_back(name); };
        // Another suite of this program may leave aliases emptied of their sources, which would
        // keep the tests' plain paths from being disk paths.
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
    }
    void TearDown() override
    {
        // Texts measured on the way (a text input's style sets its text) make the font system,
        // whose typefaces would outlive the textures released next.
        FontSystem::Shutdown();
        TextureRegistry::release();
        UI::UISoundManager::ms_playObserver = nullptr;
        UI::StyleSheet::Destroy();
        UI::NewUIScreenManager::ms_topLevelElement = nullptr;
        UI::NewUIScreenManager::Destroy();
        dbOutputHandlerRmv(KeepReport);
        Core::setTable(nullptr);
        RenderUIPrim::SetRenderProxy(nullptr);
        g_windowWidth = mSavedWidth;
        g_windowHeight = mSavedHeight;
    }

    // A registered texture of that size over the recording table; the registry goes after the test.
    Texture* MakeTexture(int width, int height)
    {
        const std::string name = "test texture " + std::to_string(++mTextures);
        Texture* texture = TextureRegistry::instance()->createBlank(name.c_str(), texture2DTarget, false, "UI");
        std::vector<uint8_t> texels(size_t(width) * size_t(height) * 4, 0xff);
        texture->setTexture(rgba32, 0, width, height, 0, texels.data(), nearestFilter, 0, clampToEdgeWrap);
        return texture;
    }

    RecordingProxy proxy;

private:
    decltype(g_windowWidth) mSavedWidth = 0, mSavedHeight = 0;
    int mTextures = 0;
};

}  // namespace ElementKit

// What the interface primitive suites share: a render proxy that records every call with copies of
// its vertices, a frame-buffer size the test chooses (the game renderer's width and height), and
// pixel readings of renderer coordinates.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Source/Engine/renderer.h"
#include "Source/UserInterface/RenderUIPrim.h"

namespace UIPrimitiveKit {

struct Sent {
    enum Kind { Begin, End, Quad, Textured, Shaded, Text, CharText, Line, Custom, Clip, Unclip } kind = Quad;
    std::array<FatVertex, 4> v{};
    Texture* texture = nullptr;
    int shader = -1;
    vector4 clip;
    unsigned long label = 0;
};

class RecordingProxy : public UIRenderProxy {
public:
    void RenderBegin() override { sent.push_back({Sent::Begin}); }
    void RenderEnd() override { sent.push_back({Sent::End}); }
    void RenderQuad(FatVertex* v) override { Keep(Sent::Quad, v, 4); }
    void RenderQuad(FatVertex* v, Texture* t) override { Keep(Sent::Textured, v, 4).texture = t; }
    void RenderQuad(FatVertex* v, Texture* t, ShaderType s) override
    {
        Sent& kept = Keep(Sent::Shaded, v, 4);
        kept.texture = t;
        kept.shader = s;
    }
    void RenderText(const UI::NewText&, unsigned long label) override { Keep(Sent::Text, nullptr, 0).label = label; }
    void RenderText(float, float, const char*, UIText&) override { Keep(Sent::CharText, nullptr, 0); }
    void RenderLine(FatVertex* v) override { Keep(Sent::Line, v, 2); }
    void RenderCustom(const UICustom*) override { Keep(Sent::Custom, nullptr, 0); }
    void EnableClipping(const vector4& r) override { Keep(Sent::Clip, nullptr, 0).clip = r; }
    void DisableClipping() override { Keep(Sent::Unclip, nullptr, 0); }

    std::vector<Sent::Kind> Kinds() const
    {
        std::vector<Sent::Kind> kinds;
        for (const Sent& s : sent)
            kinds.push_back(s.kind);
        return kinds;
    }
    std::vector<Sent> sent;

private:
    Sent& Keep(Sent::Kind kind, const FatVertex* v, int count)
    {
        Sent s;
        s.kind = kind;
        for (int i = 0; i < count; ++i)
            s.v[size_t(i)] = v[i];
        sent.push_back(s);
        return sent.back();
    }
};

// The proxy installed and the frame buffer width x height while the fixture lives.
class PrimitiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedWidth = g_windowWidth;
        mSavedHeight = g_windowHeight;
        Frame(800, 600);
        RenderUIPrim::SetRenderProxy(&proxy);
    }
    void TearDown() override
    {
        RenderUIPrim::SetRenderProxy(nullptr);
        g_windowWidth = mSavedWidth;
        g_windowHeight = mSavedHeight;
    }
    void Frame(int width, int height)
    {
        g_windowWidth = width;
        g_windowHeight = height;
    }
    // Pixels of a vertex from the frame's left and bottom.
    static float PixelX(const FatVertex& v) { return v.values[kFatPosition] * float(g_windowWidth); }
    static float PixelY(const FatVertex& v) { return v.values[kFatPosition + 1] * float(g_windowHeight); }

    RecordingProxy proxy;

private:
    int32_t mSavedWidth = 0, mSavedHeight = 0;
};

inline Color_4b Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return Color_4b{r, g, b, a}; }

}  // namespace UIPrimitiveKit

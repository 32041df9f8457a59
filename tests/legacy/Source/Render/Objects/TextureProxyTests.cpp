// The texture proxy's legacy operations over the recording renderer table: each texture is bound
// before its wraps are set to clamp to edge, the texture already shown adds no reference and binds
// nothing, a name that does not load leaves what the proxy showed, and the extension is compared
// in one case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Render/Objects/TextureProxy.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"

namespace {

using namespace LegacyTextureKit;
using RglKit::Call;
using RglKit::Calls;

class LegacyTextureProxy : public LegacyTextureTest {};

// The binds and wraps of the calls since the last clearing, in order.
std::vector<Call> BindsAndWraps()
{
    std::vector<Call> out;
    for (const Call& call : Calls())
        if (call.slot == "bindTexture" || call.slot == "setTextureWrap")
            out.push_back(call);
    return out;
}

std::vector<Call> BoundThenClamped(std::initializer_list<unsigned int> names)
{
    std::vector<Call> out;
    for (unsigned int name : names) {
        out.push_back({"bindTexture", {double(name)}});
        out.push_back({"setTextureWrap", {1794, 1794, 1794}});
    }
    return out;
}

TEST_F(LegacyTextureProxy, ATextureIsBoundBeforeItsWrapsAndOnlyOnce)
{
    Texture* texture = Registry().createBlank("plain", texture2DTarget, true, "def");
    ASSERT_NE(texture, nullptr);
    TextureProxy proxy;
    Calls().clear();
    proxy.SetTexture(texture);
    EXPECT_EQ(BindsAndWraps(), BoundThenClamped({texture->name()}));
    EXPECT_EQ(Registry().countOf(texture), 2);

    Calls().clear();
    proxy.SetTexture(texture);
    EXPECT_TRUE(Calls().empty()) << "the texture shown already";
    EXPECT_EQ(Registry().countOf(texture), 2);
    proxy.clear();
    EXPECT_EQ(Registry().countOf(texture), 1);
}

TEST_F(LegacyTextureProxy, ANameThatDoesNotLoadLeavesWhatWasShown)
{
    Write("shown.tga", TgaOf(4, 4));
    TextureProxy proxy;
    ASSERT_TRUE(proxy.Load("shown.tga", "def"));
    Texture* shown = proxy.GetTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Registry().countOf(shown), 1) << "the proxy's reference alone";
    const size_t entries = Registry().size();
    EXPECT_FALSE(proxy.Load("missing.tga", "def"));
    EXPECT_FALSE(proxy.Load("missing.anim", "def"));
    EXPECT_EQ(proxy.GetTexture(), shown);
    EXPECT_EQ(Registry().size(), entries);
}

TEST_F(LegacyTextureProxy, AnimationsOfEitherCaseBindEachFrameBeforeItsWraps)
{
    Write("a.tga", TgaOf(4, 4, 1));
    Write("b.tga", TgaOf(4, 4, 2));
    const std::string anim = "fps = 10\nloopCount = 1\ntexture = { \"a.tga\", \"b.tga\" }\n";
    Write("flash.anim", std::vector<uint8_t>(anim.begin(), anim.end()));
    Write("FLASH2.ANIM", std::vector<uint8_t>(anim.begin(), anim.end()));
    for (const char* name : {"flash.anim", "FLASH2.ANIM"}) {
        TextureProxy proxy;
        Calls().clear();
        ASSERT_TRUE(proxy.Load(name, "def")) << name;
        TextureAnim* loaded = proxy.GetTextureAnim();
        ASSERT_NE(loaded, nullptr) << name;
        ASSERT_EQ(loaded->getNumTextures(), 2u) << name;
        const std::vector<Call> all = BindsAndWraps();
        const std::vector<Call> expected = BoundThenClamped({loaded->getTexture(0ul)->name(), loaded->getTexture(1ul)->name()});
        ASSERT_GE(all.size(), expected.size()) << name;
        EXPECT_EQ(std::vector<Call>(all.end() - long(expected.size()), all.end()), expected) << name;

        Calls().clear();
        proxy.SetTextureAnim(loaded);
        EXPECT_TRUE(Calls().empty()) << name << ": the animation shown already";
    }
}

}  // namespace

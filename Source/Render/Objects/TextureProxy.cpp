/*
 * Chooses the texture to show for a time or a game resolution, and converts colours between RGB
 * and HLS. loadAnimation reads a Lua description into a list of frames; calculateFrame turns a
 * time into an index in that list, and the forms of getTexture and getUV that take a time go
 * through it. A proxy holds a plain texture or an animation, not both, because its setters clear
 * it before storing the new one. The clock is the proxy's m_time: an animation keeps no playing
 * state, so copies of a proxy can share one and still show different frames.
 */
#include "Source/Render/Objects/TextureProxy.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Read at the moment LoadMultiResTexture chooses, so a later change leaves textures already chosen
// as they are.
int gGameRes = 1024;

// A frame texture of an animation, or the reported absence of one.
Texture* FrameTexture(const std::string& name, const char* path)
{
    // The first true takes a reference, which the loaders hand on to addFrame. Without it the
    // release() in the animation's destructor would give back a reference nobody took.
    Texture* texture = TextureRegistry::find(name, true, true, false, "def");
    if (texture == nullptr)
        dbFatalfAux("Missing texture (%s) referenced in animated texture (%s)", name.c_str(), path);
    return texture;
}

// A description's path: as given when it names an alias, else under "data", as texture names are.
std::string DataPath(const char* name)
{
    if (FilePath::ContainsAlias(name))
        return name;
    char path[kPathMax + 1];
    return FilePath::MakePath(path, "data", nullptr, name, nullptr) ? std::string(path) : std::string(name);
}

// Same corner order as getUV: v is 1 at the top edge and 0 at the bottom.
const vector2 g_FullUV[4] = {vector2(0.0f, 1.0f), vector2(1.0f, 1.0f), vector2(1.0f, 0.0f), vector2(0.0f, 0.0f)};

}  // namespace

// ---- TextureAnim --------------------------------------------------------------------------------

TextureAnim::~TextureAnim()
{
    // Gives back the reference FrameTexture took for each frame. A texture listed in two frames
    // was referenced twice and is released twice.
    for (Frame& frame : frames)
        if (frame.texture != nullptr)
            frame.texture->release();
}

void TextureAnim::addFrame(Texture* texture, int32_t row, int32_t column)
{
    frames.push_back(Frame{texture, row, column});
}

Texture* TextureAnim::getTexture(unsigned long index) const
{
    return index < frames.size() ? frames[index].texture : nullptr;
}

// With 4 frames, fps 10 and loopCount 2, t = 0.55 gives f = 5, below 2 * 4 = 8, so frame 5 % 4 = 1
// shows; t = 0.95 gives f = 9 and the last frame, 3, is held.
unsigned TextureAnim::calculateFrame(float t) const
{
    const uint64_t n = frames.size();
    if (n < 2)
        return 0;
    // Times before the start, and times no clock reaches, show what the arithmetic of an unsigned
    // frame number gives them: before the start wraps round to a large number (the last frame).
    const float scaled = t * fps;
    // Converting a float outside the integer's range is undefined, so the value is clamped first,
    // and an infinite or NaN time counts as 0.
    int64_t whole = 0;
    if (std::isfinite(scaled))
        whole = static_cast<int64_t>(std::clamp(static_cast<double>(scaled), -2147483648.0, 4294967295.0));
    const uint32_t f = static_cast<uint32_t>(whole) + static_cast<uint32_t>(startFrame);
    // The product needs 64 bits: a loopCount of -1 becomes 4294967295 loops, which no 32-bit f can
    // reach with two or more frames, so the animation repeats without end. With loopCount 0 the
    // last frame shows from the start.
    const uint64_t looped = uint64_t(static_cast<uint32_t>(loopCount)) * n;
    if (f < looped)
        return static_cast<unsigned>(f % n);
    return static_cast<unsigned>(n - 1);
}

Texture* TextureAnim::getTexture(float t) const
{
    if (frames.empty()) {
        dbFatalfAux("TextureAnim::getTexture: Frame number not correct");
        return nullptr;
    }
    return frames[calculateFrame(t)].texture;
}

bool TextureAnim::getUV(unsigned long index, vector2 (&uv)[4]) const
{
    // On false the caller's uv array is left untouched. An empty animation ends here too, since
    // calculateFrame gives 0 for it.
    if (index >= frames.size())
        return false;
    if (layoutRows == 1 && layoutColumns == 1) {
        std::copy(std::begin(g_FullUV), std::end(g_FullUV), uv);
        return true;
    }
    const float rows = static_cast<float>(std::max(layoutRows, 1));
    const float columns = static_cast<float>(std::max(layoutColumns, 1));
    const Frame& frame = frames[index];
    const float left = static_cast<float>(frame.column) / columns;
    const float right = static_cast<float>(frame.column + 1) / columns;
    // Rows count from 0 at the top while v grows upwards, hence the reversal. In a sheet of 2 rows
    // and 4 columns, row 0, column 1 gives left 0.25, right 0.5, bottom 0.5 and top 1.
    const float bottom = (rows - 1.0f - static_cast<float>(frame.row)) / rows;
    const float top = bottom + 1.0f / rows;
    uv[0] = vector2(left, top);
    uv[1] = vector2(right, top);
    uv[2] = vector2(right, bottom);
    uv[3] = vector2(left, bottom);
    return true;
}

// The cast is needed: a plain unsigned converts equally well to unsigned long and to float, so the
// overload would be ambiguous.
bool TextureAnim::getUV(float t, vector2 (&uv)[4]) const { return getUV(static_cast<unsigned long>(calculateFrame(t)), uv); }

bool TextureAnim::loadFlipTextures(LuaConfig& config, const char* path, TextureAnim* anim)
{
    if (config.GetType("texture") != LuaConfig::LT_Table)
        return false;
    std::vector<std::string> names;
    if (!config.GetStringArray("texture", names))
        return false;
    // On a missing texture the frames added so far stay in anim; loadAnimation then destroys it,
    // which releases them.
    for (const std::string& name : names) {
        Texture* texture = FrameTexture(name, path);
        if (texture == nullptr)
            return false;
        anim->addFrame(texture, 0, 0);
    }
    return true;
}

bool TextureAnim::loadLayoutTextures(LuaConfig& config, const char* path, TextureAnim* anim)
{
    if (config.GetType("textureLayout") != LuaConfig::LT_Table)
        return false;
    bool ok = true;
    config.PushTable("textureLayout");
    LuaConfig::Iterator it;
    while (ok && config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(it.name.c_str());
        std::string name;
        int row = 0, column = 0;
        // An entry is a small table of name, row and column under the keys 1, 2 and 3. One with a
        // missing or wrongly typed part is skipped, whereas a texture that is not found ends the
        // whole load.
        const bool complete = config.GetType("1") == LuaConfig::LT_String && config.GetString("1", name) &&
                              config.GetType("2") == LuaConfig::LT_Number && config.GetInt("2", row) &&
                              config.GetType("3") == LuaConfig::LT_Number && config.GetInt("3", column);
        // Must come before the continue below, or the next NextEntry would run with the entry's
        // table still pushed instead of the list.
        config.PopTable();
        if (!complete)
            continue;
        Texture* texture = FrameTexture(name, path);
        if (texture == nullptr)
            ok = false;
        else
            anim->addFrame(texture, row, column);
    }
    config.PopTable();
    return ok;
}

TextureAnim* TextureAnim::loadAnimation(const char* path)
{
    if (path == nullptr)
        return nullptr;
    LuaConfig config("TextureAnim");
    if (!config.LoadFile(DataPath(path).c_str())) {
        dbWarningfAux(0, "Animated texture '%s' does not load.", path);
        return nullptr;
    }
    // Held by a unique_ptr until the end, so a failed load also gives back the frames already
    // added.
    auto anim = std::make_unique<TextureAnim>();
    config.GetFloat("fps", anim->fps, 0.0f);
    config.GetInt("startFrame", anim->startFrame, 0);
    config.GetInt("loopCount", anim->loopCount, 0);
    if (config.GetType("layout") == LuaConfig::LT_Table) {
        int layout[2] = {1, 1};
        if (config.GetIntArray("layout", layout, 2) == 2) {
            // A sheet has at least one row and one column.
            anim->layoutRows = std::max(layout[0], 1);
            anim->layoutColumns = std::max(layout[1], 1);
        }
    }
    // A "texture" list wins when both tables are present. With neither, the result is an animation
    // without frames, which is not a failure; GetTexture of the proxy then gives null.
    const bool ok = config.GetType("texture") == LuaConfig::LT_Table ? loadFlipTextures(config, path, anim.get())
                    : config.GetType("textureLayout") == LuaConfig::LT_Table
                        ? loadLayoutTextures(config, path, anim.get())
                        : true;
    return ok ? anim.release() : nullptr;
}

// ---- TextureProxy -------------------------------------------------------------------------------

TextureProxy::TextureProxy(Texture* texture) { SetTexture(texture); }

// Assignment clears and compares the old members, which works here because their default
// initialisers have already run.
TextureProxy::TextureProxy(const TextureProxy& other) { *this = other; }

TextureProxy& TextureProxy::operator=(const TextureProxy& other)
{
    if (this == &other)
        return *this;
    if (other.m_texture != nullptr)
        SetTexture(other.m_texture);
    if (other.m_anim != nullptr && other.m_anim != m_anim) {
        clear();
        // Copies the shared_ptr instead of calling SetTextureAnim: that would start a second count
        // from the raw pointer, and the animation would be deleted twice.
        m_anim = other.m_anim;
    }
    m_time = other.m_time;
    m_scale = other.m_scale;
    return *this;
}

TextureProxy::~TextureProxy() { clear(); }

// Leaves m_time and m_scale alone, so a texture or animation set afterwards goes on from the old
// time unless the caller resets it.
void TextureProxy::clear()
{
    if (m_texture != nullptr) {
        Texture* texture = m_texture;
        m_texture = nullptr;
        texture->release();
    }
    m_anim.reset();
}

Texture* TextureProxy::GetTexture() const
{
    // The test for frames keeps an empty animation away from getTexture(float), which reports a
    // fatal error for it.
    if (m_texture != nullptr)
        return m_texture;
    if (m_anim != nullptr && !m_anim->frames.empty())
        return m_anim->getTexture(m_time);
    return nullptr;
}

void TextureProxy::SetGameRes(int resolution) { gGameRes = resolution; }
int TextureProxy::GetGameRes() { return gGameRes; }

// With a game resolution of 1024 and entries res512, res2048 and res1536, the choice moves from
// 512 to 2048 to 1536; a baseRes of 1024 then gives scale 1.5. With only res256 and res512 it
// settles on 512, scale 0.5.
Texture* TextureProxy::LoadMultiResTexture(const char* path, float& scale, const char* space)
{
    if (path == nullptr)
        return nullptr;
    LuaConfig config("MultiRes");
    int baseRes = 0;
    if (!config.LoadFile(DataPath(path).c_str()) || !config.GetInt("baseRes", baseRes) || baseRes <= 0) {
        dbWarningfAux(0, "Multi-resolution texture '%s' does not load or has no base resolution.", path);
        return nullptr;
    }
    bool chosen = false, reached = false;
    int best = 0;
    std::string bestName;
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.name.compare(0, 3, "res") != 0 || it.type != LuaConfig::LT_String)
            continue;
        const int resolution = std::atoi(it.name.c_str() + 3);
        std::string name;
        if (!config.GetString(it.name.c_str(), name))
            continue;
        const bool reaches = resolution >= gGameRes;
        // The smallest that reaches the game's resolution; while none does, the largest.
        const bool better = !chosen || (reaches && (!reached || resolution < best)) || (!reaches && !reached && resolution > best);
        if (better) {
            chosen = true;
            reached = reaches;
            best = resolution;
            bestName = name;
        }
    }
    if (!chosen)
        return nullptr;
    scale = static_cast<float>(best) / static_cast<float>(baseRes);
    // Takes no reference; the proxy's Load passes the texture to SetTexture, which does.
    return TextureRegistry::find(bestName, false, true, false, space);
}

// ---- Colour conversion --------------------------------------------------------------------------

namespace HLSConversion {

void RGBToHLS(float r, float g, float b, float& h, float& l, float& s)
{
    const float most = std::max({r, g, b});
    const float least = std::min({r, g, b});
    l = (most + least) / 2.0f;
    // Greys leave early because delta would be 0 and is a divisor below. HLSToRGB tests the
    // saturation first, so the hue of -1 never enters its arithmetic.
    if (most == least) {
        s = 0.0f;
        h = -1.0f;
        return;
    }
    const float delta = most - least;
    // Orange (1, 0.5, 0) has l = 0.5 and s = 1 / (2 - 1) = 1; its hue is 0.5 / 6, about 0.083.
    s = l < 0.5f ? delta / (most + least) : delta / (2.0f - most - least);
    float hue;
    if (r == most)
        hue = (g - b) / delta;
    else if (g == most)
        hue = 2.0f + (b - r) / delta;
    else
        hue = 4.0f + (r - g) / delta;
    h = hue / 6.0f;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.083, which wraps to 0.917.
    if (h < 0.0f)
        h += 1.0f;
}

float colHLSValue(float low, float high, float hue)
{
    // One turn is enough, as HLSToRGB passes a hue from 0 to 1 shifted by at most a third.
    if (hue > 1.0f)
        hue -= 1.0f;
    if (hue < 0.0f)
        hue += 1.0f;
    if (hue < 1.0f / 6.0f)
        return low + (high - low) * hue * 6.0f;
    if (hue < 0.5f)
        return high;
    if (hue < 2.0f / 3.0f)
        return low + (high - low) * (2.0f / 3.0f - hue) * 6.0f;
    return low;
}

void HLSToRGB(float h, float l, float s, float& r, float& g, float& b)
{
    const float m2 = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    if (s == 0.0f) {
        r = g = b = l;
        return;
    }
    // For the orange above, m2 = 1 and m1 = 0: red looks up 0.417 and gets 1, green 0.083 and gets
    // 0.5, blue -0.25, wrapped to 0.75, and gets 0.
    const float m1 = 2.0f * l - m2;
    r = colHLSValue(m1, m2, h + 1.0f / 3.0f);
    g = colHLSValue(m1, m2, h);
    b = colHLSValue(m1, m2, h - 1.0f / 3.0f);
}

}  // namespace HLSConversion

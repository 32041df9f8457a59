/*
 * Draws interface quads, text, lines and custom callbacks as soon as they are asked for, through
 * the GL table and the font system, and adds the count and time of each call to one table shared
 * by all renderers. RenderBegin starts a round: it resets that table and turns clipping off.
 * EnableClipping then applies to the quads drawn after it, each of which opens and closes the clip
 * rectangle for itself. A quad with a shader is drawn once per pass of that shader's state block,
 * or as an ordinary textured quad when there is no block.
 */
#include "Source/UserInterface/UIDirectRenderer.h"

#include "Source/Platform/Timer.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/ClipRect.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/UserInterface/UIFont.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockTypes.h"

namespace {

// The values index both the name list and the stat table, so the three must keep the same order;
// StatTypeCount stays last because it sizes the list.
enum StatType : int { UntexQuad, TexQuad, WcharText, WcharTextFancy, CharText, Line, Custom, StatTypeCount };

const char* const s_statTypeNames[StatTypeCount] = {"untex quad", "tex quad", "wchar text", "wchar text fancy",
                                                    "char text", "line", "custom"};
std::vector<UIDirectRenderer::StatEntry> s_stats;

constexpr unsigned int kTexture2DUnit0 = 8;
constexpr unsigned int kPlainQuad = kVertexPosition | kVertexColour;
constexpr unsigned int kTexturedQuad = kVertexPosition | kVertexColour | kVertexUV0;

// Times one drawing operation into its entry; nothing is counted before the first RenderBegin.
class StatTimer {
public:
    explicit StatTimer(StatType type) : m_type(type), m_timer(Timer::Milliseconds) { m_timer.start(); }
    ~StatTimer()
    {
        m_timer.stop();
        if (static_cast<size_t>(m_type) < s_stats.size()) {
            UIDirectRenderer::StatEntry& entry = s_stats[static_cast<size_t>(m_type)];
            ++entry.count;
            entry.time += m_timer.getElapsedTimeReal();
        }
    }
    StatTimer(const StatTimer&) = delete;
    StatTimer& operator=(const StatTimer&) = delete;

private:
    StatType m_type;
    Timer m_timer;
};

}  // namespace

UIDirectRenderer::UIDirectRenderer() : m_clipRect(new ClipRect)
{
    if (StateBlockManager* manager = StateBlockManager::i())
        m_compoundBlocks[BlackAndWhite] = manager->findCompoundStateBlock("blackAndWhite", nullptr);
}

UIDirectRenderer::~UIDirectRenderer() { delete m_clipRect; }

// The choice is made once, on entry, so ClipEnd is called exactly when ClipBegin was, even if
// clipping is switched in between.
UIDirectRenderer::ClipScope::ClipScope(const UIDirectRenderer& owner)
    : m_clip(owner.m_clippingEnabled ? owner.m_clipRect : nullptr)
{
    if (m_clip != nullptr)
        m_clip->ClipBegin();
}

UIDirectRenderer::ClipScope::~ClipScope()
{
    if (m_clip != nullptr)
        m_clip->ClipEnd();
}

// An index out of range gives null, which callers treat the same as a shader without a block.
CompoundStateBlock* UIDirectRenderer::ShaderBlock(ShaderType shader) const
{
    return shader >= 0 && shader < kShaderTypes ? m_compoundBlocks[shader] : nullptr;
}

const std::vector<UIDirectRenderer::StatEntry>& UIDirectRenderer::GetStat() { return s_stats; }

// The entries are added once, in the order of StatType, and later calls only zero them.
void UIDirectRenderer::InitStats()
{
    if (s_stats.empty())
        for (const char* name : s_statTypeNames)
            s_stats.push_back(StatEntry{name, 0, 0.0f});
    for (StatEntry& entry : s_stats) {
        entry.count = 0;
        entry.time = 0.0f;
    }
}

void UIDirectRenderer::RenderBegin()
{
    InitStats();
    m_clippingEnabled = false;
}

void UIDirectRenderer::RenderQuad(FatVertex* vertices)
{
    // Declared before the null check and the clip scope: a call that draws nothing is still
    // counted, and the time includes closing the clip.
    StatTimer timer(UntexQuad);
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    ClipScope clip(*this);
    gl->renderPrimitive(quadPrim, 4, vertices, kPlainQuad);
}

// Uses the GL table without a check, so callers must have tested it for null.
void UIDirectRenderer::DrawTextured(FatVertex* vertices)
{
    Core::m_gl->renderPrimitive(quadPrim, 4, vertices, kTexturedQuad);
}

void UIDirectRenderer::RenderQuad(FatVertex* vertices, Texture* texture)
{
    StatTimer timer(TexQuad);
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    ClipScope clip(*this);
    // setCap hands back the earlier setting, which is restored after the draw so that later
    // untextured drawing is not affected.
    const bool wasOn = gl->setCap(kTexture2DUnit0, true);
    if (texture != nullptr)
        texture->bind();
    DrawTextured(vertices);
    gl->setCap(kTexture2DUnit0, wasOn);
}

void UIDirectRenderer::RenderQuad(FatVertex* vertices, Texture* texture, ShaderType shader)
{
    CompoundStateBlock* block = ShaderBlock(shader);
    // Falls back before any timer starts, since the other overload runs its own; the quad is then
    // counted once, not twice.
    if (block == nullptr) {
        RenderQuad(vertices, texture);
        return;
    }
    StatTimer timer(TexQuad);
    if (Core::m_gl == nullptr)
        return;
    ClipScope clip(*this);
    const uint32_t ref = stateTextureRef(texture);
    block->setVariable(0, &ref);
    const int passes = block->getNumBlocks();
    // The quad is drawn again in each pass, between a state and its inverse, so one pass's state
    // is undone before the next begins. A missing state is skipped but its pass still draws.
    for (int pass = 0; pass < passes; ++pass) {
        if (const auto state = block->getBlock(pass))
            state->execute(nullptr);
        DrawTextured(vertices);
        if (const auto inverse = block->getInvBlock(pass))
            inverse->execute(nullptr);
    }
}

void UIDirectRenderer::RenderText(const UI::NewText& text, unsigned long label)
{
    RenderText(RenderUIPrim::LookOf(text), label);
}

// The look gives only colour, shadow and font; what is printed is chosen by the label. The saver
// and setAll calls are paired, so a return added between them would leave both switched on.
void UIDirectRenderer::RenderText(const UITextLook& look, unsigned long label)
{
    StatTimer timer(WcharText);
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr)
        return;
    fonts->stateSaver(true);
    fonts->setAll(true);
    const Color_4b& c = look.colour;
    // This is 1/255: a byte of 255 becomes about 1.0 and 128 about 0.502.
    constexpr float kByteToFloat = 0.003921569f;
    fonts->setColour(static_cast<float>(c.r) * kByteToFloat, static_cast<float>(c.g) * kByteToFloat,
                     static_cast<float>(c.b) * kByteToFloat, static_cast<float>(c.a) * kByteToFloat);
    fonts->setJustification(FontSystem::Left);
    fonts->setDropShadow(look.dropShadow);
    // Scales the offset by 800 across and 600 down and flips y: 4 and 3 become 0.005 and -0.005.
    fonts->setDropShadowOffset(RenderUIPrim::GetDropShadowOffsetX() / 800.0f,
                               RenderUIPrim::GetDropShadowOffsetY() / -600.0f);
    // With no font, or one that fails to load, the font system keeps its current font.
    if (look.font != nullptr && fonts->loadBitmapFont(*look.font))
        fonts->setFont(*look.font);
    fonts->print(label);
    fonts->setAll(false);
    fonts->stateSaver(false);
}

void UIDirectRenderer::RenderText(float x, float y, const char* text, UIText& style)
{
    StatTimer timer(CharText);
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr)
        return;
    fonts->stateSaver(true);
    fonts->setAll(true);
    fonts->setColour(1.0f, 1.0f, 1.0f, 1.0f);
    fonts->setFont("default");
    fonts->setJustification(FontSystem::Left);
    // Applied after the white colour, default font and left justification, so whatever the style
    // sets replaces them.
    UIFont::ApplyFontStyle(style);
    fonts->print(x, y, text);
    fonts->setAll(false);
    fonts->stateSaver(false);
}

void UIDirectRenderer::RenderLine(FatVertex* vertices)
{
    StatTimer timer(Line);
    // Never clipped.
    if (Core::m_gl != nullptr)
        Core::m_gl->renderPrimitive(linePrim, 2, vertices, kPlainQuad);
}

void UIDirectRenderer::RenderCustom(const UICustom* custom)
{
    StatTimer timer(Custom);
    // A null entry or function is skipped, though the call is still counted.
    if (custom != nullptr && custom->function != nullptr)
        custom->function(custom->value);
}

// Only stores the rectangle and the flag; the clip itself begins when a quad opens its ClipScope.
void UIDirectRenderer::EnableClipping(const vector4& rect)
{
    m_clipRect->Set(rect.x, rect.y, rect.z, rect.w);
    m_clippingEnabled = true;
}

void UIDirectRenderer::DisableClipping() { m_clippingEnabled = false; }

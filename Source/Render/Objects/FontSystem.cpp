#include "Source/Render/Objects/FontSystem.h"

#include <algorithm>
#include <cfloat>
#include <set>

#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxVertex.h"
#include "src/Shared/Cross/Debug/Debug.h"

FontSystem* FontSystem::s_instance = nullptr;
const char* const FontSystem::s_defaultFilename = "data:UI\\Font\\default.tgf";

namespace {

constexpr int kPlainCount = 2048;

std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (; text != nullptr && *text != 0; ++text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
    return wide;
}

bool SameFile(const std::string& a, const char* b)
{
    if (b == nullptr || a.size() != std::char_traits<char>::length(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// ---- ClipRect ----

void ClipRect::PreBuild()
{
    left = FLT_MAX;
    top = FLT_MAX;
    right = -FLT_MAX;
    bottom = -FLT_MAX;
}

displayRect ClipRect::Scissor(const displayRect& viewport) const
{
    const float vw = static_cast<float>(viewport.width), vh = static_cast<float>(viewport.height);
    // Pixels as whole numbers; anything far off the screen is held where the conversion is defined.
    auto whole = [](float v) { return std::clamp(v, -1.0e9f, 1.0e9f); };
    displayRect r;
    r.x = static_cast<int32_t>(whole(static_cast<float>(viewport.x) + vw * left + 0.5f));
    r.y = static_cast<int32_t>(whole(static_cast<float>(viewport.y) + vh * bottom + 0.5f));
    r.width = static_cast<uint32_t>(whole(std::max(0.0f, (right - left) * vw + 0.5f)));
    r.height = static_cast<uint32_t>(whole(std::max(0.0f, (top - bottom) * vh + 0.5f)));
    return r;
}

void ClipRect::ClipBegin() const
{
    displayRect viewport{0, 0, 0, 0};
    GFX_displayGetViewport(&viewport);
    GFX_displaySetScissor(Scissor(viewport));
}

void ClipRect::ClipEnd() { GFX_displayClearScissor(); }

// ---- Draw ----

Draw* Draw::s_instance = nullptr;

Draw::Draw() : m_instance(GFX_surfInstanceCreate(GFX_surfLoad("ui_flat", false))) {}

Draw::~Draw()
{
    if (m_instance.isValid())
        GFX_surfInstanceDestroy(&m_instance);
}

Draw* Draw::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new Draw;
    return s_instance;
}

bool Draw::release()
{
    if (s_instance == this)
        s_instance = nullptr;
    delete this;
    return true;
}

void Draw_releaseInstance()
{
    if (Draw* draw = Draw::s_instance)
        draw->release();
}

void Draw::rectOutline(float x, float y, float w, float h, const vector4& colour, float)
{
    if (!GFX_surfInstanceBind(m_instance))
        return;
    FatVertex corners[4];
    const float xy[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (int i = 0; i < 4; ++i) {
        corners[i] = FatVertex{};
        corners[i].pos[0] = xy[i][0];
        corners[i].pos[1] = xy[i][1];
        corners[i].rgba[0] = colour.x;
        corners[i].rgba[1] = colour.y;
        corners[i].rgba[2] = colour.z;
        corners[i].rgba[3] = colour.w;
    }
    for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
        GFX_drawDynamicFat(PRIM_LineLoop, corners, 4, nullptr, -1, 5);
}

// ---- FontSystem: life ----

bool FontSystem::Startup()
{
    instance();
    return s_instance != nullptr;
}

bool FontSystem::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

FontSystem* FontSystem::instance()
{
    if (s_instance == nullptr)
        s_instance = new FontSystem;
    return s_instance;
}

FontSystem::~FontSystem()
{
    freeBitmaps();
    for (Label* label : m_labels)
        delete label;
    if (s_lastTypeface != nullptr)
        s_lastTypeface = nullptr;
}

// ---- fonts ----

int FontSystem::setResolution(int width, int height)
{
    m_screenWidth = width;
    m_screenHeight = height;
    m_resolution = std::min(std::max(width, height), std::min(width, height) * 4 / 3);
    BitmapFont::settings.resolution = m_resolution;
    return m_resolution;
}

void FontSystem::setFontNameMap(const FontNameMap* map)
{
    m_nameMap = map;
    freeBitmaps();
}

BitmapFont* FontSystem::getLoadedFont(const char* file) const
{
    for (const auto& [name, font] : m_fonts)
        if (SameFile(font->getFilename(), file))
            return font;
    return nullptr;
}

void FontSystem::makeCurrent(BitmapFont* font)
{
    // A font without typefaces (its file did not open or held none) is never selected.
    if (font == nullptr || !font->usable())
        return;
    m_font = font;
    m_typeface = font->getNormalTypeface();
    if (m_typeface != nullptr)
        m_scale = m_typeface->scale;
}

bool FontSystem::loadBitmapFont(const std::string& name)
{
    if (m_fonts.count(name) != 0)
        return true;
    std::string file;
    const auto mapped = m_nameMap != nullptr ? m_nameMap->find(name) : FontNameMap::const_iterator();
    if (m_nameMap != nullptr && mapped != m_nameMap->end()) {
        file = mapped->second;
    } else {
        dbTracefAux("No mapping for font '%s' - using 'default'", name.c_str());
        const auto fallback = m_nameMap != nullptr ? m_nameMap->find("default") : FontNameMap::const_iterator();
        file = m_nameMap != nullptr && fallback != m_nameMap->end() ? fallback->second : s_defaultFilename;
    }
    if (BitmapFont* shared = getLoadedFont(file.c_str())) {
        m_fonts[name] = shared;
        return true;
    }
    BitmapFont::settings.pixelHeight = m_pixelHeight;
    auto* font = new BitmapFont;
    font->load(file, m_screenWidth, m_screenHeight);
    m_fonts[name] = font;
    font->setFontname(name);
    if (m_font == nullptr)
        makeCurrent(font);
    return true;
}

bool FontSystem::reloadAllBitmapFonts()
{
    std::vector<std::string> names;
    for (const auto& entry : m_fonts)
        names.push_back(entry.first);
    freeBitmaps();
    for (const std::string& name : names)
        loadBitmapFont(name);
    return true;
}

void FontSystem::freeBitmaps()
{
    std::set<BitmapFont*> owned;
    for (const auto& entry : m_fonts)
        owned.insert(entry.second);
    // Typefaces go with their fonts: nothing may point at them afterwards.
    for (Label* label : m_labels) {
        label->text.clear();
        label->shadow.clear();
    }
    for (BitmapFont* font : owned)
        delete font;
    m_fonts.clear();
    m_font = nullptr;
    m_typeface = nullptr;
    s_lastTypeface = nullptr;
    if (m_saved.set) {
        m_saved.font = nullptr;
        m_saved.typeface = nullptr;
    }
}

bool FontSystem::setFont(const std::string& name, int pixelHeight)
{
    if (pixelHeight == m_pixelHeight && m_font != nullptr && m_font->getFontname() == name)
        return true;
    if (pixelHeight != m_pixelHeight)
        m_font = nullptr;
    const auto found = m_fonts.find(name);
    if (found == m_fonts.end() || !found->second->usable())
        return false;
    m_font = found->second;
    m_pixelHeight = pixelHeight;
    BitmapFont::settings.pixelHeight = pixelHeight;
    m_typeface = m_font->getNormalTypeface();
    if (m_typeface != nullptr)
        m_scale = m_typeface->scale;
    return true;
}

bool FontSystem::setFont(const char* name, int pixelHeight)
{
    m_fontNameBuffer = name != nullptr ? name : "";
    return setFont(m_fontNameBuffer, pixelHeight);
}

// ---- settings ----

void FontSystem::stateSaver(bool save)
{
    if (save) {
        m_saved.set = true;
        m_saved.font = m_font;
        m_saved.typeface = m_typeface;
        m_saved.scale = m_scale;
        m_saved.pixelHeight = m_pixelHeight;
        m_saved.colour = m_colour;
        m_saved.justification = m_justification;
        m_saved.dropShadow = m_dropShadow;
        m_saved.shadowColour = m_shadowColour;
        m_saved.shadowDx = m_shadowDx;
        m_saved.shadowDy = m_shadowDy;
    } else if (m_saved.set) {
        m_font = m_saved.font;
        m_typeface = m_saved.typeface;
        m_scale = m_saved.scale;
        m_pixelHeight = m_saved.pixelHeight;
        BitmapFont::settings.pixelHeight = m_pixelHeight;
        m_colour = m_saved.colour;
        m_justification = m_saved.justification;
        m_dropShadow = m_saved.dropShadow;
        m_shadowColour = m_saved.shadowColour;
        m_shadowDx = m_saved.shadowDx;
        m_shadowDy = m_saved.shadowDy;
    }
}

void FontSystem::setAll(bool enter)
{
    if (enter) {
        m_textState = contextState{};
        m_textState.mask = STATE_Cull | STATE_BlendOps | STATE_DepthWrite | STATE_DepthFunc;
        m_textState.cull = CULL_None;
        m_textState.blendOps[0] = BLEND_SrcAlpha;
        m_textState.blendOps[1] = BLEND_SrcAlpha;
        m_textState.blendOps[2] = BLEND_InvSrcAlpha;
        m_textState.blendOps[3] = BLEND_InvSrcAlpha;
        m_textState.depthWrite = 0;
        m_textState.depthFunc = DEPTH_Always;
        GFX_globalSetState(&m_textState, true);
    } else {
        GFX_globalSetState(&m_textState, false);
    }
}

// ---- plain text ----

float FontSystem::getFontHeight() const { return m_typeface != nullptr ? m_typeface->getHeight(m_scale) : 0.0f; }

void FontSystem::getSubStringPrintSize(const wchar_t* text, int count, float* width, float* height) const
{
    float w = 0.0f, h = 0.0f;
    if (m_typeface != nullptr)
        m_typeface->getPrintSize(w, h, m_scale, text, count);
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

void FontSystem::getPrintSize(const wchar_t* text, float* width, float* height) const
{
    getSubStringPrintSize(text, kPlainCount, width, height);
}

void FontSystem::getPrintSize(const char* text, float* width, float* height) const
{
    const std::wstring wide = Widen(text);
    getSubStringPrintSize(wide.c_str(), kPlainCount, width, height);
}

void FontSystem::getPrintCharOffset(const wchar_t* text, int count, float* x) const
{
    float pen = 0.0f;
    for (int i = 0; m_typeface != nullptr && text != nullptr && i < count && text[i] != 0; ++i) {
        const Glyph* g = m_typeface->getGlyph(text[i]);
        if (g == nullptr)
            continue;
        if (pen == 0.0f)
            pen += g->screenXOffset * m_scale;
        pen += g->screenAdvance * m_scale;
    }
    if (x != nullptr)
        *x = pen;
}

float FontSystem::justify(float x, const wchar_t* text) const
{
    if (m_justification == Left || m_typeface == nullptr)
        return x;
    float width = 0.0f, height = 0.0f;
    m_typeface->getPrintSize(width, height, m_scale, text, kPlainCount);
    return m_justification == Right ? x - width : x - width * 0.5f;
}

vector4 FontSystem::shadowColour() const
{
    vector4 shadow = m_shadowColour;
    if (m_colour.w < 1.0f)
        shadow.w = m_colour.w;
    return shadow;
}

void FontSystem::print(float x, float y, const wchar_t* text)
{
    if (m_typeface == nullptr || text == nullptr)
        return;
    x = justify(x, text);
    if (m_dropShadow)
        m_typeface->print(x + m_shadowDx, y + m_shadowDy, shadowColour(), m_scale, text, kPlainCount);
    m_typeface->print(x, y, m_colour, m_scale, text, kPlainCount);
}

void FontSystem::print(float x, float y, const char* text)
{
    const std::wstring wide = Widen(text);
    print(x, y, wide.c_str());
}

// ---- labels ----

void FontSystem::Label::UpdateTextRect()
{
    bounds.PreBuild();
    text.measure(bounds.left, bounds.top, bounds.right, bounds.bottom);
    if (text.dropShadow)
        shadow.measure(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

FontSystem::Label* FontSystem::label(unsigned long id)
{
    return id < m_labels.size() ? m_labels[id] : nullptr;
}

unsigned long FontSystem::labelCreate()
{
    if (!m_freeLabels.empty()) {
        const unsigned long id = m_freeLabels.back();
        m_freeLabels.pop_back();
        return id;
    }
    m_labels.push_back(new Label);
    return m_labels.size() - 1;
}

void FontSystem::labelDestroy(unsigned long id)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    // An id destroyed twice would be handed out twice.
    if (std::find(m_freeLabels.begin(), m_freeLabels.end(), id) == m_freeLabels.end())
        m_freeLabels.push_back(id);
    l->text.clear();
    l->shadow.clear();
}

void FontSystem::clear(unsigned long id)
{
    if (Label* l = label(id)) {
        l->text.clear();
        l->shadow.clear();
    }
}

void FontSystem::compileText(Label& l, float x, float y, const wchar_t* text, int count)
{
    if (m_typeface == nullptr)
        return;
    if (m_dropShadow)
        m_typeface->compile(l.shadow, x + m_shadowDx, y + m_shadowDy, shadowColour(), m_scale, text, count);
    m_typeface->compile(l.text, x, y, m_colour, m_scale, text, count);
}

void FontSystem::compile(unsigned long id, float x, float y, const vector4& clip, const wchar_t* text)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    l->text.clear();
    l->shadow.clear();
    x = justify(x, text);
    l->text.dropShadow = m_dropShadow;
    compileText(*l, x, y, text, kPlainCount);
    l->UpdateTextRect();
    l->clip.Set(clip.x, clip.y, clip.z, clip.w);
}

void FontSystem::measure(unsigned long id, float& minX, float& minY, float& maxX, float& maxY) const
{
    const Label* l = id < m_labels.size() ? m_labels[id] : nullptr;
    if (l == nullptr)
        return;
    minX = l->bounds.left;
    minY = l->bounds.top;
    maxX = l->bounds.right;
    maxY = l->bounds.bottom;
}

void FontSystem::transform(unsigned long id, float dx, float dy, float scale)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    l->bounds.Set(l->bounds.left * scale + dx, l->bounds.top * scale + dy, l->bounds.right * scale + dx,
                  l->bounds.bottom * scale + dy);
    if (l->text.dropShadow)
        l->shadow.transform(dx, dy, scale);
    l->text.transform(dx, dy, scale);
}

void FontSystem::print(unsigned long id)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    l->clip.ClipBegin();
    if (l->text.dropShadow)
        l->shadow.print();
    l->text.print();
    ClipRect::ClipEnd();
}

#include "Source/UserInterface/SharedGraphicFactory.h"

#include "Source/UserInterface/Graphic.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

namespace {

// The description's text: its keys and values in walk order, nested tables included.
void Describe(LuaConfig& config, std::string& out, int depth)
{
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        out += it.name;
        out += '=';
        if (it.type == LuaConfig::LT_Table && depth < 4) {
            out += '{';
            config.PushTable(it.name.c_str());
            Describe(config, out, depth + 1);
            config.PopTable();
            out += '}';
        } else if (const char* text = config.GetStringInternal(it.name.c_str())) {
            out += text;
        }
        out += ';';
    }
}

}  // namespace

SharedGraphicFactory* SharedGraphicFactory::Instance()
{
    static SharedGraphicFactory factory;
    return &factory;
}

std::shared_ptr<SharedGraphic> SharedGraphicFactory::Create(LuaConfig& config)
{
    SharedGraphicFactory* self = Instance();
    std::string key = Graphic::m_usePixelUVCoords ? "uv1:" : "uv0:";
    Describe(config, key, 0);
    auto found = self->m_cache.find(key);
    if (found != self->m_cache.end())
        if (std::shared_ptr<Graphic> live = found->second.lock())
            return live;
    auto graphic = std::make_shared<Graphic>(config);
    self->m_cache[key] = graphic;
    return graphic;
}

void SharedGraphicFactory::Purge()
{
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = it->second.expired() ? m_cache.erase(it) : std::next(it);
}

}  // namespace UI

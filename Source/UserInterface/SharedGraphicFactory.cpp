/*
 * Keeps one list of shared graphics that the Create overloads fill through Register. The list
 * holds one reference to each graphic, so a use count of 1 means no owner is left; UpdateAll and
 * Purge drop such entries.
 */
#include "Source/UserInterface/SharedGraphicFactory.h"

#include "Source/UserInterface/Graphic.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

SharedGraphicFactory* SharedGraphicFactory::s_instance = nullptr;

void SharedGraphicFactory::Startup()
{
    if (s_instance == nullptr)
        s_instance = new SharedGraphicFactory;
}

void SharedGraphicFactory::Shutdown()
{
    // Gives up the list's references only: a graphic that an owner still holds survives, but
    // nothing here advances it any more. A later Instance() starts again with an empty list.
    delete s_instance;
    s_instance = nullptr;
}

SharedGraphicFactory* SharedGraphicFactory::Instance()
{
    Startup();
    return s_instance;
}

std::shared_ptr<SharedGraphic> SharedGraphicFactory::Register(std::shared_ptr<SharedGraphic> graphic)
{
    if (graphic != nullptr)
        m_graphics.push_back(graphic);
    return graphic;
}

std::shared_ptr<SharedGraphic> SharedGraphicFactory::Create(LuaConfig& config)
{
    return Instance()->Register(std::make_shared<Graphic>(config));
}

std::shared_ptr<SharedGraphic> SharedGraphicFactory::Create(const char* textureName)
{
    return Instance()->Register(std::make_shared<Graphic>(textureName));
}

std::shared_ptr<SharedGraphic> SharedGraphicFactory::Create(Texture* texture, const char* name)
{
    return Instance()->Register(std::make_shared<Graphic>(texture, name));
}

std::shared_ptr<SharedGraphic> SharedGraphicFactory::Create(const std::shared_ptr<SharedGraphic>& source)
{
    if (source == nullptr)
        return nullptr;
    return Instance()->Register(std::make_shared<Graphic>(*source));
}

void SharedGraphicFactory::UpdateAll(unsigned int milliseconds)
{
    for (auto it = m_graphics.begin(); it != m_graphics.end();) {
        // With one outside owner the count is 2 and the graphic is advanced; at 1 it is released
        // without an update. erase returns the next entry, so the iterator steps on only for
        // graphics that stay.
        if (it->use_count() == 1) {
            it = m_graphics.erase(it);
            continue;
        }
        (*it)->OnUpdate(milliseconds);
        ++it;
    }
}

void SharedGraphicFactory::Purge()
{
    for (auto it = m_graphics.begin(); it != m_graphics.end();)
        it = it->use_count() == 1 ? m_graphics.erase(it) : std::next(it);
}

}  // namespace UI

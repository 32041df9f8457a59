/*
 * Hands out graphics through the Create overloads, which pass each new one to Follow, where a weak
 * pointer to it joins the singleton's list. UpdateAll walks that list, so a graphic made elsewhere
 * gets no update from here.
 */
#include "Source/UserInterface/SharedGraphicFactory.h"

#include "Source/UserInterface/Graphic.h"

namespace UI {

SharedGraphicFactory* SharedGraphicFactory::Instance()
{
    static SharedGraphicFactory factory;
    return &factory;
}

std::shared_ptr<Graphic> SharedGraphicFactory::Follow(std::shared_ptr<Graphic> graphic)
{
    if (graphic != nullptr)
        m_made.push_back(graphic);
    return graphic;
}

std::shared_ptr<Graphic> SharedGraphicFactory::Create(LuaConfig& config) { return Follow(std::make_shared<Graphic>(config)); }

std::shared_ptr<Graphic> SharedGraphicFactory::Create(const char* path) { return Follow(std::make_shared<Graphic>(path)); }

std::shared_ptr<Graphic> SharedGraphicFactory::Create(Texture* texture, const char* name)
{
    return Follow(std::make_shared<Graphic>(texture, name));
}

// A copy of an animated graphic animates as well.
std::shared_ptr<Graphic> SharedGraphicFactory::Create(const std::shared_ptr<Graphic>& source)
{
    return source != nullptr ? Follow(std::make_shared<Graphic>(*source)) : nullptr;
}

void SharedGraphicFactory::Startup() { Instance()->m_made.clear(); }

void SharedGraphicFactory::Shutdown() { Instance()->m_made.clear(); }

void SharedGraphicFactory::UpdateAll(unsigned int milliseconds)
{
    // Live entries move down over expired ones and keep their order: of five with 1 and 3 expired,
    // 0, 2 and 4 end at 0 to 2 and kept is 3.
    size_t kept = 0;
    for (size_t i = 0; i < m_made.size(); ++i) {
        // The lock keeps the graphic alive through OnUpdate.
        std::shared_ptr<Graphic> graphic = m_made[i].lock();
        if (graphic == nullptr)
            continue;
        graphic->OnUpdate(milliseconds);
        m_made[kept++] = m_made[i];
    }
    m_made.resize(kept);
}

}  // namespace UI

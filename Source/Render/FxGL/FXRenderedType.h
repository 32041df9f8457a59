// The base of the effect styles whose types draw through one renderer of their own (rings, trails,
// hyperspace gates): the renderer is made at the type's first precache and let go at a flush that
// finds no live object of the type, and it brackets each run of the type's drawing (Begin, End).
// The style's objects count themselves in when they are made (which precaches the type) and out
// when they go.
#pragma once

#include <memory>

#include "Source/Render/FxGL/FXManager.h"

template<class Derived, class RendererType>
class FXRenderedType : public FXManager::Type {
public:
    using FXManager::Type::Type;

    void Precache() override
    {
        if (!m_renderer)
            m_renderer.reset(new RendererType(static_cast<const Derived*>(this)));
    }
    void Flush() override
    {
        if (m_live == 0)
            m_renderer.reset();
    }
    void RenderBegin() const override
    {
        if (m_renderer)
            m_renderer->Begin();
    }
    void RenderEnd() const override
    {
        if (m_renderer)
            m_renderer->End();
    }

    RendererType* GetRenderer() const { return m_renderer.get(); }
    int LiveCount() const { return m_live; }
    // An object of the type is made (the type is precached) or goes.
    void ObjectMade() const
    {
        ++m_live;
        const_cast<FXRenderedType*>(this)->Precache();
    }
    void ObjectGone() const { --m_live; }

protected:
    std::unique_ptr<RendererType> m_renderer;

private:
    mutable int m_live = 0;
};

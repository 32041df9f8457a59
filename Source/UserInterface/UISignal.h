// Signals: ordered lists of plain function pointers through which native code listens to interface
// elements. Nothing is owned; a handler connected twice runs twice. Firing re-reads the list after
// each call, so a handler may connect another one to the signal it is called from.
#pragma once

#include <algorithm>
#include <vector>

namespace UI {

class InterfaceElement;

template <class Handler>
class UISignalList {
public:
    void Connect(Handler handler) { m_handlers.push_back(handler); }
    bool empty() const { return m_handlers.empty(); }
    bool Contains(Handler handler) const { return std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end(); }
    size_t size() const { return m_handlers.size(); }
    template <class... Args>
    void Fire(Args... args) const
    {
        for (size_t i = 0; i < m_handlers.size(); ++i)
            m_handlers[i](args...);
    }

protected:
    // Removes the first entry equal to the handler; false when there is none.
    bool RemoveFirst(Handler handler)
    {
        auto it = std::find(m_handlers.begin(), m_handlers.end(), handler);
        if (it == m_handlers.end())
            return false;
        m_handlers.erase(it);
        return true;
    }
    std::vector<Handler> m_handlers;
};

class UISignal : public UISignalList<void (*)(InterfaceElement*)> {};

class UIMouseSignal : public UISignalList<void (*)(InterfaceElement*, int x, int y, unsigned int buttons)> {
public:
    bool Disconnect(void (*handler)(InterfaceElement*, int, int, unsigned int)) { return RemoveFirst(handler); }
};

}  // namespace UI

// The key signal: its key's type differs between the editions.
#include "Source/UserInterface/UISignal_key.h"

namespace UI {

class UIFloatSignal : public UISignalList<void (*)(InterfaceElement*, float)> {};
class UIIntSignal : public UISignalList<void (*)(InterfaceElement*, int)> {};
class UICharSignal : public UISignalList<void (*)(InterfaceElement*, wchar_t)> {};

// A veto: every handler is asked, also after one said no; the answer is whether all said yes.
class UIPassSignal {
public:
    typedef bool (*Handler)(InterfaceElement*, int);
    void Connect(Handler handler) { m_handlers.push_back(handler); }
    bool Signal(InterfaceElement* element, unsigned int value) const
    {
        bool all = true;
        for (size_t i = 0; i < m_handlers.size(); ++i)
            all = m_handlers[i](element, static_cast<int>(value)) && all;
        return all;
    }

private:
    std::vector<Handler> m_handlers;
};

}  // namespace UI

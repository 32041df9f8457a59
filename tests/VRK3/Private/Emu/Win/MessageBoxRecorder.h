// Stands in for the message box while the object lives: each box is recorded, none is shown, and
// each is answered with its first button. One recorder at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.MessageBox.h"
#include "VRK3/Private/Emu/Win/VRK.WinUser.h"

namespace QvTest {

class MessageBoxRecorder {
public:
    struct Box {
        std::string title;
        std::string message;
        uint32_t flags;  // SDL's: the icon
    };

    // `onShow` runs as each box is shown (to see what happened before it).
    explicit MessageBoxRecorder(std::function<void(const Box&)> onShow = nullptr)
    {
        Boxes().clear();
        OnShow() = std::move(onShow);
        mPrevious = VRK::Internal::SetShowMessageBoxForTests(Show);
    }
    ~MessageBoxRecorder()
    {
        VRK::Internal::SetShowMessageBoxForTests(mPrevious);
        OnShow() = nullptr;
    }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<Box>& Shown() const { return Boxes(); }

private:
    static std::vector<Box>& Boxes()
    {
        static std::vector<Box> boxes;
        return boxes;
    }
    static std::function<void(const Box&)>& OnShow()
    {
        static std::function<void(const Box&)> onShow;
        return onShow;
    }
    static int Show(const SDL_MessageBoxData* data, int* buttonId)
    {
        Boxes().push_back({data->title != nullptr ? data->title : "", data->message != nullptr ? data->message : "",
                           data->flags});
        if (OnShow())
            OnShow()(Boxes().back());
        *buttonId = data->numbuttons > 0 ? data->buttons[0].buttonid : -1;
        return 0;
    }

    VRK::Internal::ShowMessageBoxFn mPrevious;
};

}  // namespace QvTest

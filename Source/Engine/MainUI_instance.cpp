// The facade's single instance: made on first use, destroyed on release (and at exit).
#include "Source/Engine/MainUI.h"

#include <memory>

namespace {

// The facade while it exists: made by the first i(), destroyed by release() (and at exit).
std::unique_ptr<MainUI>& Instance()
{
    static std::unique_ptr<MainUI> instance;
    return instance;
}

}  // namespace

MainUI* MainUI::i()
{
    std::unique_ptr<MainUI>& instance = Instance();
    if (instance == nullptr)
        instance.reset(new MainUI);
    return instance.get();
}

bool MainUI::isCreated() { return Instance() != nullptr; }

void MainUI::release() { Instance().reset(); }

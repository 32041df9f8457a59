// The legacy program's movie factory as far as the interface reaches it: made at start-up, it
// opens no movie yet, so an element's background movie is never created and its background
// graphic shows, until the legacy sound, chatter and movies bring the WebM player.
#include "src/Shared/Cross/Video/VideoInterface.h"

namespace {

// stand-in: qv_videointerface_prevel
class NoVideoInterface final : public VideoInterface {
public:
    Video* CreateVideo(const char*, void*, int, float) override { return nullptr; }
    Video* CreateVideo(LuaConfig&, void*, int) override { return nullptr; }
    void SetMovieVolume(float) override {}
    bool Initialize() override { return true; }
    bool DeInitialize() override { return true; }
};

}  // namespace

VideoInterface* VideoInterface::ms_instance = nullptr;

bool VideoInterface::InitInterface()
{
    if (ms_instance == nullptr)
        ms_instance = new NoVideoInterface();
    return true;
}

bool VideoInterface::ExitInterface()
{
    if (ms_instance == nullptr)
        return true;
    const bool result = ms_instance->DeInitialize();
    delete ms_instance;
    ms_instance = nullptr;
    return result;
}

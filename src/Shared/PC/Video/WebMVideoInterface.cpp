/*
 * Makes the WebM players behind the common video interface. A player is handed out only once its
 * Open has succeeded; otherwise the reason is logged, the player deleted and null returned.
 */
#include "src/Shared/PC/Video/WebMVideoInterface.h"

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/PC/Video/WebMVideo.h"

bool VideoInterface::InitInterface()
{
    // A repeated call keeps the existing factory and reports success.
    if (ms_instance != nullptr)
        return true;
    ms_instance = new WebMVideoInterface;
    return ms_instance->Initialize();
}

Video* WebMVideoInterface::CreateVideo(const char* path, void* buffer, int length, float volumeMultiplier)
{
    WebMVideo* video = new WebMVideo;
    if (video->Open(path, buffer, length, volumeMultiplier) != 0) {
        // The message is read before the delete, while the player that supplies it still exists.
        dbTracefAux("movie %s: %s", path != nullptr ? path : "(null)", video->OpenError());
        delete video;
        return nullptr;
    }
    return video;
}

Video* WebMVideoInterface::CreateVideo(LuaConfig& table, void* buffer, int length)
{
    WebMVideo* video = new WebMVideo;
    if (video->Open(table, buffer, length) != 0) {
        dbTracefAux("movie: %s", video->OpenError());
        delete video;
        return nullptr;
    }
    return video;
}

// One value shared by all players; their audio threads pick it up with the next batch of samples.
void WebMVideoInterface::SetMovieVolume(float volume) { WebMVideo::m_flMasterAudioVolume = volume; }

bool VideoInterfaceStartup() { return VideoInterface::InitInterface(); }
bool VideoInterfaceShutdown() { return VideoInterface::ExitInterface(); }

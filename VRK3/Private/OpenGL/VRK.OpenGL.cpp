/*
 * Finds out which graphics card stands behind each display and how much video memory the card has.
 * VRK_TriggerGPUSwitch, called from BeforeRun, makes Instance build the device list, which opens a
 * temporary window and an OpenGL context on one display after another and stores the card's PCI
 * identity. The list is then kept for the life of the process. The memory query is independent of
 * the list and reads the DRM folder afresh on each call.
 */
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "VRK3/Private/OpenGL/VRK.OpenGL.h"

#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <climits>
#include <cstring>
#include <fstream>
#include <mutex>

#include "VRK3/Private/VRK.Cursor.h"
#include "VRK3/Private/VRK.Display.h"
#include "VRK3/Private/VRK.Error.h"
#include "VRK3/Private/VRK.SDL.h"
#include "VRK3/Private/VRK.Window.h"

namespace {

// Held while Instance builds the list, so a second thread waits for the finished one. It is not
// recursive: nothing called from the list's constructor may call Instance.
std::mutex sDisplayDeviceListMutex;
bool sbGPUSwitchTriggered = false;
int sBuildCount = 0;

constexpr unsigned kGLRenderer = 0x1F01;

// The renderer string of the calling thread's current context, or empty.
std::string CurrentRenderer()
{
    using GetStringFn = const unsigned char* (*)(unsigned);
    // Looked up through SDL rather than linked. A context must be current on this thread.
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString != nullptr ? getString(kGLRenderer) : nullptr;
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// True means that the file could be opened; its first line may still be empty.
bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::getline(in, text);
    return true;
}

}  // namespace

CVRKDisplayDeviceList::CVRKDisplayDeviceList()
{
    ++sBuildCount;
    // The displays must already be initialised; Run calls VRK_Display::Init before BeforeRun leads
    // here.
    const int count = VRK::VRK_Display::GetCount();
    mDevices.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SDL_Window* window = VRK::VRK_Window::CreateTemp(i);
        SDL_GLContext context = window != nullptr ? VRK::SDL::CreateGlContext(window, 0, 0, 0, false) : nullptr;
        if (context == nullptr) {
            if (window != nullptr)
                VRK::VRK_Window::Destroy(window);
            VRK::ErrorDie("kErrFatalErrorNotCaught", "CreateTestWindowAndGLContext failed");
        }
        const uint32_t displayId = VRK::SDL::GetCGDirectDisplayID(window);
        // The renderer of the new context stands for the display's renderer; a context that
        // names none cannot be matched with a graphics card.
        if (CurrentRenderer().empty()) {
            SDL_GL_DeleteContext(context);
            VRK::VRK_Window::Destroy(window);
            VRK::ErrorDie("kErrFatalErrorNotCaught", "Renderer index not found");
        }
        DisplayDevice& device = mDevices[static_cast<size_t>(i)];
        device.display = i;
        // The result can be ignored: on failure the record is not written, so its initial zeros
        // stay and VendorID answers 0.
        GetPCIDisplayInfo(displayId, &device.pci);
        // The context goes before the window it was created on, and both go before the next
        // display's turn.
        SDL_GL_DeleteContext(context);
        VRK::VRK_Window::Destroy(window);
    }
}

CVRKDisplayDeviceList& CVRKDisplayDeviceList::Instance()
{
    std::lock_guard<std::mutex> lock(sDisplayDeviceListMutex);
    // Held by pointer so that no destructor runs at exit and references handed out earlier stay
    // valid.
    static CVRKDisplayDeviceList* sList = new CVRKDisplayDeviceList();
    return *sList;
}

int CVRKDisplayDeviceList::BuildCount() { return sBuildCount; }

const CVRKDisplayDeviceList::DisplayDevice* CVRKDisplayDeviceList::Device(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &mDevices[static_cast<size_t>(index)];
}

uint32_t CVRKDisplayDeviceList::VendorID(int index) const
{
    const DisplayDevice* device = Device(index);
    return device != nullptr ? device->pci.vendorID : 0;
}

void VRK_TriggerGPUSwitch()
{
    if (sbGPUSwitchTriggered)
        return;
    // Set before the build, so a call arriving during it returns at once. The flag is a plain bool
    // without a lock.
    sbGPUSwitchTriggered = true;
    // VRK_NSCursorSetVisible acts only on the UI thread; from another thread the pointer would
    // stay as it is during the build.
    VRK::VRK_NSCursorSetVisible(false);
    CVRKDisplayDeviceList::Instance();
    VRK::VRK_NSCursorSetVisible(true);
}

bool VRK::Internal::DeviceTextureAndVideoMemFrom(const std::string& drmFolder, int* textureMemory, int* videoMemory)
{
    // Cleared before the search so that the outputs are 0 on the false return too.
    if (textureMemory != nullptr)
        *textureMemory = 0;
    if (videoMemory != nullptr)
        *videoMemory = 0;
    std::vector<std::string> cards;
    if (DIR* folder = opendir(drmFolder.c_str())) {
        while (dirent* entry = readdir(folder)) {
            // cardN only: cardN-<connector> entries are outputs, renderDN the render nodes.
            const char* name = entry->d_name;
            // The digits must reach the end of the name: "card0" passes (1 of 1 characters),
            // "card0-HDMI-A-1" does not (1 of 10), and the test of name[4] rejects a bare "card".
            if (std::strncmp(name, "card", 4) == 0 && name[4] != 0 &&
                std::strspn(name + 4, "0123456789") == std::strlen(name + 4))
                cards.push_back(name);
        }
        closedir(folder);
    }
    // This is text order, not numeric order: "card10" comes before "card2".
    VRK::StdLib::Sort::sort(cards.begin(), cards.end(), std::less<std::string>());
    for (const std::string& card : cards) {
        const std::string device = drmFolder + "/" + card + "/device";
        // A card without a driver link is not bound to a driver and is skipped.
        if (access((device + "/driver").c_str(), F_OK) != 0)
            continue;
        std::string text;
        long long bytes = 0;
        if (ReadText(device + "/mem_info_vram_total", text))
            bytes = std::strtoll(text.c_str(), nullptr, 0);
        // The outputs are ints, so 8 GiB (8589934592) is given as 2147483647; a negative number
        // becomes 0.
        const int value = static_cast<int>(std::clamp<long long>(bytes, 0, INT_MAX));
        if (textureMemory != nullptr)
            *textureMemory = value;
        if (videoMemory != nullptr)
            *videoMemory = value;
        // The first bound card ends the search even when its driver reports no memory, so true can
        // come with 0 bytes.
        return true;
    }
    return false;
}

bool GetDeviceTextureAndVideoMem(uint32_t, int* textureMemory, int* videoMemory)
{
    // One card serves every display here.
    return VRK::Internal::DeviceTextureAndVideoMemFrom("/sys/class/drm", textureMemory, videoMemory);
}

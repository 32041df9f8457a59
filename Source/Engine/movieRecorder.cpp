/*
 * Owns the single movie recorder, which numbers captured frames as image files and steps game time
 * at a fixed rate while it records. Recording starts from the command line at startup or through
 * the free functions; both reach start(), which sizes the pixel buffers, picks the first free
 * frame number and hooks a callback that runs the capture at the end of a rendered frame. stop()
 * undoes the hook and the fixed step. The output folder and file type have to be chosen before
 * start(), because the buffers and the first number depend on them.
 */
#include "Source/Engine/movieRecorder.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/FileIO/FileStream.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/ScreenshotFile.h"
#include "VRK3/Private/VRK.File.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

MovieRecorder* s_recorder = nullptr;
// Whether the "recorder" alias was added (it stays for the rest of the run).
bool g_pathSet = false;

void movieRecorderFrameCallback()
{
    if (s_recorder != nullptr)
        s_recorder->frameCapture();
}

// Types other than 0 and 1 get an empty extension, and start() allocates no buffer for them.
const char* Extension(int32_t type) { return type == 0 ? "jpg" : type == 1 ? "tga" : ""; }

// The frames already in the folder the recording goes to ("recorder:" once set up, else
// "screen:"), so that a new recording continues after them.
int32_t NextFrameNumber(const std::string& folder, int32_t type)
{
    char pattern[kPathMax + 1];
    std::snprintf(pattern, sizeof(pattern), "%s%s\\frame*.%s", g_pathSet ? "recorder:" : "screen:", folder.c_str(),
                  Extension(type));
    return static_cast<int32_t>(NextNumberedFile(pattern, "frame"));
}

}  // namespace

MovieRecorder* MovieRecorder::instance()
{
    if (s_recorder == nullptr)
        s_recorder = new MovieRecorder;
    return s_recorder;
}

// Unlike instance(), this never creates the recorder, so it returns null before first use and
// after destroy().
MovieRecorder* MovieRecorder::current() { return s_recorder; }

void MovieRecorder::destroy()
{
    // Stopping first unhooks the frame callback and resets the fixed step, neither of which
    // deleting the object here would show.
    if (s_recorder != nullptr)
        s_recorder->stop();
    delete s_recorder;
    s_recorder = nullptr;
}

bool MovieRecorder::start(const char* folder, float rate)
{
    // A zero rate has to be refused because the step below is 1 / rate. A second start is refused
    // too, so a running recording keeps its buffers and numbering.
    if (rate == 0.0f || m_recording)
        return false;
    WindowInterface* window = WindowInterface::i();
    // Without a window, or with one of zero size, the frame counts as 1 x 1, so the buffers are
    // never empty.
    m_width = window != nullptr ? std::max(1, window->getWidth()) : 1;
    m_height = window != nullptr ? std::max(1, window->getHeight()) : 1;
    // Type 1 holds one element per pixel and type 0 three: 1920 x 1080 gives 2,073,600 and
    // 6,220,800. The Max buffers exist only for over-exposure.
    const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    if (m_fileType == 1) {
        m_rgba.assign(pixels, 0u);
        if (m_overExpose)
            m_rgbaMax.assign(pixels, 0u);
    } else if (m_fileType == 0) {
        m_rgb.assign(pixels * 3, 0);
        if (m_overExpose)
            m_rgbMax.assign(pixels * 3, 0);
    }
    m_folder = folder != nullptr ? folder : "";
    m_nextFrame = NextFrameNumber(m_folder, m_fileType);
    gameRendererRegisterEndFrameCB(movieRecorderFrameCallback);
    m_recording = true;
    // At 24 frames a second each step is about 0.0417 s, however long a frame takes to render and
    // save.
    taskSetFixedTimeElapsed(1.0f / rate);
    return true;
}

// Works when nothing is recording as well: only the log line depends on the flag, and the result
// is true either way.
bool MovieRecorder::stop()
{
    if (m_recording)
        dbTracefAux("MovieRecorder: stopped before frame %d", m_nextFrame);
    m_recording = false;
    m_rgb.clear();
    m_rgbMax.clear();
    m_rgba.clear();
    m_rgbaMax.clear();
    taskSetFixedTimeElapsed(0.0f);
    gameRendererUnregisterEndFrameCB(movieRecorderFrameCallback);
    return true;
}

// For folder "demo", number 7 and type 0 this gives "screen:demo\frame00007.jpg". Five digits are
// a minimum width, so 123456 is written in full. The alias must match the one NextFrameNumber
// searches, or numbering would not continue from the files written.
void MovieRecorder::makeMovieFrameName(char* out, size_t size, const char* folder, unsigned number) const
{
    if (g_pathSet)
        std::snprintf(out, size, "recorder:%s\\frame%05u.%s", folder != nullptr ? folder : "", number,
                      Extension(m_fileType));
    else
        std::snprintf(out, size, "%s%s\\frame%05u.%s", "screen:", folder != nullptr ? folder : "", number,
                      Extension(m_fileType));
}

void movieRecorderStart(const char* name, float framesPerSecond)
{
    MovieRecorder::instance()->start(name, framesPerSecond);
}

void movieRecorderStop()
{
    MovieRecorder::instance()->stop();
}

void movieFileType(uint32_t type)
{
    // The parameter is unsigned, so a negative value arrives as a large one and is ignored like
    // any other unknown type.
    if (type <= 1)
        MovieRecorder::instance()->setFileType(static_cast<int32_t>(type));
}

void movieOverExpose(bool overExpose)
{
    MovieRecorder::instance()->setOverExpose(overExpose);
}

void movieOutputDirectory(const char* folder)
{
    // The first folder that succeeds holds for the run; later calls do nothing. After a failure
    // another call may try again.
    if (folder == nullptr || folder[0] == '\0' || g_pathSet)
        return;
    FilePathHD* source = FilePathHD::Create(folder, SM_ReadWrite);
    if (source != nullptr && FilePath::AddAlias("recorder", "recorder data", 200, source, false)) {
        g_pathSet = true;
        return;
    }
    // Reached only when the alias was not added, so the source is still this function's to delete;
    // deleting null does nothing.
    delete source;
    dbTracefAux("GAME -- Failed to setup filepath aliases");
}

bool movieRecorderStartup()
{
    MovieRecorder* recorder = MovieRecorder::instance();
    std::string folder;
    if (CmdLine::Get("movieRecord", folder) && !folder.empty()) {
        float rate = 24.0f;
        CmdLine::Get("movieFPS", rate);
        if (recorder->start(folder.c_str(), rate)) {
            char where[kPathMax + 1];
            // start() has already set the next number, so this names the first file the recording
            // will write.
            recorder->makeMovieFrameName(where, sizeof(where), folder.c_str(),
                                         static_cast<unsigned>(recorder->nextFrame()));
            char windows[kPathMax + 1];
            std::snprintf(windows, sizeof(windows), "%s", where);
            // The folder on disk, as the file layer will open it.
            char disk[1024] = "";
            // If the conversion fails, the disk path stays empty and the log shows empty brackets.
            if (FilePath::ConvertFromAlias(windows, SM_Write, false))
                DOS2MacPath(windows, disk);
            dbTracefAux("MovieRecorder: recording at %g frames a second from %s (%s)", rate, where, disk);
        } else {
            dbTracefAux("MovieRecorder: \"%s\" at %g frames a second refused", folder.c_str(), rate);
        }
    }
    // A refused recording is only logged; startup still succeeds.
    return true;
}

bool movieRecorderShutdown()
{
    MovieRecorder::destroy();
    return true;
}

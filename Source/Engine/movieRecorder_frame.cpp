// A movie frame: the frame just drawn read back and written as the recording's next numbered
// file (TGA or JPEG), keeping the brightest values seen with over-expose.
#include "Source/Engine/movieRecorder.h"
#include "Source/Engine/movieRecorder_pixels.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Source/Engine/ScreenShot.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FileStream.h"
#include "Source/Render/Objects/ImageFile.h"
#include "Source/Render/Objects/ScreenshotFile.h"
#include "src/Shared/Cross/Debug/Debug.h"

void MovieRecorder::frameCapture()
{
    if (!m_recording || (m_rgb.empty() && m_rgba.empty()))
        return;
    char name[kPathMax + 1];
    makeMovieFrameName(name, sizeof(name), m_folder.c_str(), static_cast<unsigned>(m_nextFrame));
    if (m_fileType == 1) {
        FileStream file;
        if (!file.Open(name, SM_Write)) {
            dbTracefAux("MovieRecorder: %s cannot be written; the number is used again", name);
            return;
        }
        movieRecorderReadFrame(m_width, m_height, true, m_rgba.data());
        if (m_overExpose) {
            const auto sum = [](unsigned p) { return (p & 0xff) + ((p >> 8) & 0xff) + ((p >> 16) & 0xff) + (p >> 24); };
            for (size_t i = 0; i < m_rgba.size(); ++i)
                if (sum(m_rgbaMax[i]) < sum(m_rgba[i]))
                    m_rgbaMax[i] = m_rgba[i];
        }
        imageWriteTarga(file, m_width, m_height, m_overExpose ? m_rgbaMax.data() : m_rgba.data());
        file.Close();
    } else {
        char path[kPathMax + 1];
        std::snprintf(path, sizeof(path), "%s", name);
        if (!FilePath::ConvertFromAlias(path, SM_Write, false) || !screenshotCanCreate(path)) {
            dbTracefAux("MovieRecorder: %s cannot be written; the number is used again", name);
            return;
        }
        movieRecorderReadFrame(m_width, m_height, false, m_rgb.data());
        if (m_overExpose)
            for (size_t i = 0; i < m_rgb.size(); ++i)
                m_rgbMax[i] = std::max(m_rgbMax[i], m_rgb[i]);
        // The writer turns its buffer top first: hand it a copy, so that the brightest values
        // stay in frame order for the next frame.
        std::vector<unsigned char> picture = m_overExpose ? m_rgbMax : m_rgb;
        screenshotSave(path, picture.data(), m_width, m_height);
    }
    ++m_nextFrame;
}

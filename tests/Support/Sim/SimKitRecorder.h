// The kit's witnesses: the diagnostics' lines, and the stand-ins' calls in the order they came.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/Support/StandInRecorder.h"

namespace SimKit {

// Captures the diagnostics' lines while it lives (and silences error boxes); a fatal report shows
// as its message followed by its banner (kFatalBanner, or kFatalExitBanner during the
// application's start-up).
class Diagnostics {
public:
    Diagnostics();
    ~Diagnostics();
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& text) const;
    size_t fatalCount() const;
    void clear() { m_lines.clear(); }

private:
    static void Handler(const char** pieces, uint32_t count, uint32_t key);
    static Diagnostics* s_current;
    std::vector<std::string> m_lines;
};

// The stand-ins' call recorder (tests/Support/StandInRecorder.h).
using CallRecorder = QvTest::StandInRecorder;

}  // namespace SimKit

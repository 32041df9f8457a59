// The kit's witness of the diagnostics' lines.
#include "tests/Support/Sim/SimKitRecorder.h"

#include "src/Shared/Cross/Debug/Debug.h"

namespace SimKit {

// Diagnostics ---------------------------------------------------------------------------------

Diagnostics* Diagnostics::s_current = nullptr;

Diagnostics::Diagnostics()
{
    // The handler is a static function without an object of its own, so this pointer tells it
    // where the lines go.
    s_current = this;
    dbSilentErrors(true);
    dbOutputHandlerAdd(&Diagnostics::Handler);
}

Diagnostics::~Diagnostics()
{
    dbOutputHandlerRmv(&Diagnostics::Handler);
    // A later instance that has taken over the pointer keeps it.
    if (s_current == this)
        s_current = nullptr;
}

void Diagnostics::Handler(const char** pieces, uint32_t count, uint32_t)
{
    if (s_current == nullptr)
        return;
    // Each piece becomes its own entry, so contains() does not find text that spans two pieces.
    for (uint32_t i = 0; i < count; ++i)
        s_current->m_lines.emplace_back(pieces[i]);
}

bool Diagnostics::contains(const std::string& text) const
{
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

size_t Diagnostics::fatalCount() const
{
    size_t n = 0;
    // Whole entries are compared: a message that merely quotes a banner is not counted.
    for (const std::string& line : m_lines)
        n += line == kFatalBanner || line == kFatalExitBanner ? 1 : 0;
    return n;
}

}  // namespace SimKit

/*
 * Compares a running count of fatal reports with its value at construction, so Seen turns true
 * once the output handler has counted one since then.
 */
#include "Source/Engine/RenderAnim/ChunkFatalWatch.h"

#include <cstdint>

#include "src/Shared/Cross/Debug/Debug.h"

namespace {

int gFatalReports = 0;

void CountFatal(const char** pieces, uint32_t count, uint32_t)
{
    if (dbIsFatalReport(pieces, count))
        ++gFatalReports;
}

}  // namespace

namespace ModelChunks {

FatalWatch::FatalWatch() : m_before(gFatalReports) { dbOutputHandlerAdd(&CountFatal); }

FatalWatch::~FatalWatch() { dbOutputHandlerRmv(&CountFatal); }

bool FatalWatch::Seen() const { return gFatalReports != m_before; }

}  // namespace ModelChunks

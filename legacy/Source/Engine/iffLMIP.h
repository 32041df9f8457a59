// The "LMIP" chunks of the legacy chunk files, skipped when loading quickly (option "quickLoad").
#pragma once

// When set, the "LMIP" chunk handler returns at once without reading the chunk.
extern bool gQuickLoad_SkipIffHandleLMIP;

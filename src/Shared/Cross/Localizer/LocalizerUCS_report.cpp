/*
 * Traces the path of a file whose line lacks an id.
 */
#include "src/Shared/Cross/Localizer/LocalizerUCS.h"

#include "src/Shared/Cross/Debug/Debug.h"

void LocalizerResourceUCS::ReportUnparsed(const char* path)
{
    dbTracefAux("LOCALIZER -- Failed to parse localized file %s", path);
}

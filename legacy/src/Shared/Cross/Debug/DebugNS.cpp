/*
 * Formats a message into a stack buffer, trims its end and passes it on as an argument, not as a
 * format.
 */
#include "src/Shared/Cross/Debug/DebugNS.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "src/Shared/Cross/Debug/Debug.h"

void dbTracefAuxNS(const char* format, ...)
{
    char text[1024];
    text[0] = '\0';
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
    }
    size_t length = std::strlen(text);
    // The cast matters: isspace is undefined for negative char values.
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1])))
        text[--length] = '\0';
    dbTracefAux("%s", text);
}

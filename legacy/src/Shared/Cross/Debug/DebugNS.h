// A trace of text formatted by the caller's own rules: the result is traced as it stands, never
// read as a format again (a '%' in a name or a path stays a '%').
#pragma once

// Formats into at most 1024 bytes, removes trailing white space and traces the result as one line.
void dbTracefAuxNS(const char* format, ...) __attribute__((format(printf, 1, 2)));

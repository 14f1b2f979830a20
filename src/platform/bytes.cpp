/*
 * Forwards to memcpy and memset, so copied ranges must not overlap.
 */
#include "platform/bytes.h"

#include <cstring>

void CopyBytes(void* to, const void* from, std::size_t n) { std::memcpy(to, from, n); }

void ClearBytes(void* to, std::size_t n) { std::memset(to, 0, n); }

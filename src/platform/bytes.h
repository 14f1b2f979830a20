#pragma once
// Copies and clears of whole objects out of line: given a size it knows, the compiler copies and clears by rep
// movs and rep stos, slow on stretches of a few kilobytes; the library's own routines are not.
#include <cstddef>

void CopyBytes(void* to, const void* from, std::size_t n);
void ClearBytes(void* to, std::size_t n);

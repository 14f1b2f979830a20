#include "platform/lazylibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace {
// The library opened with `mode`; null when it cannot be, and the reason said.
void* OpenSaying(const char* file, int mode) {
    void* library = dlopen(file, mode | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        std::fprintf(stderr, "%s could not be opened: %s\n", file, why ? why : "not found");
    }
    return library;
}
}  // namespace

namespace lazylib {

void* Open(const char* file) { return OpenSaying(file, RTLD_NOW); }

void* Find(void* library, const char* file, const char* name) {
    void* call = dlsym(library, name);
    if (!call) std::fprintf(stderr, "%s could not be opened: it has no %s\n", file, name);
    return call;
}

void Close(void* library) { dlclose(library); }

bool Present(const char* file, const char* name) {
    // Lazy binding: only what the check needs is resolved.
    void* library = OpenSaying(file, RTLD_LAZY);
    if (!library) return false;
    const bool found = Find(library, file, name) != nullptr;
    dlclose(library);
    return found;
}

}  // namespace lazylib

#include "platform/lazylibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace lazylib {

void* Open(const char* file) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        std::fprintf(stderr, "%s could not be opened: %s\n", file, why ? why : "not found");
    }
    return library;
}

void* Find(void* library, const char* file, const char* name) {
    void* call = dlsym(library, name);
    if (!call) std::fprintf(stderr, "%s could not be opened: it has no %s\n", file, name);
    return call;
}

void Close(void* library) { dlclose(library); }

bool Present(const char* file, const char* name) {
    // Lazy binding: only what the check needs is resolved.
    void* library = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        std::fprintf(stderr, "%s could not be opened: %s\n", file, why ? why : "not found");
        return false;
    }
    const bool found = Find(library, file, name) != nullptr;
    dlclose(library);
    return found;
}

}  // namespace lazylib

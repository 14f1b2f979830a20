#pragma once
// Libraries only some runs need, opened by their versioned file names (libNAME.so.N) at their first use instead
// of linked: a start that never uses one does not load it, nor the libraries it needs, nor runs their
// constructors. A user names the calls it makes (declared by the library's own header) in a table that is filled
// by name when the library is opened:
//
//   #define TAVOLINE_FOO_CALLS(X) X(foo_open) X(foo_close)
//   TAVOLINE_LAZY_CALLS(FooCalls, TAVOLINE_FOO_CALLS);
//   const FooCalls* Foo() { return lazylib::Calls<FooCalls>("libfoo.so.1"); }
//
// Calls gives the table, filled at its first call; null from then on when the library or one of the calls is
// missing (said once on the error output), and the user goes without it as without the library's data.
namespace lazylib {

// The library opened (RTLD_NOW, its symbols kept to itself); null when it cannot be, and the reason said.
void* Open(const char* file);
// A call of an open library; null when it has none of the name, and that said.
void* Find(void* library, const char* file, const char* name);
void Close(void* library);
// Whether the library opens and has the call, without keeping it (what it needs is let go again); what is missing
// is said as by Open and Find.
bool Present(const char* file, const char* name);

template <typename Table>
const Table* Calls(const char* file) {
    static const Table* const calls = [file]() -> const Table* {
        void* library = Open(file);
        if (!library) return nullptr;
        // handle: the library's calls, filled once when it is opened.
        static Table loaded;
        if (loaded.Fill(library, file)) return &loaded;
        Close(library);
        return nullptr;
    }();
    return calls;
}

}  // namespace lazylib

#define TAVOLINE_LAZY_POINTER(name) decltype(&::name) name = nullptr;
#define TAVOLINE_LAZY_FIND(name)                                                           \
    name = reinterpret_cast<decltype(&::name)>(::lazylib::Find(library, file, #name)); \
    if (!name) return false;
#define TAVOLINE_LAZY_CALLS(Table, CALLS)                                \
    struct Table {                                                       \
        CALLS(TAVOLINE_LAZY_POINTER)                                     \
        bool Fill(void* library, const char* file) {                     \
            CALLS(TAVOLINE_LAZY_FIND)                                    \
            return true;                                                 \
        }                                                                \
    }

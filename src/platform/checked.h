/*
 * Indexing goes through Slot, which tests the index and turns it into a zero-based offset, while
 * Fill and iteration reach the array directly.
 */
#pragma once
// Fixed arrays with the bounds their declarations name (Hand(1 To 14) is Checked<int, 1, 14>); an index
// outside raises error 9, which the procedure's Guard reports.
#include <array>
#include <cstddef>
#include <source_location>

#include "platform/errors.h"

template <class T, int Lo, int Hi>
class Checked {
    static_assert(Hi >= Lo);

public:
    static constexpr int lower = Lo;
    static constexpr int upper = Hi;
    static constexpr std::size_t count = static_cast<std::size_t>(Hi - Lo + 1);

    T& operator[](int i) { return items[Slot(i)]; }
    const T& operator[](int i) const { return items[Slot(i)]; }
    // The default argument is evaluated at the call, so a failure carries the caller's line;
    // operator[] passes its own line in this header.
    T& operator()(int i, std::source_location where = std::source_location::current()) {
        return items[Slot(i, where)];
    }
    static constexpr bool InRange(int i) { return i >= Lo && i <= Hi; }
    void Fill(const T& v) { items.fill(v); }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    bool operator==(const Checked&) const = default;

private:
    static std::size_t Slot(int i, std::source_location where = std::source_location::current()) {
        // With bounds 1 to 14, index 1 gives slot 0 and 14 gives 13; 0 and 15 throw.
        if (i < Lo || i > Hi) throw ProcFailure(errSubscript, {}, where);
        return static_cast<std::size_t>(i - Lo);
    }
    // The braces value-initialise the elements, so numbers start at 0.
    std::array<T, count> items{};
};

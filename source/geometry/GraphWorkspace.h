#pragma once
// Per-thread store of spare record buffers for the area operations.
//
// A fill resolution or boolean operation needs several large arrays (result records, sweep
// nodes, the crossing queue). Handing them back to the system after every operation makes the
// next one fault every page in again, which costs more than the sweep itself on large graphs.
// Buffers released here stay with the thread, cleared but not freed, and serve the next request
// of at least their size. Small buffers are left to the allocator, which reuses them cheaply.

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace graph_workspace {

/// Buffers under this many bytes are not kept.
constexpr std::size_t kMinKeptBytes = 16 * 1024;
/// Buffers over this many bytes are not kept (a thread does not hoard a huge one-off).
constexpr std::size_t kMaxKeptBytes = 256u * 1024 * 1024;
/// Spare buffers kept per record type and thread.
constexpr int kSparesPerType = 6;

namespace detail {

// Set while the current thread's stores may be used; cleared when the thread's first store is
// destroyed at thread exit (a graph destroyed later then frees its buffers normally).
inline thread_local bool tStoresAlive = true;

template <class T>
struct SpareStore {
    std::array<std::vector<T>, kSparesPerType> spares;
    ~SpareStore() { tStoresAlive = false; }
};

template <class T>
SpareStore<T>& Store()
{
    static thread_local SpareStore<T> store;
    return store;
}

template <class T>
bool WorthKeeping(std::size_t capacity)
{
    const std::size_t bytes = capacity * sizeof(T);
    return bytes >= kMinKeptBytes && bytes <= kMaxKeptBytes;
}

}  // namespace detail

/// Gives the buffer of v to the thread's store (v is left empty, without a buffer). A store that
/// is full keeps its largest buffers.
template <class T>
void Release(std::vector<T>& v)
{
    if (!detail::tStoresAlive || !detail::WorthKeeping<T>(v.capacity())) {
        std::vector<T>().swap(v);
        return;
    }
    v.clear();
    auto& spares = detail::Store<T>().spares;
    std::vector<T>* smallest = &spares[0];
    for (std::vector<T>& s : spares)
        if (s.capacity() < smallest->capacity())
            smallest = &s;
    if (smallest->capacity() < v.capacity())
        smallest->swap(v);
    std::vector<T>().swap(v);
}

/// Makes sure v can hold `count` records without reallocating, taking the smallest spare buffer
/// that is large enough when v's own is not. The records of v are kept.
template <class T>
void Reserve(std::vector<T>& v, std::size_t count)
{
    if (v.capacity() >= count)
        return;
    if (detail::tStoresAlive && detail::WorthKeeping<T>(count)) {
        auto& spares = detail::Store<T>().spares;
        std::vector<T>* best = nullptr;
        for (std::vector<T>& s : spares)
            if (s.capacity() >= count && (!best || s.capacity() < best->capacity()))
                best = &s;
        if (best) {
            std::vector<T> taken;
            taken.swap(*best);
            taken.assign(v.begin(), v.end());
            v.swap(taken);
            Release(taken);
            return;
        }
    }
    v.reserve(count);
}

/// Resizes v to at least `count` records (new ones value-initialised), taking a spare buffer
/// when v's own is too small.
template <class T>
void GrowTo(std::vector<T>& v, std::size_t count)
{
    if (v.size() >= count)
        return;
    Reserve(v, count);
    v.resize(count);
}

/// A zero-filled scratch array of n records whose buffer comes from, and goes back to, the
/// thread's store.
template <class T>
class Scratch {
public:
    explicit Scratch(std::size_t n) { GrowTo(records, n); }
    ~Scratch() { Release(records); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<T> records;
};

}  // namespace graph_workspace

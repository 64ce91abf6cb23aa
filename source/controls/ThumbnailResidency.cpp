/*
 * Has two independent parts. LoadOrder is a static function that lists item indices in rendering
 * order. The rest is a record of held picture sizes keyed by opaque pointers. m_order keeps the
 * entries most recently shown first. m_index maps each key to its list node, so Touch and Forget
 * need no search. m_bytes is the sum of the entries' sizes, and Trim empties entries from the back
 * of the list.
 */
#include "controls/ThumbnailResidency.h"

#include <algorithm>

std::vector<int> ThumbnailResidency::LoadOrder(int first, int end, int columns, int count, int rowsAhead,
                                               int rowsBehind) {
    std::vector<int> order;
    columns = std::max(1, columns);
    // A negative first becomes 0 and end is never below first; a count of 0 or less yields an
    // empty order.
    first = std::clamp(first, 0, std::max(0, count));
    end = std::clamp(end, first, std::max(0, count));
    order.reserve(size_t(end - first) + size_t(std::max(0, rowsAhead) + std::max(0, rowsBehind)) * size_t(columns));
    for (int index = first; index < end; ++index) order.push_back(index);
    // Read-ahead counts items past `end`, not whole rows: end 12 with 4 columns and 2 rows ahead
    // adds 12 to 19.
    const long long aheadEnd = std::min<long long>(count, end + static_cast<long long>(std::max(0, rowsAhead)) * columns);
    for (long long index = end; index < aheadEnd; ++index) order.push_back(int(index));
    // Rows above, the nearest first, each in index order.
    for (int row = 1; row <= rowsBehind; ++row) {
        // Rows step back from `first`; a partial row reaching below 0 is clipped, and once a whole
        // row lies below 0 the rest would too. Example: first 4 with 4 columns adds 0 to 3, then
        // stops.
        const long long rowStart = static_cast<long long>(first) - static_cast<long long>(row) * columns;
        const long long rowEnd = rowStart + columns;
        if (rowEnd <= 0) break;
        for (long long index = std::max<long long>(0, rowStart); index < rowEnd; ++index) order.push_back(int(index));
    }
    return order;
}

void ThumbnailResidency::Loaded(const void* key, size_t bytes) {
    // Forgetting first makes a second record of the same key replace its size rather than add to
    // it.
    Forget(key);
    if (bytes == 0) return;
    m_order.push_front({key, bytes});
    // List iterators stay valid across splice and across erasing other nodes, which is what lets
    // the map store them.
    m_index.emplace(key, m_order.begin());
    m_bytes += bytes;
}

void ThumbnailResidency::Touch(const void* key) {
    const auto found = m_index.find(key);
    if (found == m_index.end()) return;
    m_order.splice(m_order.begin(), m_order, found->second);
}

void ThumbnailResidency::Forget(const void* key) {
    const auto found = m_index.find(key);
    if (found == m_index.end()) return;
    m_bytes -= found->second->bytes;
    m_order.erase(found->second);
    m_index.erase(found);
}

void ThumbnailResidency::Clear() {
    m_order.clear();
    m_index.clear();
    m_bytes = 0;
}

std::vector<const void*> ThumbnailResidency::Trim(size_t keep) {
    std::vector<const void*> emptied;
    // When the `keep` newest entries alone exceed the budget, the loop stops with the held bytes
    // still above it.
    while (m_bytes > m_budget && m_order.size() > keep) {
        // Copied, because Forget erases the node that back() refers to.
        const Entry oldest = m_order.back();
        emptied.push_back(oldest.key);
        Forget(oldest.key);
    }
    return emptied;
}

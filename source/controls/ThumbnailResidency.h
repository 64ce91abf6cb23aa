#pragma once
// Which thumbnails of a grid hold a rendered picture, and which to render next. A grid renders
// pictures only for its window: the rows in view, first, then a few rows of read-ahead; items
// further away are rendered when they are scrolled to. The pictures a grid holds are kept in
// least-recently-shown order within a byte budget and the oldest are emptied beyond it, so a grid
// of any size holds a bounded amount of pixels (the disk cache of thumbnails keeps more and makes
// a picture that comes back into view quick to load again). Plain data, usable without a display.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

class ThumbnailResidency {
public:
    /// The pixel memory one grid keeps for its pictures: 48 MiB (about 1,600 collection
    /// thumbnails of 72 x 72 pixels with their screen copies, or 3,000 icons of 64 x 64).
    static constexpr size_t kDefaultBudget = size_t(48) << 20;
    /// Rows of read-ahead below the rows in view, and above them.
    static constexpr int kRowsAhead = 2;
    static constexpr int kRowsBehind = 1;

    /// The items of a grid's window in the order they are to be loaded: the items in view
    /// [first, end) in index order, then up to `rowsAhead` rows below them, then up to
    /// `rowsBehind` rows above them, nearest row first; all clipped to [0, count). `columns` is
    /// the number of items in a row (at least 1).
    static std::vector<int> LoadOrder(int first, int end, int columns, int count, int rowsAhead = kRowsAhead,
                                      int rowsBehind = kRowsBehind);

    explicit ThumbnailResidency(size_t budget = kDefaultBudget) : m_budget(budget) {}

    void SetBudget(size_t bytes) { m_budget = bytes; }
    size_t GetBudget() const { return m_budget; }

    /// Records that `key` holds a picture of `bytes` (replacing an older record of it) and makes
    /// it the most recently shown. A picture of 0 bytes is not held: the key is forgotten.
    void Loaded(const void* key, size_t bytes);
    /// Makes a held picture the most recently shown; nothing for a key that holds none.
    void Touch(const void* key);
    /// The key no longer holds a picture (emptied, or its item deleted).
    void Forget(const void* key);
    /// Forgets every key.
    void Clear();
    /// The keys whose pictures are to be emptied so that the held bytes fit the budget, least
    /// recently shown first; the `keep` most recently shown are never among them. The keys
    /// returned are forgotten.
    std::vector<const void*> Trim(size_t keep);

    bool Holds(const void* key) const { return m_index.count(key) != 0; }
    size_t Count() const { return m_index.size(); }
    size_t Bytes() const { return m_bytes; }

private:
    struct Entry {
        const void* key;
        size_t bytes;
    };
    std::list<Entry> m_order;  // most recently shown first
    std::unordered_map<const void*, std::list<Entry>::iterator> m_index;
    size_t m_bytes = 0;
    size_t m_budget;
};

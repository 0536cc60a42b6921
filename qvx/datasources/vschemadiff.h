#pragma once
// One refresh of one kind of catalog row, apart from any window: the rows a catalog cursor returns
// are compared with the cached rows the refresh covers. A row found again (the first cached row
// equal to it, in cache order, this refresh's additions included) takes the fetched values and is
// announced as changed; a new row is cached and announced as added; afterwards every covered row
// not found again is announced as removed and then leaves the cache, in cache order.
//
// Fetched rows are matched through a hash over their class's equality key and removals are found
// by identity, so a refresh costs O(rows + cached rows). A removed row's slot is emptied at once
// (getters skip empty slots, so an observer never reaches a row that is gone) and the array is
// compacted once at the end.
//
// The refresh's own bookkeeping (the hash index, the rows found) lives in blocks of a scratch
// arena released together at the end: allocated node by node between the cached rows, it would
// leave one small hole per row in the heap, and a large result read later on the main thread (an
// export) pays for every hole in each allocation the driver makes.

#include "vodbcobject.h"

#include "velkit/core/vmapstringtoobarray.h"

#include <algorithm>
#include <functional>
#include <memory_resource>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace catalog
{
// What a refresh tells the observers about a row of its kind.
struct Announcements
{
    std::function<void(CVODBCObject*)> added;
    std::function<void(CVODBCObject*)> changed;
    std::function<void(CVODBCObject*)> removed; // before the row leaves the cache
};

struct TextHash
{
    using is_transparent = void; // so containers keyed by other texts can be searched by a view
    std::size_t operator()(std::wstring_view text) const { return std::hash<std::wstring_view>()(text); }
    std::size_t operator()(const CString& text) const
    {
        return (*this)(std::wstring_view(text.wc_str(), text.length()));
    }
};

// The keys as they are now, so a walk survives refreshes that add or remove keys.
template <typename Row> std::vector<CString> Keys(const CVMapStringToObArray<Row>& map)
{
    std::vector<CString> keys;
    for (auto position = map.GetFirstKeyPosition(); !map.IsEnd(position);)
        map.GetNextKey(position, keys.emplace_back());
    return keys;
}

template <typename Row> class Refresh
{
public:
    using Array = std::vector<std::unique_ptr<Row>>;
    using Map = CVMapStringToObArray<Row>;
    // Writes the key a row is filed under into key (which it reuses: no allocation per row).
    using KeyOf = void (*)(const Row& row, CString& key);

    // Rows of a kind kept in one array (tables, procedures): looked up among all of them.
    Refresh(Array& rows, Announcements say) : m_rows(&rows), m_say(std::move(say)) {}
    // Rows of a kind kept per key: looked up and filed under the key of the fetched row; the rows
    // the refresh covers are drawn from the array under scopeKey.
    Refresh(Map& rows, const CString& scopeKey, KeyOf keyOf, Announcements say)
        : m_map(&rows), m_scopeKeys{scopeKey}, m_keyOf(keyOf), m_say(std::move(say))
    {
    }
    // The same over every key: the refresh covers the rows of all arrays the map holds when it runs.
    Refresh(Map& rows, KeyOf keyOf, Announcements say)
        : m_map(&rows), m_wholeMap(true), m_keyOf(keyOf), m_say(std::move(say))
    {
    }

    // Which cached rows of the scope the refresh covers (all when unset).
    std::function<bool(const Row&)> covers;
    // Whether a fetched row that matches no cached row is cached (all when unset).
    std::function<bool(const Row&)> keeps;
    // Takes a removed row after its announcement; it deletes the row now or later (required).
    std::function<void(std::unique_ptr<Row>)> dispose;

    // Opens the cursor, runs the catalog call, fetches every row and compares. A failing step ends
    // the read there, and the rows fetched so far are all that count: every other covered row is
    // removed. Returns whether the cursor opened.
    bool Run(Row& cursor, const std::function<bool(Row&)>& call)
    {
        if (m_wholeMap)
            m_scopeKeys = Keys(*m_map);
        struct Covered
        {
            Row* row;
            std::size_t scope; // index into m_scopeKeys
            std::size_t place;
        };
        std::vector<Covered> old; // in cache order
        for (std::size_t scope = 0; scope < ScopeCount(); ++scope)
            if (Array* rows = ScopeArray(scope))
                for (std::size_t i = 0; i < rows->size(); ++i)
                    if (Row* row = (*rows)[i].get(); row && (!covers || covers(*row)))
                        old.push_back({row, scope, i});

        std::pmr::unordered_set<const Row*> found(&m_scratch);
        found.reserve(old.size());
        const bool opened = cursor.Open();
        if (opened)
        {
            if (call(cursor))
                while (cursor.Fetch())
                    found.insert(Take(cursor));
            cursor.Close();
        }

        for (const Covered& covered : old)
        {
            if (found.count(covered.row))
                continue;
            m_say.removed(covered.row);
            if (std::unique_ptr<Row> detached = Detach(covered.row, covered.scope, covered.place))
                dispose(std::move(detached));
        }
        Compact();
        return opened;
    }

private:
    // The rows of one key hash, in cache order; most hashes have one row, which needs no vector.
    struct Candidates
    {
        Row* first = nullptr;
        std::vector<Row*> more;
        void Add(Row* row) { first ? more.push_back(row) : void(first = row); }
        template <typename Test> Row* Find(Test test) const
        {
            if (first && test(first))
                return first;
            for (Row* row : more)
                if (test(row))
                    return row;
            return nullptr;
        }
    };
    using Index = std::pmr::unordered_map<std::size_t, Candidates>;

    // The one array, or the arrays under the covered keys (looked up anew each time: an observer may
    // have removed a key meanwhile).
    std::size_t ScopeCount() const { return m_rows ? 1 : m_scopeKeys.size(); }
    Array* ScopeArray(std::size_t scope) { return m_rows ? m_rows : m_map->Lookup(m_scopeKeys[scope]); }

    // The array the fetched row is filed in, null while nothing is cached under its key.
    Array* ArrayFor(const Row& fetched, const CString*& key)
    {
        static const CString none;
        if (!m_map)
        {
            key = &none;
            return m_rows;
        }
        m_keyOf(fetched, m_key);
        key = &m_key;
        return m_map->Lookup(m_key);
    }

    // The hash index over the rows under a key, built on its first use.
    Index& IndexFor(const CString& key, const Array& array)
    {
        const std::wstring_view keyText(key.wc_str(), key.length());
        auto place = m_indexes.find(keyText);
        if (place == m_indexes.end())
        {
            place = m_indexes.try_emplace(std::pmr::wstring(keyText, &m_scratch)).first;
            place->second.reserve(array.size());
            for (const auto& row : array)
                if (row)
                    place->second[row->HashKey()].Add(row.get());
        }
        return place->second;
    }

    // The cached row the fetched one is, updated; or a new one; or null when it is not kept (a key
    // nothing is cached under is made only for a row that is kept).
    Row* Take(const Row& fetched)
    {
        const CString* key = nullptr;
        Array* array = ArrayFor(fetched, key);
        Candidates* candidates = array ? &IndexFor(*key, *array)[fetched.HashKey()] : nullptr;
        Row* cached = candidates
                          ? candidates->Find([&fetched](const Row* row) { return row->IsEqual(fetched); })
                          : nullptr;
        if (cached)
        {
            cached->CopyFrom(fetched);
            m_say.changed(cached);
            return cached;
        }
        if (keeps && !keeps(fetched))
            return nullptr;
        if (!candidates)
        {
            array = &m_map->LookupOrCreate(*key);
            candidates = &IndexFor(*key, *array)[fetched.HashKey()];
        }
        auto created = std::make_unique<Row>();
        created->CopyFrom(fetched);
        Row* row = created.get();
        array->push_back(std::move(created));
        candidates->Add(row);
        m_say.added(row);
        return row;
    }

    // Empties the row's slot and hands over the row (null when an observer took it out already).
    std::unique_ptr<Row> Detach(Row* row, std::size_t scopeIndex, std::size_t place)
    {
        Array* scope = ScopeArray(scopeIndex);
        if (!scope)
            return nullptr;
        if (place >= scope->size() || (*scope)[place].get() != row)
        {
            const auto slot = std::find_if(scope->begin(), scope->end(),
                                           [row](const auto& cached) { return cached.get() == row; });
            if (slot == scope->end())
                return nullptr;
            place = std::size_t(slot - scope->begin());
        }
        return std::move((*scope)[place]);
    }

    // Drops emptied slots; a key left without rows goes with its array.
    void Compact()
    {
        for (std::size_t scope = 0; scope < ScopeCount(); ++scope)
            if (Array* rows = ScopeArray(scope))
                std::erase_if(*rows, [](const auto& row) { return !row; });
        if (!m_map)
            return;
        for (const CString& key : m_scopeKeys)
            if (m_map->GetCount(key) == 0)
                m_map->RemoveKey(key);
        for (const auto& entry : m_indexes)
            if (const CString key(entry.first.data(), entry.first.size()); m_map->GetCount(key) == 0)
                m_map->RemoveKey(key);
    }

    Array* m_rows = nullptr;
    Map* m_map = nullptr;
    bool m_wholeMap = false;
    std::vector<CString> m_scopeKeys;
    KeyOf m_keyOf = nullptr;
    CString m_key; // the fetched row's, rewritten for each row
    Announcements m_say;
    std::pmr::monotonic_buffer_resource m_scratch;
    // Built on first use, per key; the keys are copies in the scratch arena too.
    std::pmr::unordered_map<std::pmr::wstring, Index, TextHash, std::equal_to<>> m_indexes{&m_scratch};
};
} // namespace catalog

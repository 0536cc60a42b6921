#pragma once
// A map from a text key (compared with case) to an array of objects of one class, owning both the
// arrays and the objects. Iteration runs in key order.

#include "platform/text.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

template <typename T> class CVMapStringToObArray
{
public:
    using Array = std::vector<std::unique_ptr<T>>;
    using Position = typename std::map<CString, Array>::const_iterator;

    // Creates the key's array when missing and appends a new default-built object to it; the map
    // keeps ownership of the object returned.
    T* CreateObject(const wxString& key)
    {
        Array& elements = m_map[key];
        elements.push_back(std::make_unique<T>());
        return elements.back().get();
    }

    // The key's array, or null for an unknown key; the array's place stays while the key lives.
    Array* Lookup(const wxString& key)
    {
        const auto entry = m_map.find(key);
        return entry == m_map.end() ? nullptr : &entry->second;
    }
    // The key's array, created empty when missing.
    Array& LookupOrCreate(const wxString& key) { return m_map[key]; }
    // Takes the key's elements out of the map (none for an unknown key); the key goes.
    Array TakeKey(const wxString& key)
    {
        Array elements;
        const auto entry = m_map.find(key);
        if (entry != m_map.end())
        {
            elements = std::move(entry->second);
            m_map.erase(entry);
        }
        return elements;
    }

    std::int64_t GetCount(const wxString& key) const
    {
        const auto entry = m_map.find(key);
        return entry == m_map.end() ? 0 : std::int64_t(entry->second.size());
    }
    std::int64_t GetCount() const { return std::int64_t(m_map.size()); }

    // Null for an unknown key or an index outside its elements.
    T* GetElementAt(const wxString& key, std::int64_t index) const
    {
        const auto entry = m_map.find(key);
        if (entry == m_map.end() || index < 0 || index >= std::int64_t(entry->second.size()))
            return nullptr;
        return entry->second[size_t(index)].get();
    }

    Position GetFirstKeyPosition() const { return m_map.begin(); }
    bool IsEnd(Position position) const { return position == m_map.end(); }
    // Yields the key (and its array) at the position and advances it.
    void GetNextKey(Position& position, CString& key, const Array** elements = nullptr) const
    {
        key = position->first;
        if (elements)
            *elements = &position->second;
        ++position;
    }

    // Deletes the element; a key left without elements goes too. False for an unknown key; throws
    // std::invalid_argument for an index outside the key's elements.
    bool RemoveElementAt(const wxString& key, std::int64_t index)
    {
        const auto entry = m_map.find(key);
        if (entry == m_map.end())
            return false;
        if (index < 0 || index >= std::int64_t(entry->second.size()))
            throw std::invalid_argument("CVMapStringToObArray: index out of range");
        entry->second.erase(entry->second.begin() + index);
        if (entry->second.empty())
            m_map.erase(entry);
        return true;
    }

    bool RemoveKey(const wxString& key) { return m_map.erase(key) > 0; }
    void RemoveAll() { m_map.clear(); }

private:
    std::map<CString, Array> m_map;
};

// The language's keyed, ordered, 1-based collection.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace vb {

// Add(item[, key][, before | after]); Item(index or key); Remove(index or key); Count; range-for.
// Keys are compared without regard to case, as the platform's collection does. A duplicate key raises
// 457, a missing key or an index out of range raises 5.
template <class T>
class Collection {
public:
    using Index = std::variant<long, std::string>;

    void Add(T item, std::string_view key = {}) { Insert(items_.size(), std::move(item), key); }
    void AddBefore(T item, std::string_view key, const Index& before) {
        Insert(Position(before), std::move(item), key);
    }
    void AddAfter(T item, std::string_view key, const Index& after) {
        Insert(Position(after) + 1, std::move(item), key);
    }

    T& Item(long index) { return items_[Position(index)].value; }
    const T& Item(long index) const { return items_[Position(index)].value; }
    T& Item(std::string_view key) { return items_[Position(key)].value; }
    const T& Item(std::string_view key) const { return items_[Position(key)].value; }
    T& operator()(long index) { return Item(index); }
    T& operator()(std::string_view key) { return Item(key); }

    bool Exists(std::string_view key) const { return Find(key).has_value(); }
    long Count() const { return static_cast<long>(items_.size()); }

    void Remove(long index) { Erase(Position(index)); }
    void Remove(std::string_view key) { Erase(Position(key)); }
    void Clear() {
        items_.clear();
        index_.clear();
        indexStale_ = false;
    }

    // The key an item was added with ("" when none), by position.
    const std::string& KeyAt(long index) const { return items_[Position(index)].key; }

    struct Entry {
        std::string key;
        T value;
    };
    class iterator {
    public:
        using Base = typename std::vector<Entry>::iterator;
        explicit iterator(Base b) : b_(b) {}
        T& operator*() const { return b_->value; }
        T* operator->() const { return &b_->value; }
        iterator& operator++() { ++b_; return *this; }
        bool operator==(const iterator& o) const { return b_ == o.b_; }
        bool operator!=(const iterator& o) const { return b_ != o.b_; }
    private:
        Base b_;
    };
    class const_iterator {
    public:
        using Base = typename std::vector<Entry>::const_iterator;
        explicit const_iterator(Base b) : b_(b) {}
        const T& operator*() const { return b_->value; }
        const T* operator->() const { return &b_->value; }
        const_iterator& operator++() { ++b_; return *this; }
        bool operator==(const const_iterator& o) const { return b_ == o.b_; }
        bool operator!=(const const_iterator& o) const { return b_ != o.b_; }
    private:
        Base b_;
    };
    iterator begin() { return iterator(items_.begin()); }
    iterator end() { return iterator(items_.end()); }
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

private:
    std::vector<Entry> items_;
    // Positions by key folded to lower case; rebuilt on the next lookup after an insert or a removal
    // that shifts positions (appending keeps it current).
    mutable std::unordered_map<std::string, std::size_t> index_;
    mutable bool indexStale_ = false;

    const std::unordered_map<std::string, std::size_t>& KeyIndex() const {
        if (indexStale_) {
            index_.clear();
            for (std::size_t i = 0; i < items_.size(); ++i)
                if (!items_[i].key.empty()) index_.emplace(LCase(items_[i].key), i);
            indexStale_ = false;
        }
        return index_;
    }
    std::optional<std::size_t> Find(std::string_view key) const {
        if (key.empty()) return std::nullopt;
        const auto& index = KeyIndex();
        auto it = index.find(LCase(key));
        if (it == index.end()) return std::nullopt;
        return it->second;
    }
    std::size_t Position(long index) const {
        if (index < 1 || index > Count()) Raise(5);
        return static_cast<std::size_t>(index - 1);
    }
    std::size_t Position(std::string_view key) const {
        auto i = Find(key);
        if (!i) Raise(5);
        return *i;
    }
    std::size_t Position(const Index& at) const {
        return std::holds_alternative<long>(at) ? Position(std::get<long>(at))
                                                : Position(std::string_view(std::get<std::string>(at)));
    }
    void Insert(std::size_t at, T item, std::string_view key) {
        if (!key.empty() && Find(key)) Raise(457);
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Entry{std::string(key), std::move(item)});
        if (at + 1 != items_.size()) indexStale_ = true;
        else if (!key.empty() && !indexStale_) index_.emplace(LCase(key), at);
    }
    void Erase(std::size_t at) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        indexStale_ = true;
    }
};

// What a collection class of records shares: its records (shared, so a caller keeps one it took)
// by 1-based position or key, their count, their removal and range-for. The class writes its own Add,
// which fills a new record and appends it to items_.
template <class R>
class RecordCollection {
public:
    using Record = std::shared_ptr<R>;

    const Record& Item(long index) const { return items_.Item(index); }
    const Record& Item(std::string_view key) const { return items_.Item(key); }
    long Count() const { return items_.Count(); }
    void Remove(long index) { items_.Remove(index); }
    void Remove(std::string_view key) { items_.Remove(key); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    Collection<Record> items_;
};

}  // namespace vb

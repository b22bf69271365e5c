// The keyed collections of the common controls (list images, column headers, list items, nodes,
// combo items, panels, tabs).
//
// Collections are 1-based and keyed as the platform's: a key must not be empty-but-given twice
// (35602 "Key is not unique in collection"), must not be a number (35603 "Invalid key"); an index out
// of range raises 35600 "Index out of bounds" and an unknown key 35601 "Element not found". Items are
// owned by their collection and keep their address until removed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace forms {

// An index (1-based) or a key, as the collections' Item takes it.
using ItemRef = std::variant<long, std::string>;

// Raises the collection errors by number.
[[noreturn]] void RaiseCollectionError(long number);
void CheckItemKey(std::string_view key);
// A key as keys compare: without regard to case.
std::string FoldItemKey(std::string_view key);

// A 1-based keyed collection of owned items (T has members Index and Key).
template <class T>
class KeyedItems {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    T& Item(const ItemRef& ref) { return *items_[Position(ref)]; }
    const T& Item(const ItemRef& ref) const { return *items_[Position(ref)]; }
    T& operator()(const ItemRef& ref) { return Item(ref); }
    T& operator()(long index) { return Item(ItemRef{index}); }
    T& operator()(const char* key) { return Item(ItemRef{std::string(key)}); }
    bool Exists(std::string_view key) const;
    // Finds without raising.
    T* Find(const ItemRef& ref);
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    std::size_t Position(const ItemRef& ref) const;
    // Checks the key and inserts at the 1-based index (0 or -1: at the end); renumbers.
    T& InsertItem(long index, std::string key, std::unique_ptr<T> item);
    void RemoveAt(std::size_t pos);
    // Removes every item for which `doomed` answers true; renumbers.
    template <class Pred>
    void RemoveIf(Pred doomed);
    void ClearItems();
    // Numbers the items from position `from` (0-based) on.
    void Renumber(std::size_t from = 0);
    std::vector<std::unique_ptr<T>> items_;

private:
    // The items by key, folded as the keys compare (without regard to case), so a lookup or the
    // uniqueness check of an Add does not walk the collection: a tree or list of thousands of items
    // fills in linear time.
    std::unordered_map<std::string, T*> byKey_;
};

template <class T>
bool KeyedItems<T>::Exists(std::string_view key) const {
    return !key.empty() && byKey_.count(FoldItemKey(key)) != 0;
}

template <class T>
std::size_t KeyedItems<T>::Position(const ItemRef& ref) const {
    if (std::holds_alternative<long>(ref)) {
        long index = std::get<long>(ref);
        if (index < 1 || index > Count()) RaiseCollectionError(35600);
        return static_cast<std::size_t>(index - 1);
    }
    const auto& key = std::get<std::string>(ref);
    if (!key.empty()) {
        auto it = byKey_.find(FoldItemKey(key));
        if (it != byKey_.end()) return static_cast<std::size_t>(it->second->Index - 1);
    }
    RaiseCollectionError(35601);
}

template <class T>
T* KeyedItems<T>::Find(const ItemRef& ref) {
    if (std::holds_alternative<long>(ref)) {
        long index = std::get<long>(ref);
        return index >= 1 && index <= Count() ? items_[static_cast<std::size_t>(index - 1)].get() : nullptr;
    }
    const auto& key = std::get<std::string>(ref);
    if (key.empty()) return nullptr;
    auto it = byKey_.find(FoldItemKey(key));
    return it == byKey_.end() ? nullptr : it->second;
}

template <class T>
T& KeyedItems<T>::InsertItem(long index, std::string key, std::unique_ptr<T> item) {
    CheckItemKey(key);
    if (!key.empty() && Exists(key)) RaiseCollectionError(35602);
    if (index > Count() + 1 || index < -1) RaiseCollectionError(35600);
    std::size_t at = index <= 0 ? items_.size() : static_cast<std::size_t>(index - 1);
    item->Key = std::move(key);
    T& ref = *item;
    if (!ref.Key.empty()) byKey_.emplace(FoldItemKey(ref.Key), &ref);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    Renumber(at);
    return ref;
}

template <class T>
void KeyedItems<T>::RemoveAt(std::size_t pos) {
    if (!items_[pos]->Key.empty()) byKey_.erase(FoldItemKey(items_[pos]->Key));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
    Renumber(pos);
}

template <class T>
template <class Pred>
void KeyedItems<T>::RemoveIf(Pred doomed) {
    auto end = std::remove_if(items_.begin(), items_.end(), [&](const std::unique_ptr<T>& item) {
        if (!doomed(*item)) return false;
        if (!item->Key.empty()) byKey_.erase(FoldItemKey(item->Key));
        return true;
    });
    items_.erase(end, items_.end());
    Renumber();
}

template <class T>
void KeyedItems<T>::ClearItems() {
    items_.clear();
    byKey_.clear();
}

template <class T>
void KeyedItems<T>::Renumber(std::size_t from) {
    for (std::size_t i = from; i < items_.size(); ++i) items_[i]->Index = static_cast<long>(i + 1);
}

}  // namespace forms

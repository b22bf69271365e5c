// The live collections of a designer's controls: every control, those placed on a container, and
// the selection. VBControls counts from 1, SelectedVBControls from 0.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>


namespace vbide {

class VBControl;
class VBForm;

// Range-for over a live collection: walks the controls it holds when the loop starts.
template <class Collection>
class Snapshot {
public:
    auto begin() const {
        snapshot_ = static_cast<const Collection*>(this)->Items();
        return snapshot_.cbegin();
    }
    auto end() const { return snapshot_.cend(); }

private:
    mutable std::vector<std::shared_ptr<VBControl>> snapshot_;
};

// A live collection of controls: every control of a designer, or the controls placed directly on a
// designer or a container.
class VBControls : public Snapshot<VBControls> {
public:
    long Count() const;
    // 1-based; raises 9 out of range.
    std::shared_ptr<VBControl> Item(long index) const;
    // By name (without regard to case): the first control of that name; with an array index, the
    // element of that index. Raises 9 when there is none.
    std::shared_ptr<VBControl> Item(std::string_view name, std::optional<long> arrayIndex = std::nullopt) const;
    // Add(ProgId[, Container][, Before]): a new control named after its class (Command1, Text1, ...),
    // in the container (this collection's own container when omitted), before the given sibling or at
    // the end (a control other than a menu before the menus). Raises ItemAdded with the control already
    // in VBControls. An unknown ProgId without a library raises 5; a menu outside the designer and its
    // menus, or a control inside a menu, raises 5.
    std::shared_ptr<VBControl> Add(std::string_view progId, const std::shared_ptr<VBControl>& container = nullptr,
                                   const std::shared_ptr<VBControl>& before = nullptr);
    // Removes the control and everything it contains (ItemRemoved for each).
    void Remove(const std::shared_ptr<VBControl>& control);

    std::vector<std::shared_ptr<VBControl>> Items() const;

private:
    friend class VBForm;
    friend class VBControl;
    VBControls(std::weak_ptr<VBForm> form, std::weak_ptr<VBControl> owner, bool all)
        : form_(std::move(form)), owner_(std::move(owner)), all_(all) {}
    std::weak_ptr<VBForm> form_;
    std::weak_ptr<VBControl> owner_;
    bool all_;
};

// The controls selected on a designer, in the order they were selected.
class SelectedVBControls : public Snapshot<SelectedVBControls> {
public:
    long Count() const;
    // 0-based; raises 9 out of range.
    std::shared_ptr<VBControl> Item(long index) const;
    // Deselects every control (ItemRemoved for each).
    void Clear();
    std::vector<std::shared_ptr<VBControl>> Items() const;

private:
    friend class VBForm;
    explicit SelectedVBControls(std::weak_ptr<VBForm> form) : form_(std::move(form)) {}
    std::weak_ptr<VBForm> form_;
};

}  // namespace vbide

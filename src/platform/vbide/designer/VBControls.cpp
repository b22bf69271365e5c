/*
 * Each call here works on the state of the moment: Items builds a new vector from the form's tree,
 * the owner's children or the selection, and Count and Item are built on that vector. The
 * collections hold only weak pointers, so once the form is gone they read as empty, while Add and
 * Remove raise. Adding and removing are handed to the form, which makes the checks and raises the
 * events.
 */
#include "platform/vbide/designer/VBControls.h"

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Text.h"
#include "platform/vbide/designer/VBControl.h"
#include "platform/vbide/designer/VBForm.h"

namespace vbide {

using namespace designer_Text;

std::vector<std::shared_ptr<VBControl>> VBControls::Items() const {
    auto form = form_.lock();
    if (!form) return {};
    if (all_) return form->AllControls();
    auto owner = owner_.lock();
    return owner ? owner->children_ : std::vector<std::shared_ptr<VBControl>>{};
}

long VBControls::Count() const { return static_cast<long>(Items().size()); }

std::shared_ptr<VBControl> VBControls::Item(long index) const {
    auto items = Items();
    if (index < 1 || index > static_cast<long>(items.size())) vb::Raise(kOutOfRange);
    return items[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<VBControl> VBControls::Item(std::string_view name, std::optional<long> arrayIndex) const {
    for (const auto& c : Items()) {
        if (vb::SameText(c->Name(), name) && (!arrayIndex || c->Index() == *arrayIndex)) return c;
    }
    vb::Raise(kOutOfRange);
}

std::shared_ptr<VBControl> VBControls::Add(std::string_view progId, const std::shared_ptr<VBControl>& container,
                                           const std::shared_ptr<VBControl>& before) {
    auto form = form_.lock();
    if (!form) vb::Raise(kInvalidCall);
    std::shared_ptr<VBControl> target = container;
    // A container that has been destroyed leaves target null, and AddControl refuses that with
    // kInvalidCall.
    if (!target) target = all_ ? form->root_ : owner_.lock();
    return form->AddControl(progId, target, before);
}

void VBControls::Remove(const std::shared_ptr<VBControl>& control) {
    auto form = form_.lock();
    if (!form) vb::Raise(kInvalidCall);
    form->RemoveControl(control);
}

std::vector<std::shared_ptr<VBControl>> SelectedVBControls::Items() const {
    std::vector<std::shared_ptr<VBControl>> out;
    if (auto form = form_.lock()) {
        for (const auto& w : form->selection_) {
            // A control destroyed while selected leaves an expired entry, which is passed over, so
            // positions count living controls only.
            if (auto c = w.lock()) out.push_back(std::move(c));
        }
    }
    return out;
}

long SelectedVBControls::Count() const { return static_cast<long>(Items().size()); }

std::shared_ptr<VBControl> SelectedVBControls::Item(long index) const {
    auto items = Items();
    if (index < 0 || index >= static_cast<long>(items.size())) vb::Raise(kOutOfRange);
    return items[static_cast<std::size_t>(index)];
}

void SelectedVBControls::Clear() {
    // Deselecting erases from the form's selection_, so the loop has to run over the copy Items
    // returns.
    for (const auto& c : Items()) c->SetInSelection(false);
}

}  // namespace vbide

// The Tab Controller's tree: loading a designer's controls into it, sorting each list of siblings by tab
// index, moving a node among its siblings, and writing or listing the order of the tree.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "formtools/frmTabController.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/User.h"
#include "platform/os/Timers.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "shared/Pictures.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmTabController";
constexpr std::string_view kRootKey = "Parent";
constexpr long kReadOnly = vbide::kDesignerReadOnly;
// The largest tab index that two letters give a sort code (26 * 27 - 1), and the digits of a larger one.
constexpr long kLastTwoLetterIndex = 701;
constexpr std::size_t kLargeIndexDigits = 10;

// The classes whose node shows the caption beside the name.
bool ShowsCaption(const std::string& className) {
    return className == "Label" || className == "CommandButton" || className == "Frame";
}

std::string ReadOnlyText(const std::string& component) {
    return "Either the file " + component + " is readonly or it's checked in within Source Code control.";
}

// The design-time tab index as a whole number: the value trimmed, read as a number and rounded.
long TabIndexOf(vbide::VBControl& control) {
    const std::string text = vb::Trim(control.Properties().Item("TabIndex")->Value().AsText());
    return static_cast<long>(std::lround(vb::CDbl(text)));
}

std::string MakeTag(long tabIndex, const std::string& text) {
    return "<TABINDEX>" + std::to_string(tabIndex) + "</TABINDEX><TEXT>" + text + "</TEXT>";
}

}  // namespace

// ---- loading -----------------------------------------------------------------------------------------

void frmTabController::LoadControls() {
    vb::Quietly([] { forms::Screen().SetMousePointer(forms::vbHourglass); });
    vb::Quietly([] { os::DoEvents(); });
    vb::Quietly([&] { Refresh(); });
    vb::Quietly([&] { Load_Controls(treControls); });
    vb::Quietly([&] { Do_Sort(); });
    vb::Quietly([] { forms::Screen().SetMousePointer(forms::vbDefault); });
    vb::Quietly([] { os::DoEvents(); });
}

void frmTabController::DoExpand() {
    vb::Quietly([&] {
        for (auto& node : treControls.AllNodes()) node->SetExpanded(true);
    });
}

void frmTabController::Load_Controls(forms::TreeView& tree) {
    // Any failure ends the load quietly and keeps what was added so far.
    vb::Quietly([&] {
        tree.AllNodes().Clear();
        loaded_ = vbInstance->SelectedVBComponent();
        if (!loaded_) return;
        auto& root = tree.AllNodes().Add(std::nullopt, forms::tvwLast, std::string(kRootKey), loaded_->Name(), "Controls");
        auto designer = loaded_->Designer();
        if (!designer) vb::Raise(91);
        for (const auto& control : designer->ContainedVBControls()) Add_Controls(tree, control, &root);
        tree.Refresh();
    });
}

bool frmTabController::Does_Control_Have_TabIndex_Property(vbide::VBControl& control) {
    return vb::Quietly([&] { TabIndexOf(control); });
}

bool frmTabController::Does_Control_Have_TabStop_Property(vbide::VBControl& control) {
    if (control.ClassName() == "Label") return true;
    auto property = control.Properties().Find("TabStop");
    // A control without the property (a frame) is always in the flow.
    if (!property) return true;
    try {
        return property->Value().AsBoolean();
    } catch (vb::Error& e) {
        vb::AppendSource(e, kForm, "Does_Control_Have_TabStop_Property");
        throw;
    }
}

std::string frmTabController::Find_ImageList_Key(std::string_view key) {
    return modGeneral::ControlClassPictureKey(ilsControlIcons, key);
}

// Adds the control and everything inside it. A control that is not listed (no tab index, or out of the
// tab flow) hands its contents to its nearest listed container, so they still appear in the tree. The
// walk keeps its own stack: a designer's nesting does not reach the call stack.
void frmTabController::Add_Controls(forms::TreeView& tree, const std::shared_ptr<vbide::VBControl>& top,
                                    forms::Node* parent) {
    struct Pending {
        std::shared_ptr<vbide::VBControl> control;
        long parentIndex;  // the parent node by its index: stable while nodes are only added
    };
    std::vector<Pending> stack{{top, parent->Index}};
    while (!stack.empty()) {
        Pending item = std::move(stack.back());
        stack.pop_back();
        long hangBelow = item.parentIndex;
        const bool added = vb::Reported(kForm, "Add_Controls", [&]() -> bool {
            auto& control = *item.control;
            if (Does_Control_Have_TabIndex_Property(control) && Does_Control_Have_TabStop_Property(control)) {
                const long index = control.Index();
                const std::string name = control.Name();
                const std::string key = modVBIDEFunctions::ListedControlName(control);
                std::string text = name;
                // a control of such a class without a caption (a Forms 2.0 label whose block writes none)
                // is listed by its name
                if (ShowsCaption(control.ClassName()))
                    if (auto caption = control.Properties().Find("Caption"))
                        text += " (" + modGeneral::RemoveSingleAmps(caption->Value().AsText()) + ")";
                if (index != -1) text += "(" + std::to_string(index) + ")";
                const long tabIndex = TabIndexOf(control);
                auto& node = tree.AllNodes().Add(forms::ItemRef{item.parentIndex}, forms::tvwChild, key, text,
                                                 Find_ImageList_Key(control.ClassName()));
                node.Tag = MakeTag(tabIndex, text);
                hangBelow = node.Index;
            }
            return true;
        }, false);
        if (!added) continue;  // reported; the control's contents are left out with it
        auto children = item.control->ContainedVBControls().Items();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, hangBelow});
    }
}

// ---- sorting -----------------------------------------------------------------------------------------

std::string frmTabController::GetText(std::string_view tag, std::string_view mode) {
    return vb::Reported(kForm, "GetText", [&] {
        const std::string open = mode == "TEXT" ? "<TEXT>" : "<TABINDEX>";
        const std::string close = mode == "TEXT" ? "</TEXT>" : "</TABINDEX>";
        const auto start = tag.find(open);
        if (start == std::string_view::npos) return std::string();
        const auto from = start + open.size();
        const auto end = tag.find(close, from);
        return std::string(tag.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    });
}

std::string frmTabController::GetAlphaCode(std::string_view number, std::string_view mode) {
    return vb::Reported(kForm, "GetAlphaCode", [&] {
        if (mode != "TABINDEX") return std::string(number);
        const long n = vb::CLng(number);
        // The two letters order the tab indexes 0 to 701; past them the first letter would run beyond "Z"
        // into characters that sort before "A", and a designer of more controls would be scrambled. A
        // larger index gets a character that sorts after every letter, and its digits in a field wide
        // enough for any tab index.
        if (n > kLastTwoLetterIndex) {
            const std::string digits = std::to_string(n);
            return "{" + std::string(kLargeIndexDigits - std::min(kLargeIndexDigits, digits.size()), '0') + digits;
        }
        const long quotient = modGeneral::Floor(static_cast<float>(n) / 27.0f, 1.0f);
        std::string code;
        code += static_cast<char>(65 + quotient);
        code += static_cast<char>(64 + n % 27);
        return code;
    });
}

void frmTabController::ChangeTreeText(std::string_view mode) {
    vb::Reported(kForm, "ChangeTreeText", [&] {
        for (auto& node : treControls.AllNodes()) {
            if (node->Tag.empty()) continue;
            const std::string text = GetText(node->Tag, mode);
            node->SetText(mode == "TEXT" ? text : GetAlphaCode(text, mode));
        }
    });
}

void frmTabController::Do_Sort() {
    vb::Reported(kForm, "Do_Sort", [&] {
        if (treControls.AllNodes().Count() == 0) return;
        modGeneral::LockRedraw(treControls, true);
        try {
            ChangeTreeText("TABINDEX");
            // The sort codes are capitals and the character before "A": ordering each list of siblings
            // by text orders it by the tab indexes recorded at load.
            vb::Reported(kForm, "SortTree", [&] {
                for (auto& node : treControls.AllNodes()) node->SortChildren();
            });
            ChangeTreeText("TEXT");
        } catch (...) {
            modGeneral::LockRedraw(treControls, false);
            throw;
        }
        modGeneral::LockRedraw(treControls, false);
    });
}

// ---- moving ------------------------------------------------------------------------------------------

void frmTabController::SwapNodes(forms::Node* node, int moveType) {
    // Any failure ends the move quietly.
    vb::Quietly([&] {
        if (!node) return;
        forms::Node* sibling = moveType == 1 ? node->Next() : node->Previous();
        if (!sibling) return;
        // The sibling's descendants in tree order, each with its parent's key.
        struct clsNode {
            std::string Text, Tag, Parent, Key, Image;
            bool ExpandedState = false;
        };
        std::vector<clsNode> saved;
        std::vector<forms::Node*> stack;
        for (auto it = sibling->ChildNodes().rbegin(); it != sibling->ChildNodes().rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            forms::Node* n = stack.back();
            stack.pop_back();
            const auto* image = std::get_if<std::string>(&n->Image);
            saved.push_back({n->Text(), n->Tag, n->Parent()->Key, n->Key, image ? *image : std::string(), n->Expanded()});
            for (auto it = n->ChildNodes().rbegin(); it != n->ChildNodes().rend(); ++it) stack.push_back(*it);
        }
        const bool expanded = sibling->Expanded();
        const std::string tag = sibling->Tag, key = sibling->Key, text = sibling->Text();
        const auto image = sibling->Image;
        auto& nodes = treControls.AllNodes();
        nodes.Remove(forms::ItemRef{sibling->Index});
        auto& back = nodes.Add(forms::ItemRef{node->Index}, moveType == 1 ? forms::tvwPrevious : forms::tvwNext, key,
                               text, image);
        back.Tag = tag;
        back.SetExpanded(expanded);
        for (const auto& record : saved) {
            auto& child = nodes.Add(forms::ItemRef{record.Parent}, forms::tvwChild, record.Key, record.Text, record.Image);
            child.Tag = record.Tag;
            child.SetExpanded(record.ExpandedState);
        }
    });
}

// ---- writing and listing -----------------------------------------------------------------------------

std::vector<forms::Node*> frmTabController::PreOrder() {
    std::vector<forms::Node*> order;
    auto& nodes = treControls.AllNodes();
    if (nodes.Count() == 0) return order;
    forms::Node* root = nodes.Item(forms::ItemRef{1L}).Root();
    std::vector<forms::Node*> stack;
    for (auto it = root->ChildNodes().rbegin(); it != root->ChildNodes().rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        forms::Node* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        for (auto it = n->ChildNodes().rbegin(); it != n->ChildNodes().rend(); ++it) stack.push_back(*it);
    }
    return order;
}

long frmTabController::Find_Control_Index(std::string_view key, vbide::VBControls& controls) {
    return modVBIDEFunctions::FindListedControlIndex(key, controls);
}

std::string frmTabController::GetTabOrderList(bool useCurrentOrder) {
    return vb::Reported(kForm, "GetTabOrderList", [&] {
        std::string text;
        if (!loaded_) return text;
        auto designer = loaded_->Designer();
        if (!designer) vb::Raise(91);
        auto controls = designer->VBControls();
        long count = 0;
        for (forms::Node* node : PreOrder()) {
            std::string value;
            if (useCurrentOrder) {
                value = std::to_string(count);
            } else {
                // A control that is gone raises 9 here, as its position 0 does on the platform.
                value = std::to_string(TabIndexOf(*controls.Item(Find_Control_Index(node->Key, controls))));
            }
            text += node->Key + ".TabIndex = " + value + "\r\n";
            ++count;
        }
        return text;
    });
}

bool frmTabController::ApplyTabOrder() {
    if (!loaded_) return false;
    auto designer = loaded_->Designer();
    if (!designer) return false;
    const std::string formName = loaded_->Name();
    // Every listed control first: a control removed from the designer since the load leaves the whole
    // order unwritten rather than half of it.
    auto controls = designer->VBControls();
    const modVBIDEFunctions::ListedControls listed(controls);
    std::vector<std::shared_ptr<vbide::VBControl>> order;
    for (forms::Node* node : PreOrder()) {
        auto control = listed.Find(node->Key);
        if (!control) {
            forms::Refuse("The control " + node->Key + " is no longer on " + formName +
                              "; the tab order was not set. Refresh the list and try again.",
                          forms::vbOKOnly + forms::vbExclamation);
            return false;
        }
        order.push_back(std::move(control));
    }
    vbide::VBForm::ChangeGroup group(designer);
    try {
        for (std::size_t k = 0; k < order.size(); ++k) {
            order[k]->SetValue("TabIndex", vbide::PropertyValue(static_cast<long>(k)));
            // Labels and frames have no TabStop.
            if (auto tabStop = order[k]->Properties().Find("TabStop")) tabStop->SetValue(vbide::PropertyValue(true));
        }
        group.Commit();
        return true;
    } catch (...) {
        group.Rollback();
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == kReadOnly) {
            forms::Refuse(ReadOnlyText(formName), forms::vbOKOnly + forms::vbExclamation);
        } else {
            vb::AppendSource(e, kForm, "ApplyTabOrder");
            vb::ReportError(e);
        }
        return false;
    }
}

void frmTabController::RemoveFromFlow() {
    forms::Node* node = treControls.SelectedItem();
    if (!node || node->Key == kRootKey || !loaded_) return;
    modGeneral::LockRedraw(treControls, true);
    try {
        auto designer = loaded_->Designer();
        if (!designer) vb::Raise(91);
        auto controls = designer->VBControls();
        // Position 0 raises 9: the control is gone and there is nothing to take out.
        controls.Item(Find_Control_Index(node->Key, controls))->SetValue("TabStop", vbide::PropertyValue(false));
        LoadControls();
        DoExpand();
    } catch (...) {
        modGeneral::LockRedraw(treControls, false);
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == 9) return;
        if (e.Number == kReadOnly) {
            forms::Refuse(ReadOnlyText(loaded_->Name()), forms::vbOKOnly + forms::vbExclamation);
            return;
        }
        vb::Throw(e);
    }
    modGeneral::LockRedraw(treControls, false);
}

/*
 * Keeps a tree of text nodes as one flat collection that owns them, plus lists of plain pointers
 * that give the shape: roots_ for the top level and children_ in each node. Adding, removing and
 * clearing must change both together, or a list would point at a destroyed node. The tree holds
 * the selection, the path separator and the event handlers, which nodes reach through owner_. The
 * User methods find a node by name, change its state and raise the matching events.
 */
#include "platform/forms/TreeView.h"

#include <algorithm>
#include <unordered_set>

#include "platform/forms/ControlConstructors.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace forms {

Node* Node::Child() const { return children_.empty() ? nullptr : children_.front(); }
long Node::Children() const { return static_cast<long>(children_.size()); }


// A root has no parent, so its siblings are the tree's roots_. The position is found by a linear
// search, and the last sibling yields nullptr.
Node* Node::Next() const {
    const auto& sib = parent_ ? parent_->children_ : owner_->nodes_.roots_;
    auto it = std::find(sib.begin(), sib.end(), this);
    return it != sib.end() && it + 1 != sib.end() ? *(it + 1) : nullptr;
}
Node* Node::Previous() const {
    const auto& sib = parent_ ? parent_->children_ : owner_->nodes_.roots_;
    auto it = std::find(sib.begin(), sib.end(), this);
    return it != sib.end() && it != sib.begin() ? *(it - 1) : nullptr;
}
Node* Node::FirstSibling() const {
    const auto& sib = parent_ ? parent_->children_ : owner_->nodes_.roots_;
    return sib.empty() ? nullptr : sib.front();
}
Node* Node::LastSibling() const {
    const auto& sib = parent_ ? parent_->children_ : owner_->nodes_.roots_;
    return sib.empty() ? nullptr : sib.back();
}
Node* Node::Root() const {
    const auto& roots = owner_->nodes_.roots_;
    return roots.empty() ? nullptr : roots.front();
}
// Built upwards, each ancestor's text going in front: B under A with the default separator gives
// "A\B". The separator is read at each call, so changing it changes the paths Lookup accepts.
std::string Node::FullPath() const {
    std::string path = text_;
    for (Node* p = parent_; p; p = p->parent_) path = p->text_ + owner_->pathSeparator_ + path;
    return path;
}
void Node::SetExpanded(bool v) {
    if (expanded_ == v) return;
    // Set before the event, so that a handler reading Expanded() sees the new state.
    expanded_ = v;
    if (v) owner_->Raise(owner_->Expand, *this);
    else owner_->Raise(owner_->Collapse, *this);
}
void Node::SetChecked(bool v) { checked_ = v; }
bool Node::Selected() const { return owner_->selected_ == this; }
void Node::SetSelected(bool v) {
    if (v) owner_->selected_ = this;
    else if (owner_->selected_ == this) owner_->selected_ = nullptr;
}
// Works from the nearest parent up to the root and leaves the node's own state alone. Each
// collapsed ancestor raises Expand.
void Node::EnsureVisible() {
    for (Node* p = parent_; p; p = p->parent_) p->SetExpanded(true);
}

Node& Nodes::Add(std::optional<ItemRef> relative, int relationship, std::string key, std::string text,
                 std::variant<long, std::string> image, std::variant<long, std::string> selectedImage) {
    Node* rel = nullptr;
    // Looked up before a node is made, so an unknown relative raises the error with the tree
    // unchanged.
    if (relative) {
        rel = Find(*relative);
        if (!rel) RaiseCollectionError(35601);
    }
    auto node = std::make_unique<Node>();
    node->owner_ = &owner_;
    node->text_ = std::move(text);
    node->Image = std::move(image);
    node->SelectedImage = std::move(selectedImage);
    Node* n = node.get();
    // Nodes are numbered in the order they were added.
    InsertItem(-1, std::move(key), std::move(node));
    std::vector<Node*>* list = &roots_;
    std::size_t at = roots_.size();
    if (rel) {
        switch (relationship) {
        case tvwChild:
            n->parent_ = rel;
            list = &rel->children_;
            at = list->size();
            break;
        case tvwFirst:
        case tvwLast:
        case tvwNext:
        case tvwPrevious: {
            n->parent_ = rel->parent_;
            list = rel->parent_ ? &rel->parent_->children_ : &roots_;
            // With siblings A, B, C and B as the relative, pos is 1: tvwFirst inserts at 0,
            // tvwPrevious at 1, tvwNext at 2 and tvwLast at 3.
            auto pos = static_cast<std::size_t>(std::find(list->begin(), list->end(), rel) - list->begin());
            at = relationship == tvwFirst ? 0 : relationship == tvwLast ? list->size()
               : relationship == tvwNext ? pos + 1 : pos;
            break;
        }
        default: vb::Raise(5);
        }
    }
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), n);
    // Just the list that received the node is sorted. This overrides the place chosen above,
    // except among texts equal without regard to case, which the stable sort leaves in that order.
    if (owner_.sorted_ || (n->parent_ && n->parent_->Sorted))
        std::stable_sort(list->begin(), list->end(),
                         [](Node* a, Node* b) { return vb::StrComp(a->text_, b->text_, vb::CompareMethod::Text) < 0; });
    return *n;
}

void Nodes::Remove(const ItemRef& ref) {
    Node* n = &Item(ref);
    // Collect the node and its descendants.
    std::vector<Node*> doomed{n};
    // Goes by index because push_back may move the vector's elements while it is walked. Nodes
    // appended here are visited in turn, so the whole subtree is gathered without recursion.
    for (std::size_t i = 0; i < doomed.size(); ++i)
        for (Node* c : doomed[i]->children_) doomed.push_back(c);
    auto& sib = n->parent_ ? n->parent_->children_ : roots_;
    sib.erase(std::remove(sib.begin(), sib.end(), n), sib.end());
    std::unordered_set<const Node*> gone(doomed.begin(), doomed.end());
    if (gone.count(owner_.selected_)) owner_.selected_ = nullptr;
    RemoveIf([&](const Node& d) { return gone.count(&d) != 0; });
}

void Nodes::Clear() {
    roots_.clear();
    ClearItems();
    owner_.selected_ = nullptr;
}

void Node::SortChildren() {
    std::stable_sort(children_.begin(), children_.end(),
                     [](Node* a, Node* b) { return vb::StrComp(a->text_, b->text_, vb::CompareMethod::Text) < 0; });
}

QP_FORMS_CONSTRUCTORS_3(TreeView, Control, "TreeView20WndClass")

Node* TreeView::SelectedItem() const { Touch(); return selected_; }
void TreeView::SetSelectedItem(Node* node) { Touch(); selected_ = node; }
bool TreeView::Checkboxes() const { Touch(); return checkboxes_; }
void TreeView::SetCheckboxes(bool v) { Touch(); checkboxes_ = v; }
int TreeView::LabelEdit() const { Touch(); return labelEdit_; }
void TreeView::SetLabelEdit(int v) { Touch(); labelEdit_ = v; }
int TreeView::LineStyle() const { Touch(); return lineStyle_; }
void TreeView::SetLineStyle(int v) { Touch(); lineStyle_ = v; }
int TreeView::Style() const { Touch(); return style_; }
void TreeView::SetStyle(int v) { Touch(); style_ = v; }
long TreeView::Indentation() const { Touch(); return indentation_; }
void TreeView::SetIndentation(long v) { Touch(); indentation_ = v; }
std::string TreeView::PathSeparator() const { Touch(); return pathSeparator_; }
void TreeView::SetPathSeparator(std::string v) { Touch(); pathSeparator_ = std::move(v); }
bool TreeView::Sorted() const { Touch(); return sorted_; }
void TreeView::SetSorted(bool v) { Touch(); sorted_ = v; }
bool TreeView::HideSelection() const { Touch(); return hideSelection_; }
void TreeView::SetHideSelection(bool v) { Touch(); hideSelection_ = v; }
ImageList* TreeView::ImageListRef() const { Touch(); return imageList_; }
void TreeView::SetImageList(ImageList* v) { Touch(); imageList_ = v; }

// Tries the key, then the full path, then the bare text; within the last two, the first match in
// collection order wins. A root's full path is its text, so a root "A" is preferred to a child "A"
// added earlier.
Node* TreeView::Lookup(std::string_view node) {
    if (auto* n = nodes_.Find(ItemRef{std::string(node)})) return n;
    for (auto& n : nodes_)
        if (n->FullPath() == node) return n.get();
    for (auto& n : nodes_)
        if (n->text_ == node) return n.get();
    std::vector<std::string> there;
    for (const auto& n : nodes_) there.push_back(n->text_);
    // Must throw, since nothing is returned after it.
    RaiseNotThere("node", node, there);
}

void TreeView::UserChoose(std::string_view node) {
    Node* n = Lookup(node);
    if (!BeginUserAction()) return;
    // Stored before the events, so handlers see the new selection. The node is not touched after
    // NodeClick, whose handler may remove it.
    selected_ = n;
    Raise(NodeClick, *n);
    Raise(Click);
}

void TreeView::UserCheck(std::string_view node, bool checked) {
    Node* n = Lookup(node);
    if (!checkboxes_) vb::Raise(5, {}, Parent().Name() + "." + Name() + " has no check boxes");
    if (!BeginUserAction()) return;
    // Setting the state the node already has raises no NodeCheck.
    if (n->checked_ == checked) return;
    n->checked_ = checked;
    Raise(NodeCheck, *n);
}

void TreeView::UserExpand(std::string_view node, bool expanded) {
    Node* n = Lookup(node);
    if (!BeginUserAction()) return;
    n->SetExpanded(expanded);
}

std::string TreeView::RenderValue() const {
    std::string out;
    bool first = true;
    // Depth-first, with "|" between nodes: a dash per level, ">" for the selected node, the check
    // box if the tree has them, the text, and (-) or (+) when there are children. An expanded A
    // with the selected child B gives "A(-)|->B". Children of collapsed nodes are written too.
    std::function<void(const std::vector<Node*>&, int)> walk = [&](const std::vector<Node*>& list, int depth) {
        for (const Node* n : list) {
            if (!first) out += "|";
            first = false;
            out += std::string(static_cast<std::size_t>(depth), '-');
            if (n == selected_) out += ">";
            if (checkboxes_) out += n->checked_ ? "[x]" : "[ ]";
            out += n->text_;
            if (!n->children_.empty()) out += n->expanded_ ? "(-)" : "(+)";
            walk(n->children_, depth + 1);
        }
    };
    walk(nodes_.roots_, 0);
    return out;
}

}  // namespace forms

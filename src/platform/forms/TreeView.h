// The tree view: nodes placed relative to each other, expanded and collapsed, checked and sorted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/KeyedItems.h"
#include "platform/forms/ListView.h"  // its label-edit constants (lvwAutomatic, lvwManual)

namespace forms {

class ImageList;

inline constexpr int tvwFirst = 0;
inline constexpr int tvwLast = 1;
inline constexpr int tvwNext = 2;
inline constexpr int tvwPrevious = 3;
inline constexpr int tvwChild = 4;

class TreeView;

class Node {
public:
    long Index = 0;
    std::string Key;
    std::string Tag;
    std::variant<long, std::string> Image = 0L;
    std::variant<long, std::string> SelectedImage = 0L;
    bool Bold = false;

    const std::string& Text() const { return text_; }
    void SetText(std::string v) { text_ = std::move(v); }
    Node* Parent() const { return parent_; }
    Node* Child() const;         // the first child
    long Children() const;
    Node* Next() const;          // the next sibling
    Node* Previous() const;
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Root() const;          // the first root node
    // Texts from the root down, joined by the tree's PathSeparator.
    std::string FullPath() const;
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool v);    // raises Expand / Collapse
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Selected() const;
    void SetSelected(bool v);
    bool Sorted = false;
    // Puts the children in ascending order of their texts (without regard to case, equal texts keeping
    // their order), as setting Sorted does on the platform.
    void SortChildren();
    // The children in their order: a walk over a wide tree without the sibling search of Next.
    const std::vector<Node*>& ChildNodes() const { return children_; }
    void EnsureVisible();
    TreeView& Owner() const { return *owner_; }

private:
    friend class Nodes;
    friend class TreeView;
    TreeView* owner_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // in their order
    std::string text_;
    bool expanded_ = false, checked_ = false;
};

class Nodes : public KeyedItems<Node> {
public:
    explicit Nodes(TreeView& owner) : owner_(owner) {}
    // Add([relative][, relationship][, key][, text][, image][, selectedImage]): without a relative
    // the node is a root at the end; with one, placed by the relationship (tvwLast by default).
    Node& Add(std::optional<ItemRef> relative = std::nullopt, int relationship = tvwLast, std::string key = {},
              std::string text = {}, std::variant<long, std::string> image = 0L,
              std::variant<long, std::string> selectedImage = 0L);
    // Removes the node with all its descendants.
    void Remove(const ItemRef& ref);
    void Clear();

private:
    friend class TreeView;
    friend class Node;
    TreeView& owner_;
    std::vector<Node*> roots_;
};

class TreeView : public Control {
public:
    TreeView(Form& form, std::string name, long index = -1);
    TreeView(Control& container, std::string name, long index = -1);
    TreeView(SSTab& tabs, long tab, std::string name, long index = -1);
    std::string TypeName() const override { return "TreeView"; }
    Nodes& AllNodes() { Touch(); return nodes_; }  // the Nodes property
    const Nodes& AllNodes() const { return nodes_; }
    Node* SelectedItem() const;
    void SetSelectedItem(Node* node);
    bool Checkboxes() const;
    void SetCheckboxes(bool v);
    int LabelEdit() const;
    void SetLabelEdit(int v);
    int LineStyle() const;
    void SetLineStyle(int v);
    int Style() const;
    void SetStyle(int v);
    long Indentation() const;
    void SetIndentation(long v);
    std::string PathSeparator() const;
    void SetPathSeparator(std::string v);
    bool Sorted() const;
    void SetSorted(bool v);
    bool HideSelection() const;
    void SetHideSelection(bool v);
    ImageList* ImageListRef() const;  // the ImageList property
    void SetImageList(ImageList* v);

    std::function<void(Node& node)> NodeClick;
    std::function<void(Node& node)> NodeCheck;
    std::function<void(Node& node)> Expand;
    std::function<void(Node& node)> Collapse;
    std::function<void(int& cancel)> BeforeLabelEdit;
    std::function<void(int& cancel, std::string& newString)> AfterLabelEdit;

    // The person: choose a node by key or full path (NodeClick, Click), check it (NodeCheck), expand.
    void UserChoose(std::string_view node) override;
    void UserCheck(std::string_view node, bool checked) override;
    void UserExpand(std::string_view node, bool expanded);
    std::string RenderValue() const override;

private:
    friend class Node;
    friend class Nodes;
    Node* Lookup(std::string_view node);
    Nodes nodes_{*this};
    Node* selected_ = nullptr;
    bool checkboxes_ = false, sorted_ = false, hideSelection_ = true;
    int labelEdit_ = lvwAutomatic, lineStyle_ = 0, style_ = 7;
    long indentation_ = 566;
    std::string pathSeparator_ = "\\";
    ImageList* imageList_ = nullptr;
};

}  // namespace forms

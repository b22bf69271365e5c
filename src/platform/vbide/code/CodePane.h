// The code window's pane of a module: selection, scrolling, showing.
#pragma once

#include <memory>
#include <vector>

#include "platform/vbide/Enums.h"

namespace vbide {

class VBE;
class CodeModule;
class CodePanes;
class Window;

class CodePane : public std::enable_shared_from_this<CodePane> {
public:
    explicit CodePane(std::weak_ptr<vbide::CodeModule> module) : module_(std::move(module)) {}

    std::shared_ptr<vbide::CodeModule> CodeModule() const { return module_.lock(); }
    // The code window the pane lives in.
    std::shared_ptr<vbide::Window> Window() const;
    std::shared_ptr<vbide::VBE> VBE() const;

    // 1-based; the end column is just after the last selected character; a caret has start = end.
    void GetSelection(long& startLine, long& startColumn, long& endLine, long& endColumn) const;
    // Lines past the module's last line are clamped to it (Conventions.h), lines and columns
    // below 1 raise 5, an end before the start is swapped.
    void SetSelection(long startLine, long startColumn, long endLine, long endColumn);
    long TopLine() const { return topLine_; }
    // Must be positive (else 5); past the last line gives the last line.
    void SetTopLine(long line);
    long CountOfVisibleLines() const { return visibleLines_; }
    void SetCountOfVisibleLines(long lines) { visibleLines_ = lines > 0 ? lines : 1; }
    vbext_CodePaneview CodePaneView() const { return view_; }
    // Makes the pane the active one and its window visible with the focus.
    void Show();

private:
    // The module's last line (1 for an empty module).
    long LastLine() const;

    std::weak_ptr<vbide::CodeModule> module_;
    long startLine_ = 1, startColumn_ = 1, endLine_ = 1, endColumn_ = 1;
    long topLine_ = 1;
    long visibleLines_ = 40;
    vbext_CodePaneview view_ = vbext_cv_FullModuleView;
};

// The panes that exist (in order of creation). Item is 1-based (raises 9).
class CodePanes {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    std::shared_ptr<CodePane> Item(long index) const;
    std::shared_ptr<CodePane> Current() const { return current_.lock(); }
    void SetCurrent(const std::shared_ptr<CodePane>& pane) { current_ = pane; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void Add(const std::shared_ptr<CodePane>& pane);
    void Remove(const CodePane* pane);

private:
    std::vector<std::shared_ptr<CodePane>> items_;
    std::weak_ptr<CodePane> current_;
};

}  // namespace vbide

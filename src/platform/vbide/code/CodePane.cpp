/*
 * Keeps a code pane's selection and scroll position within the lines its module has now, and holds
 * the list of open panes. Each question goes through the module to its owner, so a pane whose
 * module is gone or has no owner gives null for its window. Positions are limited to the last line
 * both when set and when a selection is read.
 */
#include "platform/vbide/code/CodePane.h"

#include <algorithm>

#include "platform/vb/Error.h"
#include "platform/vbide/Conventions.h"
#include "platform/vbide/code/CodeModule.h"

namespace vbide {

namespace {
using namespace Conventions;
}  // namespace

std::shared_ptr<vbide::Window> CodePane::Window() const {
    auto m = CodeModule();
    auto* owner = m ? m->Owner() : nullptr;
    return owner ? owner->CodeWindow() : nullptr;
}

std::shared_ptr<vbide::VBE> CodePane::VBE() const {
    auto m = CodeModule();
    return m ? m->VBE() : nullptr;
}

// An empty or missing module counts as one line, so limiting a 1-based position never gives 0.
long CodePane::LastLine() const {
    auto m = CodeModule();
    return m ? std::max(1L, m->CountOfLines()) : 1;
}

void CodePane::GetSelection(long& startLine, long& startColumn, long& endLine, long& endColumn) const {
    // Lines deleted since the selection was set leave it on the module's last line, as the editor does.
    const long last = LastLine();
    startLine = std::min(startLine_, last);
    startColumn = startColumn_;
    endLine = std::min(endLine_, last);
    endColumn = endColumn_;
}

void CodePane::SetSelection(long startLine, long startColumn, long endLine, long endColumn) {
    if (startLine < 1 || endLine < 1 || startColumn < 1 || endColumn < 1) vb::Raise(kInvalidArgument);
    const long last = LastLine();
    // Limiting comes before ordering: in a 10-line module, (20,5)-(15,2) becomes (10,5)-(10,2),
    // then swaps to (10,2)-(10,5).
    startLine = std::min(startLine, last);
    endLine = std::min(endLine, last);
    if (endLine < startLine || (endLine == startLine && endColumn < startColumn)) {
        std::swap(startLine, endLine);
        std::swap(startColumn, endColumn);
    }
    startLine_ = startLine;
    startColumn_ = startColumn;
    endLine_ = endLine;
    endColumn_ = endColumn;
    if (startLine_ < topLine_ || startLine_ >= topLine_ + visibleLines_) topLine_ = startLine_;
}

void CodePane::SetTopLine(long line) {
    if (line < 1) vb::Raise(kInvalidArgument);
    topLine_ = std::min(line, LastLine());
}

void CodePane::Show() {
    auto m = CodeModule();
    // shared_from_this needs the pane to be held by a shared_ptr already.
    if (auto* owner = m ? m->Owner() : nullptr) owner->ShowPane(shared_from_this());
}

std::shared_ptr<CodePane> CodePanes::Item(long index) const {
    if (index < 1 || index > Count()) vb::Raise(kOutOfRange);
    return items_[static_cast<std::size_t>(index - 1)];
}

void CodePanes::Add(const std::shared_ptr<CodePane>& pane) { items_.push_back(pane); }

// Matches by address; a pane not listed changes nothing.
void CodePanes::Remove(const CodePane* pane) {
    std::erase_if(items_, [&](auto& p) { return p.get() == pane; });
}

}  // namespace vbide

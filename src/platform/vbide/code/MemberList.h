// The members a module's code declares, as the IDE's Member and Members objects give them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vbide/Enums.h"

namespace vbide {

class CodeModule;

// One module-level member declared in code.
class Member {
public:
    const std::string& Name() const { return name_; }
    vbext_MemberType Type() const { return type_; }
    vbext_Scope Scope() const { return scope_; }
    bool Static() const { return static_; }
    // The line of the declaration or of the procedure's title.
    long CodeLocation() const { return codeLocation_; }
    // From the member's hidden attribute lines (VB_Description, VB_HelpID, VB_MemberFlags "40").
    const std::string& Description() const { return description_; }
    long HelpContextID() const { return helpContextId_; }
    bool Hidden() const { return hidden_; }

    Member(std::string name, vbext_MemberType type, vbext_Scope scope, bool isStatic, long codeLocation)
        : name_(std::move(name)), type_(type), scope_(scope), static_(isStatic), codeLocation_(codeLocation) {}
    void SetAttributes(std::string description, long helpContextId, bool hidden) {
        description_ = std::move(description);
        helpContextId_ = helpContextId;
        hidden_ = hidden;
    }

private:
    friend class CodeModule;  // moves the members below lines put in or taken out
    std::string name_;
    vbext_MemberType type_;
    vbext_Scope scope_;
    bool static_;
    long codeLocation_;
    std::string description_;
    long helpContextId_ = 0;
    bool hidden_ = false;
};

// The members of a module in declaration order; one per property name (not per Get/Let/Set).
// A snapshot taken when CodeModule::Members is read. Item(index) is 1-based; Item(name) ignores case;
// both raise 9 when there is no such member.
class Members {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    std::shared_ptr<Member> Item(long index) const;
    std::shared_ptr<Member> Item(std::string_view name) const;
    std::shared_ptr<CodeModule> Parent() const { return parent_.lock(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    Members(std::weak_ptr<CodeModule> parent, std::vector<std::shared_ptr<Member>> items)
        : parent_(std::move(parent)), items_(std::move(items)) {}

private:
    std::weak_ptr<CodeModule> parent_;
    std::vector<std::shared_ptr<Member>> items_;
};

}  // namespace vbide

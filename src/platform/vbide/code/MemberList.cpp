/*
 * Looks up a member by position or by name in the stored vector, raising kOutOfRange on a miss.
 */
#include "platform/vbide/code/MemberList.h"

#include "platform/vb/Error.h"
#include "platform/vbide/code/Text.h"
#include "platform/vbide/Conventions.h"

namespace vbide {

using namespace Conventions;

std::shared_ptr<Member> Members::Item(long index) const {
    // Must precede the cast below, where index 0 would wrap to a huge offset.
    if (index < 1 || index > Count()) vb::Raise(kOutOfRange);
    return items_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Member> Members::Item(std::string_view name) const {
    // Scans in order, so the first of several equal names wins.
    for (auto& m : items_)
        if (code_Text::IEquals(m->Name(), name)) return m;
    vb::Raise(kOutOfRange);
}

}  // namespace vbide

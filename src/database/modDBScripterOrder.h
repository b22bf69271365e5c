// The order of a data script's tables by their foreign keys: a table is filled after the tables it
// refers to and cleared before them, so that every statement of a replay finds what its keys need. Where
// no key decides, the tables keep the order they were given in (the person's): a table is moved only to
// come after the tables it needs. Tables that refer to each other in a cycle have no such order: the
// cycle is told, and the key that would close it is passed over.
#pragma once

#include <cstddef>
#include <vector>

namespace modDBScripter {

// A foreign key of the table at index `from` naming the table at index `to` (a key of a table naming
// itself decides nothing and is passed over).
struct Reference {
    std::size_t from = 0, to = 0;
};

struct TableOrder {
    std::vector<std::size_t> order;                // every index once, in script order
    std::vector<std::vector<std::size_t>> cycles;  // each cycle met, in the order its tables refer
};

// The tables referred to before the tables that refer to them (the order of the INSERT lines).
TableOrder ReferredFirst(std::size_t tables, const std::vector<Reference>& references);
// The tables that refer before the tables they refer to (the order of the DELETE lines).
TableOrder ReferringFirst(std::size_t tables, const std::vector<Reference>& references);

}  // namespace modDBScripter

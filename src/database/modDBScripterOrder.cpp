#include "database/modDBScripterOrder.h"

#include <algorithm>
#include <set>
#include <utility>

namespace modDBScripter {

namespace {

// Takes the tables in the order given, and places each after what it waits for: a table that waits
// brings the tables it waits for before it (in the order given), and those theirs first. A table met
// again while its own wait is being seen to closes a cycle: the cycle is told, and that wait is not
// kept. The walk keeps its own stack, so a long chain of keys cannot exhaust the call stack.
TableOrder Ordered(std::size_t tables, const std::set<std::pair<std::size_t, std::size_t>>& waitsFor) {
    std::vector<std::vector<std::size_t>> prerequisites(tables);
    for (const auto& [table, prerequisite] : waitsFor) prerequisites[table].push_back(prerequisite);
    enum class State { Waiting, Open, Placed };
    std::vector<State> state(tables, State::Waiting);
    TableOrder result;
    struct Visit {
        std::size_t table, next = 0;
    };
    std::vector<Visit> stack;
    for (std::size_t start = 0; start < tables; ++start) {
        if (state[start] != State::Waiting) continue;
        state[start] = State::Open;
        stack.push_back({start});
        while (!stack.empty()) {
            Visit& top = stack.back();
            if (top.next == prerequisites[top.table].size()) {
                state[top.table] = State::Placed;
                result.order.push_back(top.table);
                stack.pop_back();
                continue;
            }
            const std::size_t p = prerequisites[top.table][top.next++];
            if (state[p] == State::Waiting) {
                state[p] = State::Open;
                stack.push_back({p});
            } else if (state[p] == State::Open) {
                std::vector<std::size_t> cycle;
                auto from = stack.begin();
                while (from->table != p) ++from;
                for (; from != stack.end(); ++from) cycle.push_back(from->table);
                result.cycles.push_back(std::move(cycle));
            }
        }
    }
    return result;
}

}  // namespace

TableOrder ReferredFirst(std::size_t tables, const std::vector<Reference>& references) {
    std::set<std::pair<std::size_t, std::size_t>> waitsFor;
    for (const Reference& r : references)
        if (r.from != r.to && r.from < tables && r.to < tables) waitsFor.emplace(r.from, r.to);
    return Ordered(tables, waitsFor);
}

TableOrder ReferringFirst(std::size_t tables, const std::vector<Reference>& references) {
    std::set<std::pair<std::size_t, std::size_t>> waitsFor;
    for (const Reference& r : references)
        if (r.from != r.to && r.from < tables && r.to < tables) waitsFor.emplace(r.to, r.from);
    TableOrder result = Ordered(tables, waitsFor);
    // The walk went against the keys: each cycle is told in the order its tables refer.
    for (auto& cycle : result.cycles) std::reverse(cycle.begin(), cycle.end());
    return result;
}

}  // namespace modDBScripter

// The names the code modules of one project declare that the pretty lister asks a spelling for, for its
// look-up of a word's spelling in the modules other than the one being edited: lower case to the
// spellings, in the order of the project's components. Kept up to date lazily: a module whose declarations
// changed is read again when another module next looks a word up; the module being edited is never read
// for its own look-ups.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vbide {

class CodeModule;
class VBComponents;

class SpellingIndex {
public:
    // The spelling of `lower` in the first module of the components other than `asking` that declares
    // it; "" when none does. `collectionVersion` goes up with every component added or removed.
    std::string Find(const VBComponents& components, std::uint64_t collectionVersion, const CodeModule* asking,
                     const std::string& lower);

private:
    struct Entry {
        std::size_t order;  // into modules_
        std::string spelling;
    };
    struct Module {
        const CodeModule* module = nullptr;
        std::uint64_t seen = 0;     // its SpellingsVersion when the index last looked
        std::uint64_t indexed = 0;  // its SpellingsVersion that its entries hold
        bool stale = false;         // seen != indexed: its entries wait to be read again
        std::vector<std::string> names;
    };
    void Rebuild(const VBComponents& components);
    void Read(std::size_t order);
    void Note(std::size_t order);

    bool built_ = false;
    std::uint64_t collectionVersion_ = 0;
    std::uint64_t epoch_ = 0;  // CodeModule::SpellingsEpoch when the index last looked
    std::vector<Module> modules_;
    std::unordered_map<const CodeModule*, std::size_t> orderOf_;
    std::vector<std::size_t> stale_;
    std::unordered_map<std::string, std::vector<Entry>> byLower_;
};

}  // namespace vbide

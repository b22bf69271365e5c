// The files of one project under source control, in the IDE's component order, found by 1-based
// position or by key. A key given twice raises 457; Item or Remove of a position or key that is not
// there raises 5.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/vb/Collection.h"
#include "sourcecontrol/clsFile.h"

class colFiles {
public:
    static constexpr std::string_view ClassId = "{760CA0FC-D2B3-47EE-ABB8-6FEE6A14DAAC}";
    static constexpr std::string_view InterfaceId = "{C6B3F416-8450-4706-940D-7B2B60705803}";  // _colFiles

    using Record = std::shared_ptr<clsFile>;

    // A new record with the component and its file, appended under sKey unless it is empty.
    Record Add(std::shared_ptr<vbide::VBComponent> VBComponent, std::string File, std::string_view sKey = {}) {
        auto record = std::make_shared<clsFile>();
        record->SetVBComponent(std::move(VBComponent));
        record->SetFile(std::move(File));
        items_.Add(record, sKey);
        return record;
    }

    const Record& Item(long index) const { return items_.Item(index); }
    const Record& Item(std::string_view key) const { return items_.Item(key); }
    long Count() const { return items_.Count(); }
    void Remove(long index) { items_.Remove(index); }
    void Remove(std::string_view key) { items_.Remove(key); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    vb::Collection<Record> items_;
};

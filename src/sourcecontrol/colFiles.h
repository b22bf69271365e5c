// The files of one project under source control, in the IDE's component order, found by 1-based
// position or by key. A key given twice raises 457; Item or Remove of a position or key that is not
// there raises 5.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/vb/Collection.h"
#include "sourcecontrol/clsFile.h"

class colFiles : public vb::RecordCollection<clsFile> {
public:
    static constexpr std::string_view ClassId = "{760CA0FC-D2B3-47EE-ABB8-6FEE6A14DAAC}";
    static constexpr std::string_view InterfaceId = "{C6B3F416-8450-4706-940D-7B2B60705803}";  // _colFiles

    // A new record with the component and its file, appended under sKey unless it is empty.
    Record Add(std::shared_ptr<vbide::VBComponent> VBComponent, std::string File, std::string_view sKey = {}) {
        auto record = std::make_shared<clsFile>();
        record->SetVBComponent(std::move(VBComponent));
        record->SetFile(std::move(File));
        items_.Add(record, sKey);
        return record;
    }
};

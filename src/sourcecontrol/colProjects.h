// The open projects under source control, in the IDE's project order, found by 1-based position or by
// key. A key given twice raises 457; Item or Remove of a position or key that is not there raises 5.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/vb/Collection.h"
#include "sourcecontrol/clsProject.h"

class colProjects : public vb::RecordCollection<clsProject> {
public:
    static constexpr std::string_view ClassId = "{98686A4C-B551-4AF5-B37F-40A71DA69C83}";
    static constexpr std::string_view InterfaceId = "{5BAE975B-5A01-405F-BE7C-E058F9BAB1D6}";  // _colProjects

    // A new record with the four members, appended under sKey unless it is empty.
    Record Add(std::string Project_Title, std::string Project_FileName, std::shared_ptr<colFiles> Files,
               std::shared_ptr<vbide::VBProject> VBProject, std::string_view sKey = {}) {
        auto record = std::make_shared<clsProject>();
        record->SetProject_Title(std::move(Project_Title));
        record->SetProject_FileName(std::move(Project_FileName));
        record->SetFiles(std::move(Files));
        record->SetVBProject(std::move(VBProject));
        items_.Add(record, sKey);
        return record;
    }
};

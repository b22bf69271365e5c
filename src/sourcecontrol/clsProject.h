// One IDE project under source control: its SourceSafe project path, its project file, its files and
// the project itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sourcecontrol/colFiles.h"

namespace vbide {
class VBProject;
}

// A plain record that colProjects::Add creates and fills; the pointers are null until their
// setters run.
class clsProject {
public:
    static constexpr std::string_view ClassId = "{6C94A8FE-8357-40F5-8326-F5427F0FFDAE}";
    static constexpr std::string_view InterfaceId = "{5EFABF73-DC89-4674-86F8-1FC3B4AC5524}";  // _clsProject

    const std::string& Project_Title() const { return title_; }
    void SetProject_Title(std::string title) { title_ = std::move(title); }
    // Get Latest Versions takes the project's own folder from this path and prefers the file it
    // names when it reloads the project.
    const std::string& Project_FileName() const { return fileName_; }
    void SetProject_FileName(std::string fileName) { fileName_ = std::move(fileName); }
    // The list is shared, not copied, so changes made through it are seen by every holder. Do_Get
    // receives it dereferenced, so it must be set before a run.
    const std::shared_ptr<colFiles>& Files() const { return files_; }
    void SetFiles(std::shared_ptr<colFiles> files) { files_ = std::move(files); }
    const std::shared_ptr<vbide::VBProject>& VBProject() const { return project_; }
    void SetVBProject(std::shared_ptr<vbide::VBProject> project) { project_ = std::move(project); }

private:
    std::string title_, fileName_;
    std::shared_ptr<colFiles> files_;
    std::shared_ptr<vbide::VBProject> project_;
};

// One component of a project under source control: its first file as the IDE reports it (empty for a
// component never saved) and the component itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vbide {
class VBComponent;
}

class clsFile {
public:
    // Its identity as a public, creatable COM class of the add-in.
    static constexpr std::string_view ClassId = "{CC86446B-46A2-403A-9E4E-240FA8599652}";
    static constexpr std::string_view InterfaceId = "{D48296FB-0855-4904-B42E-8F4BC234C9C7}";  // _clsFile

    const std::string& File() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }
    const std::shared_ptr<vbide::VBComponent>& VBComponent() const { return component_; }
    void SetVBComponent(std::shared_ptr<vbide::VBComponent> component) { component_ = std::move(component); }

private:
    std::string file_;
    std::shared_ptr<vbide::VBComponent> component_;
};

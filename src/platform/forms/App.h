// The App object: what the running program knows about itself.
#pragma once

#include <string>

namespace forms {

struct AppInfo {
    std::string Title;        // the message boxes' default title; "" gives vb::ProjectName()
    std::string EXEName;
    std::string Path;         // the folder of the program (Windows form)
    std::string ProductName;
    std::string CompanyName;
    std::string FileDescription;
    std::string LegalCopyright;
    std::string Comments;
    std::string HelpFile;
    long Major = 1;
    long Minor = 0;
    long Revision = 0;
    long hInstance = 0x400000;
    // Title, or the project name when no title is set.
    std::string EffectiveTitle() const;
};

AppInfo& App();

}  // namespace forms

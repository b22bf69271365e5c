// A tool's progress form as one live line on a terminal's standard error: redrawn whenever the tool lets
// the message loop run, cleared when the form goes. Nothing at all when standard error is not a terminal.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/Form.h"

namespace app {

class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    void Schedule();
    static std::string Bar(const forms::Form& form, const char* label, const char* bar);
    void Draw();
    void Clear();
    bool active_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string last_;
};

}  // namespace app

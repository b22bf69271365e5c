// Collects the errors that the code under test reports, in place of the error form.
#pragma once

#include <vector>

#include "platform/vb/Error.h"

class ErrorRecorder {
public:
    ErrorRecorder() {
        vb::SetReporter([this](const vb::Error& e) { errors.push_back(e); });
    }
    ~ErrorRecorder() { vb::SetReporter(nullptr); }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    std::vector<vb::Error> errors;
};

// The language's error object and the error-handling conventions built on it.
//
// An error travels as a C++ exception of type vb::Error. A procedure with an error trap catches it,
// appends "." + its object's name + "." + its own name to Source, and then either reports it (the
// error form of the shared utilities shows it), passes it on to its caller, or, in quiet procedures,
// skips the failing step and goes on.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace vb {

struct Error : std::exception {
    long Number = 0;
    std::string Source;
    std::string Description;

    Error() = default;
    // An empty description takes the standard text of the number (see StandardDescription).
    explicit Error(long number, std::string source = {}, std::string description = {});

    // Defined out of line: the class's vtable and type information then live in the platform library
    // alone, so an error thrown in one module is caught by type in every other.
    ~Error() override;
    Error(const Error&) = default;
    Error(Error&&) = default;
    Error& operator=(const Error&) = default;
    Error& operator=(Error&&) = default;

    const char* what() const noexcept override;
};

// The standard run-time description of an error number ("Type mismatch" for 13, ...); for a number
// without one: "Application-defined or object-defined error"; for 0 (no error): "".
std::string StandardDescription(long number);

// The project name that an error raised by our own code starts its Source with ("QorvexPlim" in the
// add-in, "QorvexComRegTool" in the Register program).
const std::string& ProjectName();
void SetProjectName(std::string name);

// Err.Raise: throws Error{number, source or ProjectName(), description or the standard text}; raising 0
// raises 5 instead.
[[noreturn]] void Raise(long number, std::string source = {}, std::string description = {});

// Any exception as an Error: a vb::Error as it is, std::bad_alloc as 7 "Out of memory", any other
// std::exception as 5 with its text, anything else as 51 "Internal error".
Error ToError(std::exception_ptr e);

// Step 2 of the convention: Source += "." + object + "." + procedure.
void AppendSource(Error& e, std::string_view object, std::string_view procedure);

// The procedure segment of a procedure whose body carries line numbers: procedure + " Line Number - " +
// the last numbered line reached; pass it as the procedure name to AppendSource, Reported or PassedOn.
std::string ProcedureAtLine(std::string_view procedure, long lineNumber);

// The reporter shows an error to the person (installed by the shared utilities: the error form).
// Without one installed, ReportError writes the error to standard error.
using Reporter = std::function<void(const Error&)>;
void SetReporter(Reporter reporter);
void ReportError(const Error& e);

// Runs body; on an error appends the segment and reports it, then returns `fallback`
// (the function's result at the moment of the error).
template <class F, class R = std::invoke_result_t<F>>
R Reported(std::string_view object, std::string_view procedure, F&& body, R fallback = R{}) {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        Error e = ToError(std::current_exception());
        AppendSource(e, object, procedure);
        ReportError(e);
        return fallback;
    }
}
template <class F>
    requires std::is_void_v<std::invoke_result_t<F>>
void Reported(std::string_view object, std::string_view procedure, F&& body) {
    try {
        std::forward<F>(body)();
    } catch (...) {
        Error e = ToError(std::current_exception());
        AppendSource(e, object, procedure);
        ReportError(e);
    }
}

// Runs body; on an error appends the segment and raises the same error again to the caller.
template <class F>
decltype(auto) PassedOn(std::string_view object, std::string_view procedure, F&& body) {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        Error e = ToError(std::current_exception());
        AppendSource(e, object, procedure);
        throw e;
    }
}

// On Error Resume Next: each step runs on its own, a failing step is skipped.
// Quietly(step) runs one step and answers whether it succeeded.
template <class F>
bool Quietly(F&& step) noexcept {
    try {
        std::forward<F>(step)();
        return true;
    } catch (...) {
        return false;
    }
}

class ResumeNext {
public:
    // Runs one step; a failure is remembered (Err.Number) and skipped.
    template <class F>
    ResumeNext& operator()(F&& step) noexcept {
        try {
            std::forward<F>(step)();
        } catch (...) {
            last_ = ToError(std::current_exception());
            failed_ = true;
        }
        return *this;
    }
    bool Failed() const { return failed_; }
    const Error& LastError() const { return last_; }
    void Clear() { failed_ = false; last_ = Error{}; }

private:
    bool failed_ = false;
    Error last_;
};

}  // namespace vb

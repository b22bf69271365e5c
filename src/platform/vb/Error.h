// The language's error object and the error-handling conventions built on it.
//
// An error travels as a C++ exception of type vb::Error. A procedure with an error trap catches it,
// appends "." + its object's name + "." + its own name to Source, and then either reports it (the
// error form of the shared utilities shows it), passes it on to its caller, or, in quiet procedures,
// skips the failing step and goes on.
//
// Any other exception (std::out_of_range, std::bad_alloc, a failed check of this code's own) is a fault
// of the program, not an error of the run: the traps that skip errors let it through, the traps that pass
// errors on carry it on with their segments, and the first trap that reports errors shows it with its
// type and where it came from, and tells the fault observer (a test then fails).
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
    // For an error that stands for a fault of the program: the type of the exception it came as
    // ("std::out_of_range"). Empty for the runtime's own errors.
    std::string Fault;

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
    bool IsFault() const { return !Fault.empty(); }
};

// A fault of the program on its way through the traps that pass errors on: it carries the error that
// stands for it, with the segments gathered so far. It is not a vb::Error, so no trap that skips the
// runtime's errors takes it.
struct ProgramFault : std::exception {
    Error error;

    explicit ProgramFault(Error e);
    ~ProgramFault() override;
    ProgramFault(const ProgramFault&) = default;
    ProgramFault(ProgramFault&&) = default;
    ProgramFault& operator=(const ProgramFault&) = default;
    ProgramFault& operator=(ProgramFault&&) = default;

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

// Any exception as an Error: a vb::Error as it is, a ProgramFault as the error it carries. Any other
// exception is a fault: std::bad_alloc becomes 7, anything else 51, described by its type and its text
// ("std::out_of_range: vector::_M_range_check ..."), with Fault set to its type.
Error ToError(std::exception_ptr e);

// Throws e again: the runtime's error as a vb::Error, a fault as a ProgramFault, so that a fault passed on
// by hand still goes past the traps that skip errors.
[[noreturn]] void Throw(Error e);

// Inside a handler that takes any exception: throws the one being handled again unless it is the
// runtime's error, so that a trap which skips or answers errors by hand lets a fault of the program through.
void RethrowFault();

// Step 2 of the convention: Source += "." + object + "." + procedure.
void AppendSource(Error& e, std::string_view object, std::string_view procedure);

// The procedure segment of a procedure whose body carries line numbers: procedure + " Line Number - " +
// the last numbered line reached; pass it as the procedure name to AppendSource, Reported or PassedOn.
std::string ProcedureAtLine(std::string_view procedure, long lineNumber);

// The reporter shows an error to the person (installed by the shared utilities: the error form).
// Without one installed, ReportError writes the error to standard error.
using Reporter = std::function<void(const Error&)>;
void SetReporter(Reporter reporter);
// Shows e with the reporter, and tells the fault observer when e stands for a fault.
void ReportError(const Error& e);

// The fault observer is told of every fault that is reported, after it is shown: the test programs fail
// the running test, the host program says so and ends with a failure. SetFaultObserver answers the
// observer it replaces. NoteFault tells the observer of e when e stands for a fault (for a report that
// goes elsewhere than ReportError).
using FaultObserver = std::function<void(const Error&)>;
FaultObserver SetFaultObserver(FaultObserver observer);
void NoteFault(const Error& e);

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

// Runs body; on an error appends the segment and raises the same error (or fault) again to the caller.
template <class F>
decltype(auto) PassedOn(std::string_view object, std::string_view procedure, F&& body) {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        Error e = ToError(std::current_exception());
        AppendSource(e, object, procedure);
        Throw(std::move(e));
    }
}

// On Error Resume Next: each step runs on its own, a step that fails with the runtime's error is skipped;
// a fault of the program goes on to the caller.
// Quietly(step) runs one step and answers whether it succeeded.
template <class F>
bool Quietly(F&& step) {
    try {
        std::forward<F>(step)();
        return true;
    } catch (const Error&) {
        return false;
    }
}

class ResumeNext {
public:
    // Runs one step; a failure is remembered (Err.Number) and skipped.
    template <class F>
    ResumeNext& operator()(F&& step) {
        try {
            std::forward<F>(step)();
        } catch (const Error& e) {
            last_ = e;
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

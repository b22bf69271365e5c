/*
 * Creates, converts, throws and reports the run-time's errors. Raise throws an Error, filling in
 * the project name and standard text where the caller gives none. ToError turns any captured
 * exception into an Error, marking foreign C++ exceptions by recording their type in Fault, and
 * Throw sends an Error on, wrapped in a ProgramFault when it is a fault. ReportError hands an
 * error to the installed reporter, or to stderr, and then passes faults to the observer. Reporter
 * and observer share one mutex, which is not held while either runs.
 */
#include "platform/vb/Error.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/vb/Strings.h"

namespace vb {

Error::~Error() = default;
// The pointer refers to Description's own buffer, so it is valid only while this object lives and
// its text is unchanged.
const char* Error::what() const noexcept { return Description.c_str(); }

ProgramFault::ProgramFault(Error e) : error(std::move(e)) {}
ProgramFault::~ProgramFault() = default;
const char* ProgramFault::what() const noexcept { return error.Description.c_str(); }

namespace {

// The run-time's own texts for its trappable errors.
const std::unordered_map<long, std::string_view>& StandardTexts() {
    // Built once, on first use; the views point at string literals, so they stay valid for the
    // whole run.
    static const std::unordered_map<long, std::string_view> texts{
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {16, "Expression too complex"},
        {17, "Can't perform requested operation"},
        {18, "User interrupt occurred"},
        {20, "Resume without error"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {47, "Too many DLL application clients"},
        {48, "Error in loading DLL"},
        {49, "Bad DLL calling convention"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {59, "Bad record length"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {92, "For loop not initialized"},
        {93, "Invalid pattern string"},
        {94, "Invalid use of Null"},
        {380, "Invalid property value"},
        {381, "Invalid property array index"},
        {424, "Object required"},
        {429, "ActiveX component can't create object"},
        {438, "Object doesn't support this property or method"},
        {440, "Automation error"},
        {445, "Object doesn't support this action"},
        {449, "Argument not optional"},
        {450, "Wrong number of arguments or invalid property assignment"},
        {457, "This key is already associated with an element of this collection"},
        {458, "Variable uses an Automation type not supported in Visual Basic"},
        {481, "Invalid picture"},
        {482, "Printer error"},
        {521, "Can't open Clipboard"},
        {735, "Can't save file to TEMP directory"},
        {744, "Search text not found"},
        {746, "Replacements too long"},
    };
    return texts;
}

// A function-local static, so the name exists even for an error raised while other static objects
// are being initialised.
std::string& ProjectNameStorage() {
    static std::string name = "QorvexPlim";
    return name;
}

// Guards both the reporter and the fault observer.
std::mutex& ReporterMutex() {
    static std::mutex m;
    return m;
}

Reporter& ReporterStorage() {
    static Reporter reporter;
    return reporter;
}

FaultObserver& FaultObserverStorage() {
    static FaultObserver observer;
    return observer;
}

// The type of the exception being handled, as the source names it ("std::out_of_range").
std::string CurrentExceptionType() {
    // Null when no exception is being handled, so this gives a useful name only when called from
    // within a catch block.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return "unknown exception";
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw type name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

// The error that stands for the fault being handled.
Error FaultError(long number, std::string_view text) {
    // Must run inside the handler, while the exception is still current. An out_of_range with the
    // text "bad key" is described as "std::out_of_range: bad key"; an empty text leaves the type
    // alone.
    std::string type = CurrentExceptionType();
    // A standard exception's text is often its type's name alone ("std::bad_alloc").
    std::string description = text.empty() || text == type ? type : type + ": " + std::string(text);
    Error e(number, ProjectName(), std::move(description));
    e.Fault = std::move(type);
    return e;
}

}  // namespace

Error::Error(long number, std::string source, std::string description)
    : Number(number), Source(std::move(source)), Description(std::move(description)) {
    // Covers callers that pass only a number and a source, as Raise does for number 0.
    if (Description.empty()) Description = StandardDescription(number);
}

std::string StandardDescription(long number) {
    if (number == 0) return {};  // no error
    const auto& texts = StandardTexts();
    if (auto it = texts.find(number); it != texts.end()) return std::string(it->second);
    // Numbers without an entry in the table share this one text.
    return "Application-defined or object-defined error";
}

const std::string& ProjectName() { return ProjectNameStorage(); }

void SetProjectName(std::string name) { ProjectNameStorage() = std::move(name); }

void Raise(long number, std::string source, std::string description) {
    // Raising "no error" is itself an invalid call, as in the language.
    if (number == 0) throw Error(5, source.empty() ? ProjectName() : std::move(source));
    throw Error(number, source.empty() ? ProjectName() : std::move(source), std::move(description));
}

Error ToError(std::exception_ptr e) {
    // There is no exception whose type could be named, so this is a plain error 51 without Fault
    // set.
    if (!e) return Error(51, ProjectName());
    try {
        // Rethrowing makes the stored exception current again, which the type lookup in FaultError
        // relies on.
        std::rethrow_exception(e);
    } catch (const Error& err) {
        return err;
    } catch (const ProgramFault& fault) {
        return fault.error;
    } catch (const std::bad_alloc& ex) {
        // The bad_alloc clause has to stand before std::exception, its base class, or memory
        // exhaustion would be numbered 51 instead of 7.
        return FaultError(7, ex.what());
    } catch (const std::exception& ex) {
        return FaultError(51, ex.what());
    } catch (...) {
        // A thrown int, for example, has no text, so its description is just "int".
        return FaultError(51, {});
    }
}

// Call only from a catch block: a bare throw with no current exception ends the program. An Error
// is swallowed and the function returns; other exceptions, ProgramFault included, continue to the
// caller's caller.
void RethrowFault() {
    try {
        throw;
    } catch (const Error&) {
    }
}

void Throw(Error e) {
    // The wrapper keeps the whole Error, and ToError unwraps it again, so number, source and
    // description survive the trip.
    if (e.IsFault()) throw ProgramFault(std::move(e));
    throw std::move(e);
}

void AppendSource(Error& e, std::string_view object, std::string_view procedure) {
    // The 2 is for the two dots. Source "App" with object "Main" and procedure "Load" becomes
    // "App.Main.Load"; a further call appends to that.
    e.Source.reserve(e.Source.size() + object.size() + procedure.size() + 2);
    e.Source += '.';
    e.Source += object;
    e.Source += '.';
    e.Source += procedure;
}

// "Load" and 120 give "Load Line Number - 120", a form that can serve as the procedure part for
// AppendSource.
std::string ProcedureAtLine(std::string_view procedure, long lineNumber) {
    std::string segment(procedure);
    segment += " Line Number - ";
    segment += std::to_string(lineNumber);
    return segment;
}

// An empty reporter sends later errors to stderr.
void SetReporter(Reporter reporter) {
    std::lock_guard lock(ReporterMutex());
    ReporterStorage() = std::move(reporter);
}

void ReportError(const Error& e) {
    Reporter reporter;
    {
        std::lock_guard lock(ReporterMutex());
        // Copied so that the call happens without the lock; a reporter that calls SetReporter or
        // ReportError would otherwise deadlock.
        reporter = ReporterStorage();
    }
    bool shown = false;
    if (reporter) {
        // A reporter that fails itself must not take the reporting procedure down with it.
        try {
            reporter(e);
            // Reached only if the reporter returned normally; after an exception the error still
            // goes to stderr.
            shown = true;
        } catch (...) {
        }
    }
    // The terminal reads UTF-8; the error's texts are Windows-1252.
    if (!shown)
        std::fprintf(stderr, "Error %ld (%s): %s\n", e.Number, ToUtf8(e.Source).c_str(), ToUtf8(e.Description).c_str());
    // Runs whichever way the error was shown; ordinary errors are ignored there.
    NoteFault(e);
}

FaultObserver SetFaultObserver(FaultObserver observer) {
    std::lock_guard lock(ReporterMutex());
    // Returns the previous observer, so a caller can put it back afterwards.
    return std::exchange(FaultObserverStorage(), std::move(observer));
}

void NoteFault(const Error& e) {
    if (!e.IsFault()) return;
    FaultObserver observer;
    {
        std::lock_guard lock(ReporterMutex());
        // Copied for the same reason as the reporter: the observer may replace itself while it
        // runs.
        observer = FaultObserverStorage();
    }
    if (observer) observer(e);
}

}  // namespace vb

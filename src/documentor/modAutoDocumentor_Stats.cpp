// The statistics engine: components, members and lines of a project or of one component.
#include <limits>

#include "documentor/DocumentorText.h"
#include "documentor/modAutoDocumentor.h"
#include "codereaders/DocumentorErrors.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/forms/CommonControls.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/Enums.h"

namespace modAutoDocumentor {
namespace {

// Counts components, members and lines, and can show them as rows of a list view. GetModuleStats
// adds one component's figures to the counters it is given and does not clear them;
// GetProjectStats clears them once and calls it for each component except resource files. With
// blnCountsOnly the counters simply grow into project sums. Otherwise the nine row counters are
// written to a row, added to local totals and set back to zero, while the counters of component
// kinds keep growing.
constexpr std::string_view kModule = "modAutoDocumentor";
constexpr long kObjectNotSet = 91;
constexpr long kOverflow = 6;

// counter += n, raising Overflow as the language does when the sum leaves 32 bits.
void AddTo(std::int32_t& counter, long long n) {
    // Added in 64 bits, so the sum can be checked before it is narrowed. 2147483647 + 1 raises
    // Overflow and leaves the counter as it was.
    const long long sum = static_cast<long long>(counter) + n;
    if (sum > std::numeric_limits<std::int32_t>::max() || sum < std::numeric_limits<std::int32_t>::min())
        vb::Raise(kOverflow);
    counter = static_cast<std::int32_t>(sum);
}

// The nine per-component counters, in the list's column order after the type name.
constexpr std::int32_t StatsCounters::*kRowCounters[] = {
    &StatsCounters::lngCodeLines,  &StatsCounters::lngBlankLines,          &StatsCounters::lngDeclarationLines,
    &StatsCounters::lngCommentLines, &StatsCounters::lngProcCount,         &StatsCounters::lngPropsCount,
    &StatsCounters::lngModuleVariableCount, &StatsCounters::lngConstsCount, &StatsCounters::lngEventsCount,
};

// The counters as the failure report lists them: "lngFormCount - 0lngStandModuleCount - 1...".
std::string CountersText(const StatsCounters& c) {
    const std::pair<const char*, std::int32_t> items[] = {
        {"lngFormCount - ", c.lngFormCount},
        {"lngStandModuleCount - ", c.lngStandModuleCount},
        {"lngClassModuleCount - ", c.lngClassModuleCount},
        {"lngUserControlCount - ", c.lngUserControlCount},
        {"lngPropPageCount - ", c.lngPropPageCount},
        {"lngProcCount - ", c.lngProcCount},
        {"lngConstsCount - ", c.lngConstsCount},
        {"lngEventsCount - ", c.lngEventsCount},
        {"lngPropsCount - ", c.lngPropsCount},
        {"lngModuleVariableCount - ", c.lngModuleVariableCount},
        {"lngDeclarationLines - ", c.lngDeclarationLines},
        {"lngCodeLines - ", c.lngCodeLines},
        {"lngBlankLines - ", c.lngBlankLines},
        {"lngCommentLines - ", c.lngCommentLines},
    };
    std::string text;
    for (const auto& [label, value] : items) text += label + std::to_string(value);
    return text;
}

// Takes the error by value because AppendSource changes it before it is reported.
void Report(vb::Error e, std::string_view procedure, const std::string& moduleCode, long step,
            const StatsCounters& counters) {
    vb::AppendSource(e, kModule, procedure);
    codereaders::ReportDocumentorError(e, codereaders::DocumentorErrorData{"", moduleCode, vb::CStr(step), CountersText(counters)});
}

// Also called while an error is being handled, with a component that may be null or have no code
// module; both give an empty text.
std::string ModuleText(const vbide::VBComponent* component) {
    if (!component || !component->CodeModule()) return {};
    return codereaders::ModuleCode(*component->CodeModule());
}

// Counts the blank and the comment lines of a module's text.
void ClassifyLines(std::string_view text, long& blank, long& comment) {
    // Splits at CR LF and counts the piece after the last break too, so an empty text counts as
    // one blank line. A line of spaces alone is blank; one whose first other character is an
    // apostrophe is a comment. Code with a comment behind it is neither.
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = text.find("\r\n", pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos) ++blank;
        else if (line[first] == '\'') ++comment;
        if (end == std::string_view::npos) break;
        pos = end + 2;
    }
}

}  // namespace

// Returns false for error 91, which a null component raises here on purpose. Other errors are
// reported and still give true, so true does not prove a complete count: what was added before the
// failure stays in the counters.
bool GetModuleStats(vbide::VBComponent* component, StatsCounters& counters) {
    long step = 1;
    try {
        if (!component) vb::Raise(kObjectNotSet);
        step = 2;
        switch (component->Type()) {
            case vbide::vbext_ct_StdModule: AddTo(counters.lngStandModuleCount, 1); break;
            case vbide::vbext_ct_ClassModule: AddTo(counters.lngClassModuleCount, 1); break;
            case vbide::vbext_ct_VBForm:
            case vbide::vbext_ct_VBMDIForm: AddTo(counters.lngFormCount, 1); break;
            case vbide::vbext_ct_PropPage: AddTo(counters.lngPropPageCount, 1); break;
            case vbide::vbext_ct_UserControl: AddTo(counters.lngUserControlCount, 1); break;
            default: break;
        }
        step = 3;
        const auto module = component->CodeModule();
        // A component without code has been counted by its kind above, and that is all there is to
        // count.
        if (!module) return true;
        step = 4;
        for (const auto& member : *module->Members()) {
            switch (member->Type()) {
                case vbide::vbext_mt_Method: AddTo(counters.lngProcCount, 1); break;
                case vbide::vbext_mt_Property: AddTo(counters.lngPropsCount, 1); break;
                case vbide::vbext_mt_Variable: AddTo(counters.lngModuleVariableCount, 1); break;
                case vbide::vbext_mt_Event: AddTo(counters.lngEventsCount, 1); break;
                case vbide::vbext_mt_Const: AddTo(counters.lngConstsCount, 1); break;
                default: break;
            }
        }
        step = 5;
        const long lines = module->CountOfLines();
        const long declarations = module->CountOfDeclarationLines();
        AddTo(counters.lngDeclarationLines, declarations);
        // Every line outside the declarations section counts as code, blank and comment lines
        // included: 100 lines with 20 declaration lines give 80.
        AddTo(counters.lngCodeLines, lines - declarations);
        step = 6;
        // Without this test a module of no lines would be counted as having one blank line. The
        // text covers the whole module, so blank and comment lines of the declarations section
        // count as well.
        if (lines > 0) {
            long blank = 0, comment = 0;
            ClassifyLines(module->Lines(1, lines), blank, comment);
            AddTo(counters.lngBlankLines, blank);
            AddTo(counters.lngCommentLines, comment);
        }
        return true;
    } catch (...) {
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == kObjectNotSet) return false;
        Report(e, "GetModuleStats", ModuleText(component), step, counters);
        return true;
    }
}

// The list is not touched when blnCountsOnly is true and may then be null; otherwise it must be
// given. After a run with rows the nine row counters are zero again and just the component kinds
// hold project figures.
void GetProjectStats(vbide::VBProject& project, bool blnCountsOnly, StatsCounters& counters, forms::ListView* list) {
    long step = 1;
    // Remembers the component in hand so that the catch block can report its module text.
    vbide::VBComponent* current = nullptr;
    try {
        counters = StatsCounters{};
        std::int32_t totals[std::size(kRowCounters)] = {};
        step = 2;
        for (const auto& component : *project.VBComponents()) {
            current = component.get();
            if (component->Type() == vbide::vbext_ct_ResFile) continue;
            std::string typeName;
            if (!blnCountsOnly) typeName = modVBIDEFunctions::GetComponentTypeName(component->Type());
            GetModuleStats(component.get(), counters);
            if (blnCountsOnly) continue;
            step = 3;
            forms::ListItem& row = list->Items().Add(-1, {}, component->Name());
            row.SetSubItems(1, typeName);
            for (std::size_t i = 0; i < std::size(kRowCounters); ++i) {
                // A reference to the member that kRowCounters[i] points to, so the reset below
                // acts on the caller's counters. Column 1 holds the type name, hence i + 2:
                // lngCodeLines goes to column 2 and lngEventsCount to column 10.
                std::int32_t& counter = counters.*kRowCounters[i];
                row.SetSubItems(static_cast<long>(i) + 2, std::to_string(counter));
                AddTo(totals[i], counter);
                // The next component must start from zero, or its row would include this one's
                // figures; the value is already kept in totals.
                counter = 0;
            }
        }
        // A failure from here on belongs to no single component, so the report carries no module
        // text.
        current = nullptr;
        if (blnCountsOnly) return;
        step = 4;
        // Key 1 is the first subitem, the type name. Sorting is switched on to order the rows and
        // off again before the totals are added, so that the "Totals" row stays last and is not
        // sorted in among the components.
        list->SetSortKey(1);
        list->SetSortOrder(forms::lvwAscending);
        list->SetSorted(true);
        list->SetSorted(false);
        step = 5;
        forms::ListItem& row = list->Items().Add(-1, {}, "Totals");
        row.SetSubItems(1, "");
        for (std::size_t i = 0; i < std::size(kRowCounters); ++i)
            row.SetSubItems(static_cast<long>(i) + 2, std::to_string(totals[i]));
    } catch (...) {
        Report(vb::ToError(std::current_exception()), "GetProjectStats", ModuleText(current), step, counters);
    }
}

}  // namespace modAutoDocumentor

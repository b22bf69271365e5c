// Create: the class module of the ticked rows and, when asked, its collection class, added to the
// active project.
#include <algorithm>

#include "builders/modVBIDEFunctionsProperties.h"
#include "database/frmDBClassGenerator.h"
#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/HeaderStyle.h"
#include "settings/OptionNames.h"
#include "settings/Options.h"
#include "settings/SettingsTree.h"
#include "shared/Globals.h"
#include "shared/modGeneral.h"

namespace {

constexpr std::string_view kForm = "frmDBClassGenerator";
using settings::kOptions;
constexpr long kProjectNotWritable = 50141;

// The property generator has shown its own message: the run ends without a second one.
struct AlreadyReported {};

bool StoredFlag(std::string_view name, std::string_view missing) {
    bool on = false;
    vb::Quietly([&] { on = vb::CBool(settings::OptionText(name, missing)); });
    return on;
}

// The first prefix of the variable prefix table whose type is `type` (any case); "" when none.
std::string PrefixFor(std::string_view type) {
    return vb::Reported(kForm, type == "collection" ? "GetCollectionPrefix" : "GetObjectPrefix", [&] {
        for (const auto& [prefix, name] : vb::GetAllSettings(globals::AppName, settings::kVariablePrefixes))
            if (vb::LCase(name) == type) return prefix;
        return std::string();
    });
}

}  // namespace

std::vector<modDBClassGenerator::ColumnRow> frmDBClassGenerator::TickedRows() const {
    std::vector<modDBClassGenerator::ColumnRow> rows;
    for (const auto& item : lvwColumns.Items()) {
        if (!item->Checked()) continue;
        rows.push_back({item->SubItems(1), item->SubItems(3), vb::UCase(item->SubItems(4)) == "Y", item->SubItems(5), item->Text()});
    }
    return rows;
}

void frmDBClassGenerator::cmdCreate_Click() {
    std::vector<std::shared_ptr<vbide::VBComponent>> added;
    std::shared_ptr<vbide::VBProject> project;
    // What was added goes again: a failed run leaves the project as it found it.
    auto removeAdded = [&] {
        if (!project) return;
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            vb::Quietly([&] { project->VBComponents()->Remove(*it); });
    };
    try {
        // The class is text of the project's code page: a default that it cannot hold is refused, not
        // written with "?" in its place.
        for (const auto& item : lvwColumns.Items()) {
            if (item->Checked() && item->Tag == kUnheldDefault && vb::UCase(item->SubItems(4)) == "Y") {
                forms::Refuse("The default value of the column " + item->Text() +
                              " holds a character that the project's code page cannot hold.");
                return;
            }
        }
        auto rows = TickedRows();
        for (const auto& row : rows) {
            if (modGeneral::NameReservedVBWord(vb::Trim(row.propName))) {
                forms::Refuse(row.propName + " is a VB keyword!");
                return;
            }
            if (!modDBClassGenerator::ValidIdentifier(vb::Trim(row.propName))) {
                forms::Refuse(row.propName + " is not a valid property name!");
                return;
            }
        }
        const std::string className = vb::Trim(txtClassName.Text());
        if (!modDBClassGenerator::ValidIdentifier(className)) {
            forms::Refuse(className + " is not a valid class name!");
            return;
        }
        project = vbInstance ? vbInstance->ActiveVBProject() : nullptr;
        if (!project) {
            forms::Refuse("There is no active project to add the class to.");
            return;
        }
        if (project->FileName().empty()) {
            forms::Refuse("Please save the project first: the class files are saved in its folder.");
            return;
        }
        const std::string collectionPrefix = PrefixFor("collection");
        const std::string objectPrefix = PrefixFor("object");
        const bool collection = chkColCreateCollection.Value() == forms::vbChecked;
        const std::string collectionName = modDBClassGenerator::GetCollectionName(className, collectionPrefix);
        if (collection && !modDBClassGenerator::ValidIdentifier(collectionName)) {
            forms::Refuse(collectionName + " is not a valid class name!");
            return;
        }
        // The IDE refuses a name that differs from a component's only in letter case: so does the check.
        bool taken = collection && vb::UCase(collectionName) == vb::UCase(className);
        for (const auto& c : *project->VBComponents()) {
            if (vb::UCase(c->Name()) == vb::UCase(className)) taken = true;
            if (collection && vb::UCase(c->Name()) == vb::UCase(collectionName)) taken = true;
        }
        if (taken) {
            forms::Refuse("Class with this name already exists!");
            return;
        }
        std::vector<std::string> names{className};
        if (collection) names.push_back(collectionName);
        for (const auto& name : names) {
            const std::string path = project->Folder() + name + ".cls";
            if (os::PathExists(path) &&
                forms::MsgBox("The file " + path + " already exists. Do you want to replace it?",
                              forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2) != forms::vbYes)
                return;
        }
        // Names VB would read as one are made its own, in the list as well, so that the class compiles.
        if (const auto renamed = modDBClassGenerator::MakeNamesUnique(rows); !renamed.empty()) {
            std::size_t at = 0;
            for (const auto& item : lvwColumns.Items())
                if (item->Checked()) item->SetSubItems(1, rows[at++].propName);
            forms::MsgBox("VB reads names without regard to letter case, so property names were made unique: " +
                              vb::Join(renamed, ", ") + ".",
                          forms::vbInformation + forms::vbOKOnly);
        }
        Generate(rows, className, collection, added);
        vb::Quietly([&] {
            if (WindowState() == forms::vbNormal) modGeneral::SaveFormPosition(*this, kPositionId);
        });
    } catch (const AlreadyReported&) {
        removeAdded();
    } catch (...) {
        removeAdded();
        vb::Error e = vb::ToError(std::current_exception());
        if (e.Number == kProjectNotWritable) {
            forms::Refuse("Either the project file is readonly or it's checked in within Source Code control.");
            return;
        }
        vb::AppendSource(e, kForm, "cmdCreate_Click");
        vb::ReportError(e);
    }
}

void frmDBClassGenerator::Generate(const std::vector<modDBClassGenerator::ColumnRow>& rows, const std::string& className,
                                   bool collection, std::vector<std::shared_ptr<vbide::VBComponent>>& added) {
    namespace g = modDBClassGenerator;
    auto project = vbInstance->ActiveVBProject();
    auto component = project->VBComponents()->Add(vbide::vbext_ct_ClassModule);
    added.push_back(component);
    auto code = component->CodeModule();
    code->AddFromString(g::GetClassDeclaresCode(rows));
    const bool errorHandling = StoredFlag(settings::option::kClassGenErrorHandling, "0");
    for (const auto& row : rows)
        if (!modVBIDEFunctions::CreatePropertyCode(*code, row.propName, "", false, true, true, row.propType == "Variant",
                                                   row.propType, true, errorHandling))
            throw AlreadyReported{};
    const bool anyDefault = std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.hasDefault; });
    if (settings::OptionText(settings::option::kClassGenDefaults, "0") == "1" && anyDefault) {
        g::HeaderFormat format;
        const settings::HeaderStyle style = settings::ReadHeaderStyle();
        // A flag that does not convert reads as off here.
        bool indentHeader = false;
        format.displayHeader = format.lineAfterHeader = false;
        vb::Quietly([&] { format.displayHeader = style.DisplayHeader(); });
        vb::Quietly([&] { format.lineAfterHeader = style.LineAfterHeader(); });
        vb::Quietly([&] { indentHeader = style.IndentHeader(); });
        if (indentHeader) format.indent = style.Indent();
        format.commentChar = style.CommentCharacter();
        format.borderLength = style.BorderWidth();
        g::LeftOut leftOut;
        const auto lines = g::DefaultsProcedure(rows, format, leftOut);
        // Above the module's last line, which the declarations left blank.
        code->InsertLines(std::max(1L, code->CountOfLines()), vb::Join(lines, "\r\n"));
        // The class is made: what was left out of it is told, not refused.
        const auto tell = [](const std::vector<std::string>& columns, const std::string& one, const std::string& many) {
            if (columns.empty()) return;
            forms::MsgBox(columns.size() == 1 ? "The default value of the column " + columns[0] + " was left out: " + one
                                              : "The default values of the columns " + vb::Join(columns, ", ") +
                                                    " were left out: " + many,
                          forms::vbExclamation + forms::vbOKOnly);
        };
        tell(leftOut.notOfType, "it is not a value of its property's type.",
             "they are not values of their properties' types.");
        tell(leftOut.tooLong, "it is longer than the lines of one VB statement can hold.",
             "they are longer than the lines of one VB statement can hold.");
    }
    component->SetName(className);
    if (!collection) return;
    const std::string collectionPrefix = PrefixFor("collection");
    auto members = project->VBComponents()->Add(vbide::vbext_ct_ClassModule);
    added.push_back(members);
    members->CodeModule()->AddFromString(g::GetCollectionCode(rows, className, collectionPrefix, PrefixFor("object")));
    members->SetName(g::GetCollectionName(className, collectionPrefix));
    // The default member and the enumerator are attribute lines of the file: the module takes the file
    // text with them as the loader gives a module its file, and is saved with the project.
    const std::string text = g::AddCollectionAttributes(members->FileText(), className);
    vbide::ProjectFile::ComponentParts parts =
        vbide::ProjectFile::ParseComponent(text, members->Name() + ".cls", vbide::vbext_ct_ClassModule);
    members->LoadParts(members->Name(), std::move(parts.designerText), std::move(parts.attributeText));
    members->CodeModule()->Load(std::move(parts.code), parts.lineEnd, std::move(parts.bytes));
    members->SetIsDirty(true);
}

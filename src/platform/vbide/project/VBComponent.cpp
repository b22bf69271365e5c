/*
 * Keeps each project component as designer text, attribute lines and a code module, and joins the
 * three again when the component is saved. Components hold their collection weakly and reach
 * project and VBE through it, so code that climbs this chain has to expect null. A save has two
 * halves: a Pending call checks and fills in a file replacement, then the matching Finish call
 * records the outcome in the stamps, the file list and the dirty flag. The collection creates,
 * loads, finds and removes components, and raises its version with each addition or removal so
 * that the spelling index knows to rebuild. Observers are told of a rename, reload, addition or
 * removal once the component and collection already show it.
 */
#include "platform/vbide/project/VBComponent.h"

#include <algorithm>
#include <filesystem>

#include "platform/os/FileRead.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Conventions.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/designer/Grammar.h"
#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vbide/Window.h"
#include "platform/vbide/code/Text.h"
#include "platform/vbide/project/Keys.h"

namespace vbide {

namespace fs = std::filesystem;
using code_Text::IEquals;

namespace {

using namespace Conventions;

// The empty name is turned down first, so name[0] can be read. Up to 40 characters are accepted.
bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > 40 || !code_Text::IsIdentStart(name[0])) return false;
    for (char c : name)
        if (!code_Text::IsIdentChar(c)) return false;
    return true;
}

// A designer value as text: a string without its quotes, anything else without its comment
// (3  'Fixed Dialog gives 3).
std::string Unquote(std::string_view v) {
    // Blanks go first so that an opening quote is seen at the front. The quoted case returns
    // before the search for an apostrophe, so an apostrophe inside a string does not cut it short.
    v = code_Text::Trim(v);
    if (!v.empty() && v.front() == '"') return project_Keys::Unquote(v);
    return std::string(code_Text::TrimRight(v.substr(0, v.find('\''))));
}

// The position and length of the first line of `text` for which pred(line) holds.
template <class P>
bool FindLine(std::string_view text, P&& pred, std::size_t& pos, std::size_t& len) {
    // The length leaves out the line end, so a caller can replace the line and keep its break.
    // With CR LF the next search starts on the LF and gives one extra empty line, so pred must
    // cope with empty lines. When nothing matches, pos and len stay as they were.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t eol = text.find_first_of("\r\n", at);
        if (eol == std::string_view::npos) eol = text.size();
        if (pred(text.substr(at, eol - at))) {
            pos = at;
            len = eol - at;
            return true;
        }
        at = eol + 1;
    }
    return false;
}

// The module attribute line `Attribute <key> = ...`.
bool FindAttribute(std::string_view text, std::string_view key, std::size_t& pos, std::size_t& len) {
    // TakeWord moves rest past the first word, so the second test sees the key. The position found
    // is that of the whole line, the word Attribute included, which is why SetName writes the full
    // line back.
    return FindLine(text, [&](std::string_view line) {
        std::string_view rest = line;
        return IEquals(code_Text::TakeWord(rest), "Attribute") && IEquals(code_Text::FirstWord(rest), key);
    }, pos, len);
}

// Calls f(name, value-text) for the properties of the root Begin/BEGIN block (not nested blocks or
// property groups).
template <class F>
void ForEachRootProperty(std::string_view text, F&& f) {
    // Only lines at depth 1 are passed on. In a class header BEGIN raises depth to 1 and MultiUse
    // is reported; in a form a BeginProperty raises it to 2 and its contents are skipped. The End
    // that brings depth back to 0 stops the walk, and the VERSION line before the block is passed
    // over at depth 0. The value goes to f untrimmed and with any comment, which is why Properties
    // calls Unquote on it.
    long depth = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find_first_of("\r\n", pos);
        std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
        const designer_Grammar::Kind kind = designer_Grammar::Classify(line).kind;
        if (kind == designer_Grammar::Kind::Begin || kind == designer_Grammar::Kind::BeginProperty) {
            ++depth;
        } else if (kind == designer_Grammar::Kind::End || kind == designer_Grammar::Kind::EndProperty) {
            if (--depth == 0) return;
        } else if (depth == 1) {
            std::size_t eq = line.find('=');
            if (eq != std::string_view::npos) f(code_Text::Trim(line.substr(0, eq)), line.substr(eq + 1));
        }
    }
}

// The default file text of a new component.
struct NewText {
    std::string designer, attributes;
};

// The four flags are easy to mix up at a call: they go in the order the lines are written. Forms
// pass only predeclared as true, which lets code use the form by its own name without creating an
// instance.
std::string Attributes(const std::string& name, bool global, bool creatable, bool predeclared, bool exposed) {
    auto b = [](bool v) { return v ? "True" : "False"; };
    return "Attribute VB_Name = \"" + name + "\"\r\nAttribute VB_GlobalNameSpace = " + b(global) +
           "\r\nAttribute VB_Creatable = " + b(creatable) + "\r\nAttribute VB_PredeclaredId = " + b(predeclared) +
           "\r\nAttribute VB_Exposed = " + b(exposed) + "\r\n";
}

// Returns the two parts that stand before the code, each ending in CR LF, because FileText puts
// the designer text and the attributes together with nothing in between. The name goes into the
// quoted strings unescaped, so it has to be a plain identifier such as the prefix and number Add
// makes up.
NewText NewComponentText(vbext_ComponentType type, const std::string& name) {
    auto designer = [&](std::string_view cls, std::string_view body) {
        return "VERSION 5.00\r\nBegin VB." + std::string(cls) + " " + name + " \r\n" + std::string(body) + "End\r\n";
    };
    auto caption = "   Caption         =   \"" + name + "\"\r\n";
    switch (type) {
        case vbext_ct_StdModule:
            return {"", "Attribute VB_Name = \"" + name + "\"\r\n"};
        case vbext_ct_ClassModule:
            return {"VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\n  Persistable = 0  'NotPersistable\r\n"
                    "  DataBindingBehavior = 0  'vbNone\r\n  DataSourceBehavior  = 0  'vbNone\r\n"
                    "  MTSTransactionMode  = 0  'NotAnMTSObject\r\nEND\r\n",
                    Attributes(name, false, true, false, false)};
        case vbext_ct_VBForm:
            return {designer("Form", caption + "   ClientHeight    =   3090\r\n   ClientLeft      =   60\r\n"
                                               "   ClientTop       =   450\r\n   ClientWidth     =   4680\r\n"
                                               "   LinkTopic       =   \"" + name + "\"\r\n"
                                               "   ScaleHeight     =   3090\r\n   ScaleWidth      =   4680\r\n"
                                               "   StartUpPosition =   3  'Windows Default\r\n"),
                    Attributes(name, false, false, true, false)};
        case vbext_ct_VBMDIForm:
            return {designer("MDIForm", "   BackColor       =   &H8000000C&\r\n" + caption +
                                            "   ClientHeight    =   3195\r\n   ClientLeft      =   60\r\n"
                                            "   ClientTop       =   450\r\n   ClientWidth     =   4680\r\n"
                                            "   LinkTopic       =   \"" + name + "\"\r\n"
                                            "   StartUpPosition =   3  'Windows Default\r\n"),
                    Attributes(name, false, false, true, false)};
        case vbext_ct_UserControl:
            return {designer("UserControl", "   ClientHeight    =   3600\r\n   ClientLeft      =   0\r\n"
                                            "   ClientTop       =   0\r\n   ClientWidth     =   4800\r\n"
                                            "   ScaleHeight     =   3600\r\n   ScaleWidth      =   4800\r\n"),
                    Attributes(name, false, true, false, false)};
        case vbext_ct_PropPage:
            return {designer("PropertyPage", caption + "   ClientHeight    =   3600\r\n   ClientLeft      =   0\r\n"
                                                       "   ClientTop       =   0\r\n   ClientWidth     =   4800\r\n"
                                                       "   PaletteMode     =   0  'Halftone\r\n"
                                                       "   ScaleHeight     =   3600\r\n   ScaleWidth      =   4800\r\n"),
                    Attributes(name, false, true, false, false)};
        case vbext_ct_DocObject:
            return {designer("UserDocument", "   ClientHeight    =   3600\r\n   ClientLeft      =   0\r\n"
                                             "   ClientTop       =   0\r\n   ClientWidth     =   4800\r\n"
                                             "   HScrollSmallChange=   225\r\n"
                                             "   ScaleHeight     =   3600\r\n   ScaleWidth      =   4800\r\n"
                                             "   VScrollSmallChange=   225\r\n"),
                    Attributes(name, false, true, false, false)};
        default:
            vb::Raise(kInvalidArgument);
    }
}

// An empty prefix is how Add recognises a type it cannot create. The types listed here and in
// NewComponentText have to match: one with a prefix but no text would get past the first check in
// Add and raise only later.
std::string_view NamePrefix(vbext_ComponentType type) {
    switch (type) {
        case vbext_ct_StdModule: return "Module";
        case vbext_ct_ClassModule: return "Class";
        case vbext_ct_VBForm: return "Form";
        case vbext_ct_VBMDIForm: return "MDIForm";
        case vbext_ct_PropPage: return "PropertyPage";
        case vbext_ct_UserControl: return "UserControl";
        case vbext_ct_DocObject: return "UserDocument";
        default: return {};
    }
}

}  // namespace

// ---- ComponentProperties ----

const ComponentProperty& ComponentProperties::Item(long index) const {
    // Indexes count from 1, so 1 gives items_[0] and Count() is still in range.
    if (index < 1 || index > Count()) vb::Raise(kOutOfRange);
    return items_[static_cast<std::size_t>(index - 1)];
}

const ComponentProperty& ComponentProperties::Item(std::string_view name) const {
    // Names match whatever their case, and the first match wins. Unlike Exists, a missing name
    // raises the same error as a bad index.
    for (auto& p : items_)
        if (IEquals(p.Name, name)) return p;
    vb::Raise(kOutOfRange);
}

bool ComponentProperties::Exists(std::string_view name) const {
    for (auto& p : items_)
        if (IEquals(p.Name, name)) return true;
    return false;
}

// ---- VBComponent ----

// What a component's code module asks of it: the module's text depends on the component's file and
// project, and its pane lives in the component's code window.
class ComponentCodeOwner final : public CodeOwner {
public:
    // The component owns its code module, which owns this object, so a shared pointer back would
    // form a cycle and none of them would be freed. Each method therefore locks the weak pointer
    // and falls back to an empty, false or null answer, or does nothing, once the component is
    // gone.
    explicit ComponentCodeOwner(std::weak_ptr<VBComponent> component) : component_(std::move(component)) {}

    std::string Name() const override {
        auto c = component_.lock();
        return c ? c->Name() : std::string{};
    }
    void SetName(std::string name) override {
        if (auto c = component_.lock()) c->SetName(std::move(name));
    }
    bool IsReadOnly() const override {
        auto c = component_.lock();
        return c && c->IsReadOnly();
    }
    // Goes up to the collection, since the index of spellings covers all its modules. A component
    // outside a collection gets an empty string, the same answer as for a word no other module
    // declares.
    std::string DeclaredSpelling(const CodeModule& asking, const std::string& lower) const override {
        auto c = component_.lock();
        auto components = c ? c->Collection() : nullptr;
        return components ? components->DeclaredSpelling(asking, lower) : std::string{};
    }
    // Parsed anew from the project's CondComp value on each call, so a changed value counts at the
    // next call. Without a project the text parsed is empty.
    code_Directives::Constants Constants() const override {
        auto c = component_.lock();
        auto project = c ? c->Project() : nullptr;
        return code_Directives::ParseConstants(project ? project->ProjectValue("CondComp") : std::string{});
    }
    const vb::CodePage& CodePage() const override {
        auto c = component_.lock();
        auto project = c ? c->Project() : nullptr;
        return project ? project->CodePage() : vb::CodePage::Windows1252();
    }
    std::string ReadFile(const std::string& fileName) const override { return ProjectFile::ReadFile(fileName); }
    void TextChanged() override {
        if (auto c = component_.lock()) c->MarkDirty();
    }

    std::shared_ptr<VBComponent> Component() const override { return component_.lock(); }
    std::shared_ptr<vbide::VBE> VBE() const override {
        auto c = component_.lock();
        return c ? c->VBE() : nullptr;
    }
    std::shared_ptr<Window> CodeWindow() const override {
        auto c = component_.lock();
        return c ? c->CodeWindow() : nullptr;
    }
    // The pane is listed with the VBE first. The result of CodeWindow is dropped because the call
    // is made for its effect: it creates the window when there is none yet.
    void PaneOpened(const std::shared_ptr<CodePane>& pane) override {
        if (auto vbe = VBE()) vbe->CodePanes()->Add(pane);
        CodeWindow();  // a pane lives in its code window
    }
    void PaneClosed(const CodePane& pane) override {
        if (auto vbe = VBE()) vbe->CodePanes()->Remove(&pane);
    }
    // Without a VBE nothing happens. Otherwise the pane becomes the active one, then its window is
    // made visible and active; CodeWindow creates the window here if it was closed in the
    // meantime.
    void ShowPane(const std::shared_ptr<CodePane>& pane) override {
        auto vbe = VBE();
        if (!vbe) return;
        vbe->SetActiveCodePane(pane);
        if (auto w = CodeWindow()) {
            w->SetVisible(true);
            vbe->SetActiveWindow(w);
        }
    }

private:
    std::weak_ptr<VBComponent> component_;
};

// Done in two steps because the code owner needs a weak pointer to the component, which exists
// only once make_shared has returned. Resource files and related documents get no code module, so
// CodeModule() is null for them and callers have to check. A component made with the constructor
// alone would lack its module too.
std::shared_ptr<VBComponent> VBComponent::Create(std::weak_ptr<VBComponents> collection, vbext_ComponentType type) {
    auto c = std::make_shared<VBComponent>(std::move(collection), type);
    if (type != vbext_ct_ResFile && type != vbext_ct_RelatedDocument)
        c->code_ = std::make_shared<vbide::CodeModule>(std::make_unique<ComponentCodeOwner>(c));
    return c;
}

VBComponent::VBComponent(std::weak_ptr<VBComponents> collection, vbext_ComponentType type)
    : collection_(std::move(collection)), type_(type) {}

VBComponent::~VBComponent() = default;

std::shared_ptr<VBProject> VBComponent::Project() const {
    auto c = Collection();
    return c ? c->Parent() : nullptr;
}

std::shared_ptr<vbide::VBE> VBComponent::VBE() const {
    auto p = Project();
    return p ? p->VBE() : nullptr;
}

void VBComponent::MarkDirty() { dirty_ = true; }

// All checks come before the first change, so a refused name leaves the component as it was. The
// first comparison is exact while Find ignores case: renaming form1 to Form1 goes on, and Find
// then returns this very component, which the comparison with this lets through.
void VBComponent::SetName(std::string name) {
    if (name == name_) return;
    if (!ValidName(name)) vb::Raise(kInvalidPropertyValue, {}, "Invalid property value: '" + name + "'");
    if (auto c = Collection())
        if (auto other = c->Find(name); other && other.get() != this)
            vb::Raise(kNameConflict, {}, "Name conflicts with existing module, project, or object library: '" +
                                             name + "'");
    std::string old = std::move(name_);
    name_ = std::move(name);
    std::size_t pos = 0, len = 0;
    if (FindAttribute(attributeText_, "VB_Name", pos, len))
        attributeText_.replace(pos, len, "Attribute VB_Name = \"" + name_ + "\"");
    // the designer's root line: Begin VB.Form <name>
    auto isBegin = [](std::string_view line) {
        return designer_Grammar::Classify(line).kind == designer_Grammar::Kind::Begin;
    };
    if (FindLine(designerText_, isBegin, pos, len)) {
        // The second word is a view into designerText_, so subtracting the data pointers gives its
        // offset in the text. For a line Begin VB.Form Form1 the count of identifier characters
        // stops after 5, and just those are replaced. The offset must be worked out before
        // replace, which may move the buffer and leave the view dangling.
        std::string_view after = designer_Grammar::Classify(std::string_view(designerText_.data() + pos, len)).second;
        if (!after.empty()) {
            std::size_t nameAt = static_cast<std::size_t>(after.data() - designerText_.data());
            std::size_t nameLen = 0;
            while (nameLen < after.size() && code_Text::IsIdentChar(after[nameLen])) ++nameLen;
            if (nameLen > 0) designerText_.replace(nameAt, nameLen, name_);
        }
    }
    if (designer_) designer_->SetRootName(name_);  // writes the designer text back in full
    dirty_ = true;
    // The project's own line for the component is brought up to date before observers hear of the
    // rename, so those that read the project find the new name there. They are given the old name
    // as well, which name_ no longer holds.
    if (auto p = Project()) {
        p->UpdateMemberLine(*this);
        p->MarkDirty();
    }
    if (auto vbe = VBE()) {
        auto self = shared_from_this();
        vbe->Notify([&](ModelObserver& o) { o.ComponentRenamed(self, old); });
    }
}

// The designer is bound on first use and kept. When BindDesigner gives none, null is returned and
// the next call tries again. The cast is needed because this method is const while the designer is
// bound to a component it can change.
std::shared_ptr<VBForm> VBComponent::Designer() const {
    if (!designer_ && HasDesigner())
        designer_ = BindDesigner(std::const_pointer_cast<VBComponent>(shared_from_this()));
    return designer_;
}

// As long as no designer is bound, the names are taken straight from the text, which spares
// building the whole form. Once there is one, its live controls are asked instead. A type without
// a designer ends in the raise below.
std::vector<std::string> VBComponent::ControlNames() const {
    if (!designer_ && HasDesigner() && !designerText_.empty()) {
        try {
            return VBForm::ControlNames(designerText_);
        } catch (const vb::Error&) {
            // a text Parse refuses: Designer() gives none, as below
        }
    }
    const auto form = Designer();
    if (!form) vb::Raise(91);
    std::vector<std::string> names;
    for (const auto& control : form->VBControls()) names.push_back(control->Name());
    return names;
}

bool VBComponent::HasDesigner() const {
    switch (type_) {
        case vbext_ct_VBForm: case vbext_ct_VBMDIForm: case vbext_ct_PropPage: case vbext_ct_UserControl:
        case vbext_ct_DocObject: case vbext_ct_ActiveXDesigner:
            return true;
        default:
            return false;
    }
}

// Takes a fresh stamp although the text is unchanged, so that whoever compares DesignerStamp
// notices the exchanged object.
void VBComponent::SetDesignerObject(std::shared_ptr<VBForm> designer) {
    designer_ = std::move(designer);
    designerStamp_ = VBForm::NextStamp();
}

// The later of two changes counts: one to the text or object held here, one inside the designer
// itself. With a stamp of 7 here and a designer changed at 9 the answer is 9; with no designer it
// is 7.
std::uint64_t VBComponent::DesignerStamp() const {
    return std::max(designerStamp_, designer_ ? designer_->ChangedAt() : 0);
}

// Marks only the component as changed, not the project. A designer that is already bound stays
// bound, whereas Reload drops it.
void VBComponent::SetDesignerText(std::string text) {
    designerText_ = std::move(text);
    designerStamp_ = VBForm::NextStamp();
    dirty_ = true;
}

// A companion of nullopt means none is held, and PendingCompanionWrite then has nothing to write.
// An empty string is different: it is a companion with no bytes.
void VBComponent::SetDesignerFiles(std::string text, std::optional<std::string> companion) {
    SetDesignerText(std::move(text));
    companion_ = std::move(companion);
}

// An empty result means the type has no companion. A recorded second file wins; otherwise the path
// is the main file's with the extension exchanged. For a component never saved, the main path is
// the one PendingWrite would choose, so both files end up side by side. Folder() is joined to the
// name with nothing in between, so it has to end in its own separator.
std::string VBComponent::CompanionPath() const {
    const std::string_view extension = ProjectFile::CompanionExtensionOf(type_);
    if (extension.empty()) return {};
    if (files_.size() >= 2) return files_[1];
    std::string main;
    if (!files_.empty()) {
        main = files_[0];
    } else {
        auto project = Project();
        main = (project ? project->Folder() : std::string{}) + name_ + std::string(ProjectFile::ExtensionOf(type_));
    }
    return fs::path(main).replace_extension(extension).string();
}

std::string VBComponent::FileNames(long index) const {
    if (index < 1 || index > FileCount()) vb::Raise(kOutOfRange);
    return files_[static_cast<std::size_t>(index - 1)];
}

// Only the main file's attribute is looked at, on each call, so a change made on disk shows at
// once. A component without a file is read-only by its mark alone.
bool VBComponent::IsReadOnly() const {
    return readOnlyMark_ || (!files_.empty() && ProjectFile::IsReadOnlyFile(files_[0]));
}

// Builds a new list on each call, so a list handed out earlier does not follow later changes. The
// order is the root block's properties, then Instancing for a class, then Name.
ComponentProperties VBComponent::Properties() const {
    std::vector<ComponentProperty> items;
    ForEachRootProperty(designerText_, [&](std::string_view name, std::string_view value) {
        items.push_back({std::string(name), Unquote(value)});
    });
    if (type_ == vbext_ct_ClassModule) {
        // A missing attribute line gives an empty string, which the tests below treat like False.
        auto attr = [&](std::string_view key) {
            std::size_t pos = 0, len = 0;
            if (!FindAttribute(attributeText_, key, pos, len)) return std::string{};
            std::string_view line(attributeText_.data() + pos, len);
            std::size_t eq = line.find('=');
            return eq == std::string_view::npos ? std::string{} : Unquote(line.substr(eq + 1));
        };
        std::string multiUse = "-1";
        for (auto& p : items)
            if (IEquals(p.Name, "MultiUse")) multiUse = p.Value;
        bool multi = multiUse != "0";
        long instancing;
        // The order of the tests matters: a class that is not exposed is 1 whatever else it says,
        // and the global flag is looked at before creatable. A new class made by NewComponentText
        // has VB_Exposed False and so gives 1. Exposed and creatable but not global, it gives 5
        // with MultiUse -1 and 3 with MultiUse 0.
        if (!IEquals(attr("VB_Exposed"), "True")) instancing = 1;                 // Private
        else if (IEquals(attr("VB_GlobalNameSpace"), "True")) instancing = multi ? 6 : 4;
        else if (!IEquals(attr("VB_Creatable"), "True")) instancing = 2;          // PublicNotCreatable
        else instancing = multi ? 5 : 3;                                         // MultiUse, SingleUse
        items.push_back({"Instancing", std::to_string(instancing)});
    }
    items.push_back({"Name", name_});
    return ComponentProperties(std::move(items));
}

void VBComponent::Activate() {
    auto vbe = VBE();
    if (!vbe) return;
    auto self = shared_from_this();
    vbe->SetSelectedVBComponent(self);
    vbe->Notify([&](ModelObserver& o) { o.ComponentActivated(self); });
}

// The line break is added only when there is code and the text before it does not end in one;
// otherwise the first line of code would run on from the last attribute. A component without code
// gets no extra break, so its text stays as it was.
std::string VBComponent::FileText() const {
    std::string out = designerText_;
    out += attributeText_;
    if (code_ && code_->CountOfLines() > 0 && !out.empty() && out.back() != '\n' && out.back() != '\r')
        out += "\r\n";
    if (code_) code_->AppendTo(out);
    return out;
}

// Gives the bytes kept from loading only while the file on disk still matches what was seen then;
// null tells the caller to read the file itself. FinishWrite, SaveAs and Reload drop the bytes, so
// null is also the answer after them. The pointer belongs to the component and must not be kept
// across those calls. settled is cleared first so that it has a value on each way out.
const std::string* VBComponent::BytesAsRead(bool& settled) const {
    settled = false;
    if (!loadedBytes_ || !loaded_ || !loaded_->seen || files_.empty()) return nullptr;
    if (!os::StillAsSeen(files_[0], *loaded_->seen)) return nullptr;
    settled = loaded_->seen->settled;
    return loadedBytes_.get();
}

// False means there is nothing to write. It changes nothing in the component, and a refusal is
// raised before any file is touched, so dirty_ survives it. When the caller passes text it has
// already built, that string is moved from and must not be used afterwards.
bool VBComponent::PendingWrite(os::FileReplacement& write, std::string* built) const {
    if (!dirty_ || type_ == vbext_ct_ResFile || type_ == vbext_ct_RelatedDocument) return false;
    auto project = Project();
    write.path = files_.empty() ? (project ? project->Folder() : std::string{}) + name_ +
                                      std::string(ProjectFile::ExtensionOf(type_))
                                : files_[0];
    if (!files_.empty() && IsReadOnly()) ProjectFile::RefuseReadOnly(write.path);
    write.bytes = built ? std::move(*built) : FileText();
    ProjectFile::RefuseUnreadable(write.path, write.bytes);
    // A component never saved takes its default file as the IDE's first save does, whatever is there.
    write.expected = files_.empty() ? std::nullopt : loaded_;
    // For a component with a file, expected is the stamp of its last load or save, which lets the
    // replacement be checked against what the file is supposed to hold.
    return true;
}

// On failure only the observers are told: dirty_ stays set and the next save tries again. On
// success a first save records its path before the notification, which reads files_[0]. The bytes
// kept from loading are dropped because the file no longer holds them.
void VBComponent::FinishWrite(const os::FileReplacement& write, bool done) {
    auto project = Project();
    auto vbe = VBE();
    if (!done) {
        if (vbe && project)
            vbe->Notify([&](ModelObserver& o) {
                o.AfterWriteFile(project, ProjectFile::FileTypeOf(type_), write.path, vbextWriteFailed);
            });
        return;
    }
    if (files_.empty()) {
        files_.push_back(fs::absolute(write.path).lexically_normal().string());
        if (project) project->UpdateMemberLine(*this);
    }
    loaded_ = os::StampOf(write.bytes);
    loadedBytes_.reset();
    dirty_ = false;
    if (vbe && project)
        vbe->Notify([&](ModelObserver& o) {
            o.AfterWriteFile(project, ProjectFile::FileTypeOf(type_), files_[0], vbextWriteSuccess);
        });
}

// Compares stamps instead of relying on a dirty flag: a companion whose stamp equals the one on
// record needs no write. This test has to come before the one for a missing stamp, which raises
// because the content to be replaced is unknown.
bool VBComponent::PendingCompanionWrite(os::FileReplacement& write) const {
    if (!companion_ || type_ == vbext_ct_ResFile || type_ == vbext_ct_RelatedDocument) return false;
    if (companionStamp_ && *companionStamp_ == os::StampOf(*companion_)) return false;  // it holds that already
    write.path = CompanionPath();
    if (write.path.empty()) return false;
    if (!companionStamp_)
        vb::Raise(kFileAccess, {}, "Path/File access error: '" + write.path + "' could not be read; nothing was saved");
    if (ProjectFile::IsReadOnlyFile(write.path)) ProjectFile::RefuseReadOnly(write.path);
    write.bytes = *companion_;
    write.expected = companionStamp_;
    return true;
}

void VBComponent::FinishCompanionWrite(const os::FileReplacement& write, bool done) {
    if (!done) return;
    companionStamp_ = os::StampOf(write.bytes);
    // The second place in files_ is read as the companion's path, so it is filled only behind a
    // main file. With no main file recorded yet, CompanionPath goes on deriving the path.
    if (files_.size() == 1) files_.push_back(fs::absolute(write.path).lexically_normal().string());
}

namespace {

// A form and its companion are one save of the project: an open of it finishes the save when it is cut
// short.
std::vector<std::string> ProjectOf(const std::shared_ptr<VBProject>& project) {
    if (!project || project->FileName().empty()) return {};
    return {project->FileName()};
}

}  // namespace

// Returns false when there was nothing to write. Both Pending calls may raise, and they do so
// before any file is replaced. The companion always goes into writes first, and finish depends on
// that place to tell the two apart.
bool VBComponent::Save() {
    os::FileReplacement write, companion;
    const bool withCompanion = PendingCompanionWrite(companion);
    if (!PendingWrite(write)) {
        dirty_ = false;
        if (!withCompanion) return false;
    }
    std::vector<os::FileReplacement> writes;
    if (withCompanion) writes.push_back(companion);
    // dirty_ is still true only if PendingWrite filled in write, because the branch above clears
    // it otherwise.
    const bool withFile = dirty_;
    if (withFile) writes.push_back(write);
    os::ReplaceReport report;
    auto finish = [&](bool failed) {
        for (std::size_t i = 0; i < writes.size(); ++i) {
            // After a failure the report may be shorter than the list of writes, and an entry it
            // lacks counts as not done. With two writes and a report of one true, the companion is
            // recorded as saved while the main file is reported as failed and stays dirty.
            const bool done = !failed || (i < report.replaced.size() && report.replaced[i]);
            if (withCompanion && i == 0) FinishCompanionWrite(writes[i], done);
            else FinishWrite(writes[i], done);
        }
    };
    try {
        os::ReplaceFiles(writes, report, ProjectOf(Project()));
    } catch (const vb::Error&) {
        // What did reach the disk has to be recorded before the error goes on, or the stamps would
        // no longer match the files and a later save would expect the old contents.
        finish(true);
        throw;
    }
    finish(false);
    return true;
}

// Errors from the writing come back as false instead of being thrown, and the component then keeps
// its old path and dirty flag.
bool VBComponent::SaveAs(const std::string& fileName) {
    if (type_ == vbext_ct_ResFile || type_ == vbext_ct_RelatedDocument) return false;
    std::string path = fs::absolute(fileName).lexically_normal().string();
    std::string text = FileText();
    // saved where it lives, the designer's companion goes with it in the same save
    os::FileReplacement companion;
    os::ReplaceReport report;
    bool withCompanion = false;
    try {
        // If PendingCompanionWrite raises, the assignment never happens and withCompanion stays
        // false, so the handler does not finish a companion that was never written.
        withCompanion = !files_.empty() && files_[0] == path && PendingCompanionWrite(companion);
        if (withCompanion) os::ReplaceFiles({companion, {path, text, std::nullopt}}, report, ProjectOf(Project()));
        else ProjectFile::WriteFileAtomically(path, text);
    } catch (const vb::Error&) {
        // The companion is first in the list, so replaced[0] tells whether it was written although
        // the save as a whole failed.
        if (withCompanion) FinishCompanionWrite(companion, !report.replaced.empty() && report.replaced[0]);
        return false;
    }
    if (withCompanion) FinishCompanionWrite(companion, true);
    std::vector<std::string> files{path};
    // Only the main path is kept, so from here on the companion's path is derived from the new
    // file instead of read from the old second entry.
    files_ = std::move(files);
    loaded_ = os::StampOf(text);
    loadedBytes_.reset();
    dirty_ = false;
    if (auto p = Project()) {
        p->UpdateMemberLine(*this);
        p->MarkDirty();
    }
    return true;
}

// The file is read and parsed before any member is changed, so an error in either leaves the
// component as it was. Unsaved changes to the text, designer and companion are given up. Without a
// file or a code module there is nothing to read again.
void VBComponent::Reload() {
    if (files_.empty() || !code_) return;
    auto bytes = std::make_shared<const std::string>(ProjectFile::ReadFile(files_[0]));
    ProjectFile::ComponentParts parts = ProjectFile::ParseComponent(bytes, files_[0], type_);
    designerText_ = std::move(parts.designerText);
    attributeText_ = std::move(parts.attributeText);
    designer_.reset();  // parsed again from the new text on next use
    designerStamp_ = VBForm::NextStamp();
    companion_.reset();  // and its companion read again
    companionStamp_.reset();
    code_->Load(std::move(parts.code), parts.lineEnd, std::move(parts.bytes));
    loaded_ = os::StampOf(*bytes);
    loadedBytes_.reset();  // read without a look at the file's metadata
    dirty_ = false;
    if (auto vbe = VBE()) {
        auto self = shared_from_this();
        vbe->Notify([&](ModelObserver& o) { o.ComponentReloaded(self); });
    }
}

// Sets the parts as they are: no check of the name, no dirty flag and no word to observers. Add
// marks the new component dirty itself.
void VBComponent::LoadParts(std::string name, std::string designerText, std::string attributeText) {
    name_ = std::move(name);
    designerText_ = std::move(designerText);
    attributeText_ = std::move(attributeText);
}

std::shared_ptr<Window> VBComponent::CodeWindow() {
    // A window that no longer belongs to a collection has been closed, so a new one is made in its
    // place. Null comes back only when the component has no VBE.
    if (!codeWindow_ || !codeWindow_->Collection()) {
        auto vbe = VBE();
        if (!vbe) return nullptr;
        codeWindow_ = vbe->Windows()->Add(vbext_wt_CodeWindow, WindowCaption(*this, vbext_wt_CodeWindow));
        codeWindow_->SetComponent(weak_from_this());
    }
    return codeWindow_;
}

std::shared_ptr<Window> VBComponent::DesignerWindow() {
    if (!HasDesigner()) return nullptr;
    if (!designerWindow_ || !designerWindow_->Collection()) {
        auto vbe = VBE();
        if (!vbe) return nullptr;
        designerWindow_ = vbe->Windows()->Add(vbext_wt_Designer, WindowCaption(*this, vbext_wt_Designer));
        // The window gets a weak pointer, as the component already holds the window and the two
        // would otherwise keep each other alive.
        designerWindow_->SetComponent(weak_from_this());
    }
    return designerWindow_;
}

// The pointers are dropped after closing, so a later request makes new windows. The pane is closed
// last, through the code module that owns it.
void VBComponent::CloseWindows() {
    if (codeWindow_) codeWindow_->Close();
    if (designerWindow_) designerWindow_->Close();
    codeWindow_.reset();
    designerWindow_.reset();
    if (code_) code_->ClosePane();
}

// ---- VBComponents ----

std::shared_ptr<vbide::VBE> VBComponents::VBE() const {
    auto p = Parent();
    return p ? p->VBE() : nullptr;
}

std::shared_ptr<VBComponent> VBComponents::Item(long index) const {
    if (index < 1 || index > Count()) vb::Raise(kOutOfRange);
    return items_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<VBComponent> VBComponents::Item(std::string_view name) const {
    auto c = Find(name);
    if (!c) vb::Raise(kOutOfRange);
    return c;
}

// A plain search in component order that ignores case, as VB names do. It returns null where Item
// raises, which suits callers that only test whether a name is taken.
std::shared_ptr<VBComponent> VBComponents::Find(std::string_view name) const {
    for (auto& c : items_)
        if (IEquals(c->Name(), name)) return c;
    return nullptr;
}

// Everything that can be refused is checked before a component is made, so a refusal leaves the
// collection and its version alone. Without a parent project the limits that depend on the
// project's type are not applied.
std::shared_ptr<VBComponent> VBComponents::Add(vbext_ComponentType type) {
    std::string_view prefix = NamePrefix(type);
    if (prefix.empty()) vb::Raise(kInvalidArgument);
    if (auto p = Parent()) {
        // what the kind of project can hold
        vbext_ProjectType pt = p->Type();
        if (type == vbext_ct_DocObject && (pt == vbext_pt_StandardExe || pt == vbext_pt_ActiveXControl))
            vb::Raise(kInvalidArgument, {}, "This kind of project cannot hold a user document");
        if (type == vbext_ct_VBMDIForm && (pt == vbext_pt_ActiveXDll || pt == vbext_pt_ActiveXControl))
            vb::Raise(kInvalidArgument, {}, "This kind of project cannot hold an MDI form");
    }
    if (type == vbext_ct_VBMDIForm)
        for (auto& c : items_)
            if (c->Type() == vbext_ct_VBMDIForm) vb::Raise(kInvalidArgument, {}, "A project can have only one MDI form");
    std::string name;
    // Takes the lowest free number: with Form1 and Form3 present the new form is Form2. Any
    // component holding the name counts, whatever its type.
    for (long n = 1;; ++n) {
        name = std::string(prefix) + std::to_string(n);
        if (!Find(name)) break;
    }
    auto c = VBComponent::Create(weak_from_this(), type);
    NewText text = NewComponentText(type, name);
    c->LoadParts(name, std::move(text.designer), std::move(text.attributes));
    c->CodeModule()->Load({}, CodeModule::LineEnd::CrLf);
    // Marked dirty so that the next save writes it even if nobody edits it; PendingWrite passes
    // over a clean component.
    c->SetIsDirty(true);
    items_.push_back(c);
    ++version_;
    // The project learns of the component before the observers do, so an observer that looks at
    // the project already finds it there.
    if (auto p = Parent()) {
        p->ComponentAdded(*c);
        p->MarkDirty();
    }
    if (auto vbe = VBE()) vbe->Notify([&](ModelObserver& o) { o.ComponentAdded(c); });
    return c;
}

std::shared_ptr<VBComponent> VBComponents::AddFile(const std::string& fileName, bool relatedDocument) {
    return AddLoaded(fileName, relatedDocument, {});
}

std::shared_ptr<VBComponent> VBComponents::AddFileAs(const std::string& source, const std::string& fileName) {
    // The path is made absolute here because AddLoaded takes a non-empty copy as the sign that the
    // component is to live in another file than the one it is read from.
    return AddLoaded(source, false, fs::absolute(fileName).lexically_normal().string());
}

std::shared_ptr<VBComponent> VBComponents::AddLoaded(const std::string& fileName, bool relatedDocument,
                                                     const std::string& copy) {
    vbext_ComponentType type = vbext_ct_RelatedDocument;
    if (!relatedDocument) {
        // Lower case makes FORM1.FRM count as a form. An extension not in the list gives a related
        // document, which has no code module.
        std::string ext = code_Text::Lower(fs::path(fileName).extension().string());
        type = ext == ".frm" ? vbext_ct_VBForm
             : ext == ".bas" ? vbext_ct_StdModule
             : ext == ".cls" ? vbext_ct_ClassModule
             : ext == ".ctl" ? vbext_ct_UserControl
             : ext == ".pag" ? vbext_ct_PropPage
             : ext == ".dob" ? vbext_ct_DocObject
             : ext == ".dsr" ? vbext_ct_ActiveXDesigner
             : ext == ".res" ? vbext_ct_ResFile
                             : vbext_ct_RelatedDocument;
    }
    auto c = ProjectFile::LoadComponent(shared_from_this(), fs::absolute(fileName).string(), type);
    // Only components with code need a name of their own here, so resource files and related
    // documents skip the test. It raises before the component joins items_, and what was loaded is
    // simply let go.
    if (c->CodeModule() && Find(c->Name()))
        vb::Raise(kNameConflict, {}, "Name conflicts with existing module, project, or object library: '" +
                                         c->Name() + "'");
    if (!copy.empty()) {
        if (c->FileCount() > 1)
            vb::Raise(5, {}, "Invalid procedure call or argument: '" + fileName +
                                 "' has a binary companion, which a copy made at the save would not have");
        // the component lives in the copy from now on, which holds nothing yet
        c->SetFiles({copy});
        c->SetLoadedStamp(std::nullopt);
        // With the dirty flag set the next save writes the copy, and the missing stamp keeps the
        // source file's contents from being expected there.
        c->SetIsDirty(true);
    }
    auto project = Parent();
    auto vbe = VBE();
    if (project && vbe)
        vbe->Notify([&](ModelObserver& o) { o.BeforeLoadFile(project, {c->FileNames(1)}); });
    items_.push_back(c);
    ++version_;
    if (project) {
        project->ComponentAdded(*c);
        project->MarkDirty();
    }
    if (vbe) {
        vbe->Notify([&](ModelObserver& o) { o.ComponentAdded(c); });
        if (project)
            vbe->Notify([&](ModelObserver& o) {
                o.AfterAddFile(project, ProjectFile::FileTypeOf(c->Type()), c->FileNames(1));
            });
    }
    return c;
}

std::string VBComponents::DeclaredSpelling(const vbide::CodeModule& asking, const std::string& lower) const {
    // Passing the version lets the index notice additions and removals by itself, so no other call
    // has to tell it.
    return spellings_.Find(*this, version_, &asking, lower);
}

void VBComponents::Remove(const std::shared_ptr<VBComponent>& component) {
    auto it = std::find(items_.begin(), items_.end(), component);
    if (it == items_.end()) vb::Raise(kInvalidArgument);
    // Keeps the component alive to the end of the method. The argument may be a reference to the
    // very element of items_ that erase removes or overwrites, so only c is used after this.
    auto c = *it;
    items_.erase(it);
    // The spelling index holds plain pointers to code modules. The new version makes it rebuild
    // before its next look-up instead of following a pointer to a module that may be gone.
    ++version_;
    c->CloseWindows();
    auto project = Parent();
    if (project) {
        project->ComponentRemoved(*c);
        project->MarkDirty();
    }
    if (auto vbe = VBE()) {
        // The selection is cleared before observers hear of the removal, so none of them finds the
        // removed component still selected.
        if (vbe->SelectedVBComponent() == c) vbe->SetSelectedVBComponent(nullptr);
        vbe->Notify([&](ModelObserver& o) { o.ComponentRemoved(c); });
        // A component never saved has no file, and FileNames(1) would raise for it.
        if (project && c->FileCount() > 0)
            vbe->Notify([&](ModelObserver& o) {
                o.AfterRemoveFile(project, ProjectFile::FileTypeOf(c->Type()), c->FileNames(1));
            });
    }
}

}  // namespace vbide

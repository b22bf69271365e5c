/*
 * Implements a command bar object model in memory: a collection holds bars, a bar holds an ordered
 * list of controls, and a popup control owns a further bar of its own, so menus nest to any depth.
 * Ownership runs downwards through shared pointers, while the links back up to the bar, the
 * collection and the owning popup are weak. Deleting takes an object out of its parent's list and
 * marks it and what lies below it as deleted; a caller may still hold a pointer to it, so the
 * public members of bars and controls check that mark first and raise an error. Clicks enter
 * through Execute, which passes them to the attached event sources.
 */
#include "platform/vbide/CommandBars.h"

#include <algorithm>
#include <charconv>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/Events.h"

namespace vbide {

namespace {

constexpr long kObjectDoesntSupport = 438;
constexpr long kInvalidCall = 5;

// Gives the text of a caption as shown, without the access key marks: "&File" becomes "File" and
// "Save && Exit" becomes "Save & Exit". Pairs are taken from the left, so "a&&&b" gives "a&b", and
// a single ampersand at the end is dropped.
std::string WithoutAmpersands(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            // "&&" stands for one literal ampersand.
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

[[noreturn]] void RaiseDeleted() {
    vb::Raise(kDeletedControlError, "Office", "Method '~' of object '~' failed");
}

}  // namespace

// Reads the picture from the system clipboard. A clipboard without a bitmap and a bitmap that
// comes back empty both answer nullopt, which PasteFace turns into its error.
std::shared_ptr<FaceSource> ClipboardFaceSource() {
    class Source final : public FaceSource {
    public:
        std::optional<ButtonFace> ClipboardPicture() override {
            if (!os::Clipboard::GetFormat(os::vbCFBitmap)) return std::nullopt;
            auto picture = os::Clipboard::GetData(os::vbCFBitmap);
            if (picture.Empty()) return std::nullopt;
            return picture;
        }
    };
    return std::make_shared<Source>();
}

// Compares without regard to case and strips both sides, so "&File" matches "file". A literal
// ampersand must therefore be doubled in the searched text too: "Save & Exit" loses its single
// ampersand and does not match the caption "Save && Exit".
bool CaptionsMatch(std::string_view a, std::string_view b) {
    return vb::StrComp(WithoutAmpersands(a), WithoutAmpersands(b), vb::CompareMethod::Text) == 0;
}

// --- CommandBarControl ------------------------------------------------------------------------------------

CommandBarControl::CommandBarControl(MsoControlType type, long id, bool temporary)
    : type_(type), id_(id), temporary_(temporary) {}

CommandBarControl::~CommandBarControl() = default;

// Deletion does not free a control that somebody still points to, so each access has to ask. Code
// that must work on a deleted control, such as MarkDeleted and Execute, reads the fields directly
// instead.
void CommandBarControl::CheckAlive() const {
    if (deleted_) RaiseDeleted();
}

// Must not return: the base members below that have a result call it in place of a return
// statement.
void CommandBarControl::NotSupported() {
    vb::Raise(kObjectDoesntSupport, "", "Object doesn't support this property or method");
}

const std::string& CommandBarControl::Caption() const { CheckAlive(); return caption_; }
void CommandBarControl::SetCaption(std::string caption) { CheckAlive(); caption_ = std::move(caption); }
const std::string& CommandBarControl::TooltipText() const { CheckAlive(); return tooltip_; }
void CommandBarControl::SetTooltipText(std::string text) { CheckAlive(); tooltip_ = std::move(text); }
const std::string& CommandBarControl::Tag() const { CheckAlive(); return tag_; }
void CommandBarControl::SetTag(std::string tag) { CheckAlive(); tag_ = std::move(tag); }
const std::string& CommandBarControl::Parameter() const { CheckAlive(); return parameter_; }
void CommandBarControl::SetParameter(std::string parameter) { CheckAlive(); parameter_ = std::move(parameter); }
const std::string& CommandBarControl::DescriptionText() const { CheckAlive(); return description_; }
void CommandBarControl::SetDescriptionText(std::string text) { CheckAlive(); description_ = std::move(text); }
bool CommandBarControl::BeginGroup() const { CheckAlive(); return beginGroup_; }
void CommandBarControl::SetBeginGroup(bool value) { CheckAlive(); beginGroup_ = value; }
bool CommandBarControl::Visible() const { CheckAlive(); return visible_; }
void CommandBarControl::SetVisible(bool value) { CheckAlive(); visible_ = value; }
bool CommandBarControl::Enabled() const { CheckAlive(); return enabled_; }
void CommandBarControl::SetEnabled(bool value) { CheckAlive(); enabled_ = value; }
MsoControlType CommandBarControl::Type() const { CheckAlive(); return type_; }
long CommandBarControl::Id() const { CheckAlive(); return id_; }
bool CommandBarControl::BuiltIn() const { CheckAlive(); return builtIn_; }
bool CommandBarControl::Temporary() const { CheckAlive(); return temporary_; }

// The 1-based position is worked out at each call, so it shifts when a control is added or removed
// before this one. It is 0 when the bar no longer exists.
long CommandBarControl::Index() const {
    CheckAlive();
    auto bar = parent_.lock();
    return bar ? bar->controls_.PositionOf(*this) : 0;
}

std::shared_ptr<vbide::CommandBar> CommandBarControl::Parent() const {
    CheckAlive();
    return parent_.lock();
}

void CommandBarControl::Delete() {
    CheckAlive();
    if (auto bar = parent_.lock()) bar->controls_.Remove(*this);
    MarkDeleted();
}

// Spreads deletion downwards: a popup marks its bar, which marks its controls, and so on through
// nested popups. It leaves the parent's list alone; Delete removes the control from it beforehand,
// and a bar being deleted clears its whole list afterwards. Dropping the event sources detaches
// the listeners for good.
void CommandBarControl::MarkDeleted() {
    deleted_ = true;
    eventSources_.clear();
    if (auto* popup = dynamic_cast<CommandBarPopup*>(this)) {
        if (popup->bar_) popup->bar_->MarkDeleted();
    }
}

// These are the answers for control kinds that lack the member; buttons override the face and
// style members, popups override CommandBar and Controls. The deleted check comes first so that a
// deleted control reports its deletion and not error 438.
void CommandBarControl::PasteFace() { CheckAlive(); NotSupported(); }
long CommandBarControl::FaceId() const { CheckAlive(); NotSupported(); }
void CommandBarControl::SetFaceId(long) { CheckAlive(); NotSupported(); }
MsoButtonStyle CommandBarControl::Style() const { CheckAlive(); NotSupported(); }
void CommandBarControl::SetStyle(MsoButtonStyle) { CheckAlive(); NotSupported(); }
const std::optional<ButtonFace>& CommandBarControl::Face() const { CheckAlive(); NotSupported(); }
std::shared_ptr<vbide::CommandBar> CommandBarControl::CommandBar() const { CheckAlive(); NotSupported(); }
CommandBarControls& CommandBarControl::Controls() const { CheckAlive(); NotSupported(); }

void CommandBarControl::AttachEventSource(const std::shared_ptr<CommandBarEvents>& source) {
    CheckAlive();
    // Sources are held weakly, so attaching does not keep a listener alive, and the entries of
    // vanished ones are cleared out here. Duplicates are not filtered: a source attached twice
    // hears each click twice.
    std::erase_if(eventSources_, [](const auto& w) { return w.expired(); });
    eventSources_.push_back(source);
}

// Clicks the control as a person would. A deleted, hidden or disabled control raises no error but
// answers with Clicked unset. Otherwise Clicked is set even if nobody listens, and Heard is set
// once a living source is reached. The sources are called in the order they were attached, each
// with the same Handled and CancelDefault fields.
CommandBarControl::ClickResult CommandBarControl::Execute() {
    ClickResult result;
    if (deleted_ || !visible_ || !enabled_) return result;
    result.Clicked = true;
    // Keeps the control in memory while handlers run. A handler may delete it and so drop the last
    // other reference, yet the loop still reads deleted_ afterwards.
    auto self = shared_from_this();
    auto sources = eventSources_;  // a handler may attach further sources to this control
    for (const auto& weak : sources) {
        if (deleted_) break;  // a handler deleted the control
        if (auto source = weak.lock()) {
            result.Heard = true;
            source->Click.Raise(self, result.Handled, result.CancelDefault);
        }
    }
    return result;
}

// --- CommandBarButton / CommandBarPopup -------------------------------------------------------------------

CommandBarButton::CommandBarButton(MsoControlType type, long id, bool temporary)
    : CommandBarControl(type, id, temporary) {}

// Finds the picture source by walking up from the button to its bar and on to the collection. This
// works inside popups too, because Add gives a popup's bar the same collection as parent. A
// missing link, no source set or no picture all raise the same error, and the old face then stays
// as it was.
void CommandBarButton::PasteFace() {
    CheckAlive();
    std::shared_ptr<FaceSource> source;
    if (auto bar = Parent()) {
        if (auto bars = bar->Parent()) source = bars->GetFaceSource();
    }
    std::optional<ButtonFace> picture = source ? source->ClipboardPicture() : std::nullopt;
    if (!picture) vb::Raise(kPasteFaceError, "Office", "Method 'PasteFace' of object '_CommandBarButton' failed");
    face_ = std::move(picture);
}

long CommandBarButton::FaceId() const { CheckAlive(); return faceId_; }
// Choosing a face by number discards a pasted picture. The reverse does not hold: PasteFace leaves
// the number unchanged.
void CommandBarButton::SetFaceId(long id) { CheckAlive(); faceId_ = id; face_.reset(); }
MsoButtonStyle CommandBarButton::Style() const { CheckAlive(); return style_; }
void CommandBarButton::SetStyle(MsoButtonStyle style) { CheckAlive(); style_ = style; }
const std::optional<ButtonFace>& CommandBarButton::Face() const { CheckAlive(); return face_; }

CommandBarPopup::CommandBarPopup(long id, bool temporary) : CommandBarControl(MsoControlType::Popup, id, temporary) {}

std::shared_ptr<vbide::CommandBar> CommandBarPopup::CommandBar() const { CheckAlive(); return bar_; }
// Needs bar_, which the constructor does not set; CommandBarControls::Add fills it in right after
// creating the popup.
CommandBarControls& CommandBarPopup::Controls() const { CheckAlive(); return bar_->Controls(); }

// --- CommandBarControls -----------------------------------------------------------------------------------

long CommandBarControls::Count() const {
    owner_.CheckAlive();
    return static_cast<long>(items_.size());
}

// A number is a 1-based position, so 1 gives items_[0]; a string is looked up as a caption. Either
// way a miss raises error 5, whereas FindByCaption answers null.
std::shared_ptr<CommandBarControl> CommandBarControls::Item(const ControlIndex& index) const {
    owner_.CheckAlive();
    if (const long* i = std::get_if<long>(&index)) {
        if (*i < 1 || *i > Count()) vb::Raise(kInvalidCall);
        return items_[static_cast<std::size_t>(*i - 1)];
    }
    auto found = FindByCaption(std::get<std::string>(index));
    if (!found) vb::Raise(kInvalidCall);
    return found;
}

// The first match in list order wins. A control without a caption is known by its tooltip text,
// and one with neither matches an empty search text.
std::shared_ptr<CommandBarControl> CommandBarControls::FindByCaption(std::string_view caption) const {
    for (const auto& c : items_) {
        const std::string& text = c->caption_.empty() ? c->tooltip_ : c->caption_;
        if (CaptionsMatch(text, caption)) return c;
    }
    return nullptr;
}

std::shared_ptr<CommandBarControl> CommandBarControls::Add(const AddOptions& options) {
    owner_.CheckAlive();
    const long count = Count();
    // Before is the position the new control will take, and leaving it out appends. With 3
    // controls, 1 to 4 are accepted: 2 moves the old second and third up by one, 4 appends.
    // Anything else raises before a control is created.
    long position = options.Before.value_or(count + 1);
    if (position < 1 || position > count + 1) vb::Raise(kInvalidCall);
    // A control on a temporary bar is temporary whatever the caller asked for, and as a popup's
    // bar gets the same flag, so is all that is later added below it.
    const bool temporary = options.Temporary || owner_.temporary_;
    std::shared_ptr<CommandBarControl> control;
    switch (options.Type) {
        case MsoControlType::Button:
        // Edit boxes and lists share the button class; only the stored type tells them apart.
        case MsoControlType::Edit:
        case MsoControlType::Dropdown:
        case MsoControlType::ComboBox:
            control = std::make_shared<CommandBarButton>(options.Type, options.Id, temporary);
            break;
        case MsoControlType::Popup: {
            auto popup = std::make_shared<CommandBarPopup>(options.Id, temporary);
            popup->bar_ = std::make_shared<vbide::CommandBar>("", MsoBarType::Popup, false, temporary);
            // The popup's bar knows the collection but is not entered in its list, so the
            // collection's Count, Item and loops do not see it and its Index is 0.
            popup->bar_->parent_ = owner_.parent_;
            popup->bar_->position_ = MsoBarPosition::Popup;
            // A weak link, since the popup already owns the bar; a shared one would form a cycle
            // that keeps both alive.
            popup->bar_->ownerPopup_ = popup;
            control = popup;
            break;
        }
        default:
            vb::Raise(kInvalidCall);
    }
    control->parameter_ = options.Parameter;
    control->parent_ = owner_.weak_from_this();
    // Position 1 inserts before the first element; count + 1 is the end of the list.
    items_.insert(items_.begin() + (position - 1), control);
    return control;
}

// Compares addresses, not captions, so a twin with the same caption stays. A control that is not
// in the list changes nothing.
void CommandBarControls::Remove(const CommandBarControl& control) {
    std::erase_if(items_, [&](const auto& c) { return c.get() == &control; });
}

long CommandBarControls::PositionOf(const CommandBarControl& control) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == &control) return static_cast<long>(i + 1);
    }
    return 0;
}

// --- CommandBar -------------------------------------------------------------------------------------------

CommandBar::CommandBar(std::string name, MsoBarType type, bool builtIn, bool temporary)
    : name_(std::move(name)),
      type_(type),
      builtIn_(builtIn),
      temporary_(temporary),
      position_(type == MsoBarType::MenuBar ? MsoBarPosition::MenuBar
                : type == MsoBarType::Popup ? MsoBarPosition::Popup
                                            : MsoBarPosition::Floating),
      visible_(type == MsoBarType::MenuBar) {}

void CommandBar::CheckAlive() const {
    if (deleted_) RaiseDeleted();
}

// Marks the controls directly and clears the list at the end. Calling Delete on each would erase
// from the list while this loop walks it.
void CommandBar::MarkDeleted() {
    deleted_ = true;
    for (const auto& c : controls_.items_) c->MarkDeleted();
    controls_.items_.clear();
}

const std::string& CommandBar::Name() const { CheckAlive(); return name_; }
void CommandBar::SetName(std::string name) { CheckAlive(); name_ = std::move(name); }
MsoBarType CommandBar::Type() const { CheckAlive(); return type_; }
MsoBarPosition CommandBar::Position() const { CheckAlive(); return position_; }
void CommandBar::SetPosition(MsoBarPosition position) { CheckAlive(); position_ = position; }
void CommandBar::SetPosition(long position) {
    CheckAlive();
    // Numbers outside the enumeration's range raise error 5 and leave the position as it was. The
    // overload above takes the enumeration and does no check.
    if (position < 0 || position > static_cast<long>(MsoBarPosition::MenuBar)) vb::Raise(kInvalidCall);
    position_ = static_cast<MsoBarPosition>(position);
}
long CommandBar::RowIndex() const { CheckAlive(); return rowIndex_; }
void CommandBar::SetRowIndex(long row) { CheckAlive(); rowIndex_ = row; }
long CommandBar::Left() const { CheckAlive(); return left_; }
void CommandBar::SetLeft(long left) { CheckAlive(); left_ = left; }
long CommandBar::Top() const { CheckAlive(); return top_; }
void CommandBar::SetTop(long top) { CheckAlive(); top_ = top; }
bool CommandBar::Visible() const { CheckAlive(); return visible_; }
void CommandBar::SetVisible(bool visible) { CheckAlive(); visible_ = visible; }
bool CommandBar::Enabled() const { CheckAlive(); return enabled_; }
void CommandBar::SetEnabled(bool enabled) { CheckAlive(); enabled_ = enabled; }
bool CommandBar::BuiltIn() const { CheckAlive(); return builtIn_; }
bool CommandBar::Temporary() const { CheckAlive(); return temporary_; }
CommandBarControls& CommandBar::Controls() { CheckAlive(); return controls_; }
const CommandBarControls& CommandBar::Controls() const { CheckAlive(); return controls_; }
std::shared_ptr<CommandBars> CommandBar::Parent() const { CheckAlive(); return parent_.lock(); }
std::shared_ptr<CommandBarPopup> CommandBar::OwnerPopup() const { CheckAlive(); return ownerPopup_.lock(); }

// A bar's size follows its controls, as the host lays them out: 23 twips a row of buttons.
long CommandBar::Width() const {
    CheckAlive();
    // Three controls on an ordinary bar give 23 * 3 + 8 = 77. An empty bar counts as having one
    // control, which gives 31; a popup has a fixed width.
    return type_ == MsoBarType::Popup ? 200 : 23 * std::max<long>(1, controls_.Count()) + 8;
}
long CommandBar::Height() const {
    CheckAlive();
    // Only a popup grows in height: three controls give 20 * 3 + 4 = 64, none give 24.
    return type_ == MsoBarType::Popup ? 20 * std::max<long>(1, controls_.Count()) + 4 : 26;
}

long CommandBar::Index() const {
    CheckAlive();
    auto bars = parent_.lock();
    return bars ? bars->PositionOf(*this) : 0;
}

// Built-in bars refuse before anything changes. A popup's bar cannot go alone, so the call is
// handed to its popup, which leaves its parent bar and then marks this bar through MarkDeleted.
// The locked pointer keeps the popup alive meanwhile.
void CommandBar::Delete() {
    CheckAlive();
    if (builtIn_) vb::Raise(kInvalidCall);
    if (auto popup = ownerPopup_.lock()) {
        popup->Delete();
        return;
    }
    if (auto bars = parent_.lock()) bars->Remove(*this);
    MarkDeleted();
}

// --- CommandBars ------------------------------------------------------------------------------------------

long CommandBars::Count() const { return static_cast<long>(bars_.size()); }

// Names are compared without regard to case, but ampersands count here, unlike in
// FindControlByPath.
std::shared_ptr<CommandBar> CommandBars::Item(const BarIndex& index) const {
    if (const long* i = std::get_if<long>(&index)) {
        if (*i < 1 || *i > Count()) vb::Raise(kInvalidCall);
        return bars_[static_cast<std::size_t>(*i - 1)];
    }
    const std::string& name = std::get<std::string>(index);
    for (const auto& bar : bars_) {
        if (vb::StrComp(bar->name_, name, vb::CompareMethod::Text) == 0) return bar;
    }
    vb::Raise(kInvalidCall);
}

// Does not look for duplicate names; Add does so for its callers. The collection must itself be
// held by a shared pointer, or the bar's parent link stays empty.
std::shared_ptr<CommandBar> CommandBars::AddBar(std::string name, MsoBarType type, bool builtIn, bool temporary) {
    auto bar = std::make_shared<CommandBar>(std::move(name), type, builtIn, temporary);
    bar->parent_ = weak_from_this();
    bars_.push_back(bar);
    return bar;
}

std::shared_ptr<CommandBar> CommandBars::Add(std::optional<std::string> name, std::optional<MsoBarPosition> position,
                                             bool menuBar, bool temporary) {
    std::string barName;
    if (name) {
        barName = *name;
        for (const auto& bar : bars_) {
            if (vb::StrComp(bar->name_, barName, vb::CompareMethod::Text) == 0) vb::Raise(kInvalidCall);
        }
    } else {
        // The counter only goes up here, so a deleted bar's number is not reused: after "Custom 1"
        // and "Custom 2", deleting the first still makes the next one "Custom 3". A name that is
        // given but empty is taken as it is.
        barName = "Custom " + std::to_string(++customCount_);
    }
    auto bar = AddBar(std::move(barName), menuBar ? MsoBarType::MenuBar : MsoBarType::Normal, false, temporary);
    // A new bar starts hidden. This matters for menu bars, which the constructor makes visible.
    bar->visible_ = false;
    if (position) bar->position_ = *position;
    return bar;
}

// A built-in menu bar wins even when a custom one stands before it in the list; only without one
// is the first custom menu bar taken. Null when there is no menu bar at all.
std::shared_ptr<CommandBar> CommandBars::ActiveMenuBar() const {
    for (const auto& bar : bars_) {
        if (bar->type_ == MsoBarType::MenuBar && bar->builtIn_) return bar;
    }
    for (const auto& bar : bars_) {
        if (bar->type_ == MsoBarType::MenuBar) return bar;
    }
    return nullptr;
}

void CommandBars::Remove(const CommandBar& bar) {
    std::erase_if(bars_, [&](const auto& b) { return b.get() == &bar; });
}

long CommandBars::PositionOf(const CommandBar& bar) const {
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        if (bars_[i].get() == &bar) return static_cast<long>(i + 1);
    }
    return 0;
}

namespace {

// Depth-first over a bar's controls and the bars of its popups.
template <class F>
std::shared_ptr<CommandBarControl> Search(const CommandBarControls& controls, F&& matches) {
    for (const auto& c : controls) {
        // A popup is tested before its contents, and its contents before its next sibling, so the
        // first match in reading order wins.
        if (matches(*c)) return c;
        if (auto* popup = dynamic_cast<CommandBarPopup*>(c.get())) {
            if (auto found = Search(popup->Controls(), matches)) return found;
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<CommandBarControl> CommandBars::FindControl(std::optional<MsoControlType> type, std::optional<long> id,
                                                            std::optional<std::string> tag, bool visibleOnly) const {
    // A condition left out accepts everything, so with none given the very first control is found.
    // Tags must match exactly, including case. visibleOnly asks for the control's own flag and
    // does not look at the bar or popup around it.
    auto matches = [&](const CommandBarControl& c) {
        return (!type || c.Type() == *type) && (!id || c.Id() == *id) && (!tag || c.Tag() == *tag) &&
               (!visibleOnly || c.Visible());
    };
    for (const auto& bar : bars_) {
        if (auto found = Search(bar->controls_, matches)) return found;
    }
    return nullptr;
}

// The first part names the bar, each further part a caption one level deeper, so at least two
// parts are needed. A step that finds nothing answers null instead of raising.
std::shared_ptr<CommandBarControl> CommandBars::FindControlByPath(const std::vector<std::string>& path) const {
    if (path.size() < 2) return nullptr;
    std::shared_ptr<CommandBar> bar;
    const std::string& first = path.front();
    // A first part made only of digits is always a 1-based bar index: "2" means the second bar,
    // even if some bar is called "2".
    if (!first.empty() && std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long index = 0;
        const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), index);
        // A number too large for long or beyond the bar count leaves bar null, and the loop below
        // then answers null.
        if (ec == std::errc() && end == first.data() + first.size() && index >= 1 && index <= Count()) bar = bars_[static_cast<std::size_t>(index - 1)];
    } else {
        for (const auto& b : bars_) {
            if (CaptionsMatch(b->name_, first)) {
                bar = b;
                break;
            }
        }
    }
    std::shared_ptr<CommandBarControl> control;
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (!bar) return nullptr;
        control = bar->controls_.FindByCaption(path[i]);
        if (!control) return nullptr;
        auto* popup = dynamic_cast<CommandBarPopup*>(control.get());
        // Only a popup leads deeper. After any other control bar becomes null, which is fine for
        // the last part but ends the search if another part follows.
        bar = popup ? popup->CommandBar() : nullptr;
    }
    return control;
}

// Splits at each '|' and keeps empty parts: "1|Tools|" gives "1", "Tools" and "". A path without a
// separator yields a single part and so finds nothing.
std::shared_ptr<CommandBarControl> CommandBars::FindControlByPath(std::string_view path) const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = path.find('|', start);
        parts.emplace_back(path.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return FindControlByPath(parts);
}

void CommandBars::SetFaceSource(std::shared_ptr<FaceSource> source) { faceSource_ = std::move(source); }

void CommandBars::RemoveTemporary() {
    // Cleans the bars that stay. A temporary popup goes with all its contents, while a permanent
    // one is entered to look for temporary controls inside. The lambda is held in a std::function
    // so that it can call itself by name.
    std::function<void(CommandBar&)> sweep = [&](CommandBar& bar) {
        std::vector<std::shared_ptr<CommandBarControl>> gone;
        for (const auto& c : bar.Controls()) {
            if (c->temporary_) {
                gone.push_back(c);
            } else if (c->type_ == MsoControlType::Popup) {
                sweep(*c->CommandBar());
            }
        }
        // Deleting waits until the walk is over because Delete erases from the list being walked.
        // The pointers in gone also keep each control alive until its Delete has finished.
        for (const auto& c : gone) c->Delete();
    };
    std::vector<std::shared_ptr<CommandBar>> goneBars;
    for (const auto& bar : bars_) {
        if (bar->temporary_) {
            goneBars.push_back(bar);
        } else {
            sweep(*bar);
        }
    }
    // Bars are collected first for the same reason: Delete takes them out of bars_. Their controls
    // need no sweep, as deleting the bar marks them all.
    for (const auto& bar : goneBars) bar->Delete();
}

}  // namespace vbide

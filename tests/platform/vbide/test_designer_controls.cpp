/*
 * Exercises the form designer's control model through one parsed .frm fixture: adding, renaming,
 * removing, moving, nesting, selecting and ordering controls. Edits go through the form's
 * collections or the control itself. Their effect is checked in up to three places: the model, the
 * events heard by sinks on a shared event hub, and the text the form writes back. Event sources
 * must be held in a variable while their handlers should hear anything. Refused edits are checked
 * by error number, in some tests also by unchanged text, events or container.
 */
#include <gtest/gtest.h>

#include "test_designer_support.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/designer/Grammar.h"
#include "platform/vbide/Events.h"

using namespace vbide;
using vbide_test::ErrorNumber;

namespace {

// A parsed form with its event hub attached. The hub is declared first, so it exists by the time
// the constructor body hands it to the form.
struct Bound {
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<VBForm> form;
    explicit Bound(const std::string& fixture = "mini.frm") : form(VBForm::Parse(vbide_test::ReadFormFixture(fixture))) {
        form->SetEvents(events);
    }
};

}  // namespace

TEST(DesignerControls, AddRaisesItemAddedOnEverySinkWithTheControlInPlace) {
    Bound b;
    std::vector<std::string> seen;
    auto all = b.events->VBControlsEvents();
    // A null project leaves that filter open, so this source is narrowed by form only.
    auto sameForm = b.events->VBControlsEvents(nullptr, b.form);
    auto otherForm = b.events->VBControlsEvents(nullptr, VBForm::Parse(vbide_test::ReadFormFixture("ocx.frm")));
    auto record = [&](const char* who) {
        // who is captured by value because it is a parameter of record, gone by the time the event
        // is raised. The rest lives in the test body and may be captured by reference.
        return [&, who](const ControlRef& c) {
            // The control is already one of the designer's controls.
            bool inPlace = false;
            // Compares object identity, not names, so a copy of the control would be recorded as
            // missing.
            for (const auto& x : b.form->VBControls()) inPlace = inPlace || x == c;
            seen.push_back(std::string(who) + ":" + c->Name() + (inPlace ? "" : " (missing)"));
        };
    };
    all->ItemAdded.Connect(record("all"));
    sameForm->ItemAdded.Connect(record("form"));
    otherForm->ItemAdded.Connect(record("other"));

    auto button = b.form->VBControls().Add("VB.CommandButton");
    EXPECT_EQ(button->Name(), "Command1");
    EXPECT_EQ(button->Value("Caption").AsText(), "Command1");
    // The comparison is exact: one call per matching source, and none for the source bound to the
    // other form.
    EXPECT_EQ(seen, (std::vector<std::string>{"all:Command1", "form:Command1"}));

    // A new control goes before the menus; its lines are the IDE's.
    const std::string text = b.form->Text();
    // The searched text ends with the Begin line of mnuFile, which is what proves the new block
    // sits directly before the menus.
    const auto at = text.find("   Begin VB.CommandButton Command1 \r\n"
                              "      Caption         =   \"Command1\"\r\n"
                              "      Height          =   495\r\n"
                              "      Left            =   0\r\n"
                              "      TabIndex        =   6\r\n"
                              "      Top             =   0\r\n"
                              "      Width           =   1215\r\n"
                              "   End\r\n"
                              "   Begin VB.Menu mnuFile \r\n");
    EXPECT_NE(at, std::string::npos) << text;

    // Into a container, and a second one gets the next free number.
    auto frame = b.form->VBControls().Item("fraChoice");
    auto option = b.form->VBControls().Add("VB.OptionButton", frame);
    EXPECT_EQ(option->Container(), frame);
    // The frame held optChoice(0) and optChoice(1), so the new button makes three.
    EXPECT_EQ(frame->ContainedVBControls().Count(), 3);
    EXPECT_EQ(b.form->VBControls().Add("VB.CommandButton")->Name(), "Command2");
    // A menu item inside a menu; a button there is refused.
    auto menu = b.form->VBControls().Item("mnuFile");
    EXPECT_EQ(menu->ContainedVBControls().Add("VB.Menu")->Container(), menu);
    // Three refusals with error 5: a menu takes no button, an option button is no container, and a
    // class name without a library part can't be resolved.
    EXPECT_EQ(ErrorNumber([&] { b.form->VBControls().Add("VB.CommandButton", menu); }), 5);
    EXPECT_EQ(ErrorNumber([&] { b.form->VBControls().Add("VB.CommandButton", option); }), 5);
    EXPECT_EQ(ErrorNumber([&] { b.form->VBControls().Add("NoLibrary"); }), 5);
}

TEST(DesignerControls, RenameRaisesItemRenamedWithOldNameAndIndex) {
    Bound b;
    std::vector<std::string> seen;
    auto sink = b.events->VBControlsEvents();
    // oldIndex is -1 for a control that was in no array, as with cmdOK below.
    sink->ItemRenamed.Connect([&](const ControlRef& c, const std::string& oldName, long oldIndex) {
        seen.push_back(c->Name() + "<-" + oldName + "," + std::to_string(oldIndex));
    });
    b.form->VBControls().Item("cmdOK")->SetName("cmdClose");
    b.form->VBControls().Item("optChoice", 1)->Properties().Item("Name")->SetValue("optOther");
    auto option = b.form->VBControls().Item("optChoice", 0);
    // A change of Index alone counts as a rename too: the name stays optChoice and the event
    // carries the old index 0, while the control already answers 3.
    option->SetValue("Index", 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"cmdClose<-cmdOK,-1", "optOther<-optChoice,1", "optChoice<-optChoice,0"}));
    EXPECT_EQ(option->Index(), 3);

    EXPECT_EQ(ErrorNumber([&] { option->SetName("txtName"); }), kDesignerInvalidValue);  // taken
    // Names are compared without regard to case, so this collides with txtName as well.
    EXPECT_EQ(ErrorNumber([&] { option->SetName("TXTNAME"); }), kDesignerInvalidValue);
    EXPECT_EQ(ErrorNumber([&] { option->SetName("1abc"); }), kDesignerInvalidValue);
    // 41 characters is one more than VB allows for a control name.
    EXPECT_EQ(ErrorNumber([&] { option->SetName(std::string(41, 'a')); }), kDesignerInvalidValue);
    // The refused names raised no event; the three entries are those of the successful changes.
    EXPECT_EQ(seen.size(), 3u);

    const std::string text = b.form->Text();
    EXPECT_NE(text.find("   Begin VB.CommandButton cmdClose \r\n"), std::string::npos);
    // Nine spaces, since each nesting level adds three: the button is inside a frame on the form.
    EXPECT_NE(text.find("         Index           =   3\r\n"), std::string::npos);
}

TEST(DesignerControls, AnArrayMemberLeavesItsArrayOnlyWhenItIsTheLastOne) {
    // Index -1 on optChoice(0) while optChoice(1) is there would make two controls of one name without
    // an Index: refused, as the IDE refuses it, and so is a place the other member holds.
    Bound b;
    auto first = b.form->VBControls().Item("optChoice", 0);
    const std::string before = b.form->Text();
    EXPECT_EQ(ErrorNumber([&] { first->SetValue("Index", -1); }), kDesignerInvalidValue);
    EXPECT_EQ(ErrorNumber([&] { first->SetValue("Index", 1); }), kDesignerInvalidValue);
    // A refused Index must leave the text untouched, not half changed.
    EXPECT_EQ(b.form->Text(), before);
    // Once the other member is renamed, the last one may leave: it is written without an Index.
    b.form->VBControls().Item("optChoice", 1)->SetName("optOther");
    first->SetValue("Index", -1);
    EXPECT_EQ(first->Index(), -1);
    const std::string text = b.form->Text();
    const std::size_t at = text.find("Begin VB.OptionButton optChoice ");
    // Has to stop the test here, because substr would throw with npos as its start.
    ASSERT_NE(at, std::string::npos) << text;
    // Looks only at the block up to its End. The space before Index keeps the TabIndex line from
    // matching.
    EXPECT_EQ(text.substr(at, text.find("End", at) - at).find(" Index "), std::string::npos) << text;
}

TEST(DesignerControls, RemoveTakesTheContainedControlsAlong) {
    Bound b;
    std::vector<std::string> removed;
    auto sink = b.events->VBControlsEvents();
    sink->ItemRemoved.Connect([&](const ControlRef& c) { removed.push_back(c->Name()); });
    b.form->VBControls().Remove(b.form->VBControls().Item("fraChoice"));
    // The container is reported before its contents, and a removed control can still be asked for
    // its name in the handler.
    EXPECT_EQ(removed, (std::vector<std::string>{"fraChoice", "optChoice", "optChoice"}));
    EXPECT_EQ(b.form->VBControls().Count(), 9);
    const std::string text = b.form->Text();
    EXPECT_EQ(text.find("fraChoice"), std::string::npos);
    EXPECT_EQ(text.find("optChoice"), std::string::npos);
    EXPECT_NE(text.find("   Begin VB.Timer tmrTick \r\n"), std::string::npos);
}

TEST(DesignerControls, MovingIntoAContainerReindentsTheBlock) {
    Bound b;
    auto frame = b.form->VBControls().Item("fraChoice");
    auto text = b.form->VBControls().Item("txtName");
    text->SetContainer(frame);
    EXPECT_EQ(text->Container(), frame);
    const std::string saved = b.form->Text();
    // Both the Begin line and the property lines move three spaces to the right, from 3 and 6 to 6
    // and 9.
    EXPECT_NE(saved.find("      Begin VB.TextBox txtName \r\n"
                         "         Height          =   285\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(ErrorNumber([&] { frame->SetContainer(b.form->VBControls().Item("optChoice", 0)); }), 5);
    EXPECT_EQ(ErrorNumber([&] { frame->SetContainer(text); }), 5);  // into its own child
}

TEST(DesignerControls, ControlsNestNoDeeperThanTheDesignerCanReadBack) {
    Bound b;
    std::shared_ptr<VBControl> container = b.form->Root();
    // Each new frame becomes the container of the next, so the loop ends with container at the
    // deepest permitted level.
    for (std::size_t level = 1; level <= designer_Grammar::kMaxControlNesting; ++level)
        container = b.form->VBControls().Add("VB.Frame", container);
    EXPECT_EQ(ErrorNumber([&] { b.form->VBControls().Add("VB.Frame", container); }), 5);
    // Whatever the designer accepts must survive its own parser, so the deepest form is written,
    // read again and counted.
    auto again = VBForm::Parse(b.form->Text());
    EXPECT_EQ(again->VBControls().Count(), b.form->VBControls().Count());
    // moving a frame that holds another under the deepest one is refused as well
    auto outer = b.form->VBControls().Add("VB.Frame");
    b.form->VBControls().Add("VB.Frame", outer);
    // The target is one level above the deepest frame. outer alone would just fit there, but the
    // frame inside it would land one level too deep, so the check has to count the whole subtree.
    EXPECT_EQ(ErrorNumber([&] { outer->SetContainer(container->Container()); }), 5);
    EXPECT_EQ(outer->Container(), b.form->Root());
}

TEST(DesignerControls, SelectionKeepsOrderAndRaisesItsEvents) {
    Bound b;
    std::vector<std::string> seen;
    auto sink = b.events->SelectedVBControlsEvents();
    sink->ItemAdded.Connect([&](const ControlRef& c) { seen.push_back("+" + c->Name()); });
    sink->ItemRemoved.Connect([&](const ControlRef& c) { seen.push_back("-" + c->Name()); });
    auto controls = b.form->VBControls();
    controls.Item("cmdOK")->SetInSelection(true);
    controls.Item("txtName")->SetInSelection(true);
    controls.Item("txtName")->SetInSelection(true);  // already selected: nothing
    auto selected = b.form->SelectedVBControls();
    EXPECT_EQ(selected.Count(), 2);
    EXPECT_EQ(selected.Item(0L)->Name(), "cmdOK");
    EXPECT_EQ(selected.Item(1L)->Name(), "txtName");
    // Positions count from 0, so with two controls selected 2 is one past the end.
    EXPECT_EQ(ErrorNumber([&] { selected.Item(2L); }), 9);
    EXPECT_TRUE(controls.Item("cmdOK")->InSelection());
    // A click on another control: the others leave the selection first.
    b.form->Select(controls.Item("lblLong"));
    EXPECT_EQ(seen, (std::vector<std::string>{"+cmdOK", "+txtName", "-cmdOK", "-txtName", "+lblLong"}));
    // selected was fetched before lblLong was chosen and still clears it, so it is a live view of
    // the selection and not a snapshot.
    selected.Clear();
    EXPECT_EQ(selected.Count(), 0);
    EXPECT_EQ(seen.back(), "-lblLong");
    // Selecting changes nothing in the file.
    EXPECT_EQ(b.form->Text(), vbide_test::ReadFormFixture("mini.frm"));
}

TEST(DesignerControls, SinkMayReattachWhileHandlingASelection) {
    Bound b;
    std::shared_ptr<SelectedVBControlsEvents> hook;
    std::vector<std::string> seen;
    // A std::function, because the handler has to call attach again by name.
    std::function<void()> attach = [&] {
        // When called from the handler, this assignment lets go of the very source whose event is
        // being raised. The raise must survive that, and the new source must not hear the same
        // item again, or a name would appear twice.
        hook = b.events->SelectedVBControlsEvents();
        hook->ItemAdded.Connect([&](const ControlRef& c) {
            seen.push_back(c->Name());
            attach();  // as the swap-item builder does
        });
    };
    attach();
    b.form->VBControls().Item("cmdOK")->SetInSelection(true);
    b.form->VBControls().Item("txtName")->SetInSelection(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"cmdOK", "txtName"}));
}

TEST(DesignerControls, EventsFilterByProjectAndDesigner) {
    Bound b;
    // Projects only serve as identities here.
    auto token1 = std::make_shared<int>(1), token2 = std::make_shared<int>(2);
    // Shares ownership of the int but points to it as a VBProject. There is no project behind the
    // pointer, so it may be compared but not dereferenced.
    ProjectRef project(token1, reinterpret_cast<VBProject*>(token1.get()));
    ProjectRef other(token2, reinterpret_cast<VBProject*>(token2.get()));
    // Must come before the first Add, as the project filter matches on the project the form
    // carries.
    b.form->SetProject(project);
    int mine = 0, theirs = 0, everyone = 0;
    auto a = b.events->VBControlsEvents(project);
    a->ItemAdded.Connect([&](const ControlRef&) { ++mine; });
    auto c = b.events->VBControlsEvents(other);
    c->ItemAdded.Connect([&](const ControlRef&) { ++theirs; });
    auto d = b.events->VBControlsEvents();
    d->ItemAdded.Connect([&](const ControlRef&) { ++everyone; });
    b.form->VBControls().Add("VB.Label");
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 0);
    EXPECT_EQ(everyone, 1);
    // A released source hears nothing more.
    a.reset();
    b.form->VBControls().Add("VB.Label");
    EXPECT_EQ(everyone, 2);
}

TEST(DesignerControls, ZOrderMovesAControlAmongItsSiblings) {
    Bound b;
    // Lists only the form's direct children, so the option buttons in the frame don't appear.
    auto order = [&] {
        std::string s;
        for (const auto& c : b.form->ContainedVBControls()) s += c->Name() + " ";
        return s;
    };
    // The file's order is the z-order, the first control in front; the menus stay last.
    b.form->VBControls().Item("linSplit")->ZOrder(0);
    EXPECT_EQ(order(), "linSplit fraChoice tmrTick cmdOK txtName lblLong mnuFile ");
    // 1 sends the control to the back, which still means in front of the menu.
    b.form->VBControls().Item("fraChoice")->ZOrder(1);
    EXPECT_EQ(order(), "linSplit tmrTick cmdOK txtName lblLong fraChoice mnuFile ");
    const std::string text = b.form->Text();
    EXPECT_LT(text.find("Begin VB.Line linSplit"), text.find("Begin VB.Timer tmrTick"));
    EXPECT_LT(text.find("Begin VB.Frame fraChoice"), text.find("Begin VB.Menu mnuFile"));
    EXPECT_EQ(ErrorNumber([&] { b.form->VBControls().Remove(b.form->Root()); }), 5);
    EXPECT_EQ(ErrorNumber([&] { b.form->VBControls().Item("noSuchControl"); }), 9);
    // Position 0 is no control in this collection, whereas in the selected controls it is the
    // first.
    EXPECT_EQ(ErrorNumber([&] { b.form->VBControls().Item(0L); }), 9);
}

/*
 * Exercises the command bar model on fresh bars from CreateIdeCommandBars: controls are added to
 * built-in or own bars and then looked up, clicked, given faces or deleted. Lookups by index,
 * caption, tag or path are compared by pointer, so they have to return the very object that Add
 * gave. Clicks start at Execute and reach handlers connected to sources from Events, whose two
 * flags come back in the result. Refusals are checked by number through ErrorNumber; 5 answers a
 * bad index, an unknown or duplicate name and a null control. Deletion runs downwards, from a bar
 * or popup to what it contains.
 */
#include <gtest/gtest.h>

#include "test_designer_support.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vbide/CommandBars.h"
#include "platform/vbide/Events.h"

using namespace vbide;
using vbide_test::ErrorNumber;

namespace {

// Face source under the test's control. With busyFor = 1 the first read raises 521 and the second
// returns the picture, so a test can have one paste fail and the next one work.
class FakeClipboard : public FaceSource {
public:
    // Left empty it means that the clipboard holds no picture, which PasteFace reports as
    // kPasteFaceError.
    std::optional<ButtonFace> picture;
    int busyFor = 0;
    std::optional<ButtonFace> ClipboardPicture() override {
        // The count goes down before the raise because Raise leaves the method; the other way
        // round the clipboard would stay busy for good.
        if (busyFor > 0) {
            --busyFor;
            vb::Raise(521);
        }
        return picture;
    }
};

}  // namespace

TEST(CommandBarsIde, BuiltInBarsHaveTheIdeNamesAndIndexes) {
    auto bars = CreateIdeCommandBars();
    // Indexes have gaps (2 is followed by 15 here), so they are stated in full and not taken from
    // the position in this list.
    const std::vector<std::pair<long, std::string>> expected = {
        {1, "Menu Bar"},
        {2, "Standard"},
        {15, "Code Window"},
        {21, "Controls"},
        {30, "Project Window Project"},
        {31, "Project Window Form Folder"},
        {32, "Project Window Module/Class Folder"},
    };
    for (const auto& [index, name] : expected) {
        EXPECT_EQ(bars->Item(index)->Name(), name) << index;
        EXPECT_EQ(bars->Item(name)->Index(), index) << name;
    }
    EXPECT_EQ(bars->ActiveMenuBar(), bars->Item(1L));
    // Menus of the menu bar are bars of their own, reached by name.
    auto addIns = bars->Item(std::string("add-ins"));
    // The lookup ignored case, but the bar keeps its own spelling.
    EXPECT_EQ(addIns->Name(), "Add-Ins");
    // The popup control on the menu bar and the bar found by name lead to one object, so controls
    // added through either way are seen through the other.
    EXPECT_EQ(bars->ActiveMenuBar()->Controls().Item(std::string("Add-Ins"))->CommandBar(), addIns);
    EXPECT_EQ(bars->Item(std::string("Window"))->Type(), MsoBarType::Popup);
    EXPECT_EQ(bars->Item(2L)->Type(), MsoBarType::Normal);
    EXPECT_TRUE(bars->Item(2L)->Visible());
    EXPECT_FALSE(bars->Item(15L)->Visible());
    EXPECT_GT(bars->Item(15L)->Controls().Count(), 0);
    EXPECT_TRUE(bars->Item(15L)->Controls().Item(1L)->BuiltIn());

    // An unknown name, index 0 and Count + 1 fail alike with 5: indexes start at 1 and end at
    // Count.
    EXPECT_EQ(ErrorNumber([&] { bars->Item(std::string("No Such Bar")); }), 5);
    EXPECT_EQ(ErrorNumber([&] { bars->Item(0L); }), 5);
    EXPECT_EQ(ErrorNumber([&] { bars->Item(bars->Count() + 1); }), 5);
}

TEST(CommandBarControls, AddInsertsBeforeAndIndexesShift) {
    auto bars = CreateIdeCommandBars();
    auto& controls = bars->Add(std::string("Mine"))->Controls();
    auto a = controls.Add();
    auto b = controls.Add();
    CommandBarControls::AddOptions first;
    // Before counts from 1 and names the control that will follow the new one. With a and b in
    // place, Before = 1 gives the order c, a, b, and the indexes of a and b move up to 2 and 3.
    first.Before = 1;
    auto c = controls.Add(first);
    EXPECT_EQ(c->Index(), 1);
    EXPECT_EQ(a->Index(), 2);
    EXPECT_EQ(b->Index(), 3);
    // Deleting closes the gap, so a and b return to 1 and 2. The test's pointer still holds the
    // object c: Deleted can be asked, while reading the caption raises kDeletedControlError.
    c->Delete();
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(controls.Count(), 2);
    EXPECT_TRUE(c->Deleted());
    EXPECT_EQ(ErrorNumber([&] { c->Caption(); }), kDeletedControlError);

    CommandBarControls::AddOptions bad;
    // Two controls are left, so 3 is the highest position accepted and 4 lies one past it.
    bad.Before = 4;
    EXPECT_EQ(ErrorNumber([&] { controls.Add(bad); }), 5);
    bad.Before = 3;  // Count + 1 appends
    EXPECT_EQ(controls.Add(bad)->Index(), 3);
}

TEST(CommandBarControls, ItemByCaptionIgnoresAmpersandsAndCase) {
    auto bars = CreateIdeCommandBars();
    auto& controls = bars->Item(21L)->Controls();
    auto item = controls.Add();
    item->SetCaption("S&et Tab Order");
    // The caption is stored with its access key mark, yet it is found with or without the
    // ampersand and in other case.
    EXPECT_EQ(controls.Item(std::string("Set Tab Order")), item);
    EXPECT_EQ(controls.Item(std::string("set tab order")), item);
    EXPECT_EQ(controls.Item(std::string("S&et Tab Order")), item);
    // The whole caption has to match; a leading part of it is not enough.
    EXPECT_EQ(ErrorNumber([&] { controls.Item(std::string("Set Tab")); }), 5);
    // Both sides hold the same doubled ampersand, so the single one in "Cop&y" is the only
    // difference, and it does not count.
    EXPECT_TRUE(CaptionsMatch("Cop&y && Paste", "Copy && Paste"));
}

TEST(CommandBarControls, ButtonsAndPopupsHaveTheirOwnMembers) {
    auto bars = CreateIdeCommandBars();
    auto& code = bars->Item(15L)->Controls();
    CommandBarControls::AddOptions popupOptions;
    // The same options serve for the popup and for the one nested in it; a control added without
    // options is a button.
    popupOptions.Type = MsoControlType::Popup;
    auto popup = code.Add(popupOptions);
    popup->SetCaption("Pr&oc. Ru-Rivaz");
    auto sub = popup->Controls().Add(popupOptions);
    sub->SetCaption("&Standard Errors");
    auto show = sub->Controls().Add();
    show->SetCaption("&Show");
    EXPECT_EQ(popup->Type(), MsoControlType::Popup);
    EXPECT_EQ(show->Type(), MsoControlType::Button);
    // A control's parent is the bar inside the popup, not the popup control itself. OwnerPopup is
    // the way back from that bar to the control.
    EXPECT_EQ(show->Parent(), sub->CommandBar());
    EXPECT_EQ(sub->CommandBar()->OwnerPopup(), sub);
    // Members of the other kind answer 438, Visual Basic's number for a member the object does not
    // support: a popup has no face, a button has no controls.
    EXPECT_EQ(ErrorNumber([&] { popup->PasteFace(); }), 438);
    EXPECT_EQ(ErrorNumber([&] { show->Controls(); }), 438);

    // A path starts with a bar, given by index or name, and goes down by captions. The list form
    // takes the same parts already separated; case and access key marks do not matter in it.
    EXPECT_EQ(bars->FindControlByPath("15|Proc. Ru-Rivaz|Standard Errors|Show"), show);
    EXPECT_EQ(bars->FindControlByPath(std::vector<std::string>{"Code Window", "pr&oc. ru-rivaz", "&Standard Errors",
                                                               "&Show"}),
              show);
    // Deleting a popup removes everything in it.
    popup->Delete();
    // The button lies two popups deep and is still deleted with the outer one. A path that no
    // longer leads anywhere gives null, not an error.
    EXPECT_TRUE(show->Deleted());
    EXPECT_EQ(bars->FindControlByPath("15|Proc. Ru-Rivaz|Standard Errors|Show"), nullptr);
}

TEST(CommandBarButton, PasteFaceTakesTheClipboardPicture) {
    auto bars = CreateIdeCommandBars();
    auto clipboard = std::make_shared<FakeClipboard>();
    // Replaces the source of faces for these bars, so the test does not depend on the session
    // clipboard.
    bars->SetFaceSource(clipboard);
    auto button = bars->Item(std::string("Add-Ins"))->Controls().Add();
    EXPECT_FALSE(button->Face().has_value());
    EXPECT_EQ(ErrorNumber([&] { button->PasteFace(); }), kPasteFaceError);  // nothing on the clipboard

    clipboard->picture = ButtonFace{1, 32, 32, "ProcedureBuilderImage2000"};
    button->PasteFace();
    ASSERT_TRUE(button->Face().has_value());
    EXPECT_EQ(button->Face()->Data, "ProcedureBuilderImage2000");

    clipboard->busyFor = 1;
    // The 521 raised by the source passes through PasteFace to the caller, distinct from
    // kPasteFaceError for a clipboard without a picture.
    EXPECT_EQ(ErrorNumber([&] { button->PasteFace(); }), 521);
    EXPECT_EQ(button->Face()->Data, "ProcedureBuilderImage2000");  // the face stays
}

TEST(CommandBarButton, PasteFaceFromTheSessionClipboard) {
    auto bars = CreateIdeCommandBars();
    auto button = bars->Item(2L)->Controls().Add();
    // The session clipboard is shared state, so it is emptied first and again at the end, lest
    // other tests find this test's contents.
    os::Clipboard::Clear();
    os::Clipboard::SetText("text only");
    // Text alone counts as no picture and gives the same error as an empty clipboard.
    EXPECT_EQ(ErrorNumber([&] { button->PasteFace(); }), kPasteFaceError);
    const os::Picture picture{1, 32, 32, "dirty"};
    os::Clipboard::SetData(picture, os::vbCFBitmap);
    button->PasteFace();
    EXPECT_EQ(*button->Face(), picture);
    // While another program holds the clipboard the paste fails with 521, although the picture is
    // still there. The hold is released again below, because it would otherwise outlast this test.
    os::Clipboard::SetHeldByOtherProgram(true);
    EXPECT_EQ(ErrorNumber([&] { button->PasteFace(); }), 521);
    os::Clipboard::SetHeldByOtherProgram(false);
    os::Clipboard::Clear();
}

TEST(CommandBars, OwnToolbarKeepsItsPlacementAndCanBeDeleted) {
    auto bars = CreateIdeCommandBars();
    const long before = bars->Count();
    auto bar = bars->Add(std::string("QorvexPlim V3.0 Toolbar"));
    EXPECT_EQ(bar->Index(), before + 1);
    // A new bar is hidden until SetVisible shows it.
    EXPECT_FALSE(bar->Visible());
    bar->SetPosition(1L);
    bar->SetRowIndex(2);
    bar->SetLeft(300);
    bar->SetTop(23);
    bar->SetVisible(true);
    EXPECT_EQ(bar->Position(), MsoBarPosition::Top);
    EXPECT_EQ(bar->RowIndex(), 2);
    EXPECT_EQ(bar->Left(), 300);
    EXPECT_EQ(bar->Top(), 23);
    auto button = bar->Controls().Add();
    // Bar names are unique regardless of case, so the lower-case spelling collides with the
    // existing toolbar.
    EXPECT_EQ(ErrorNumber([&] { bars->Add(std::string("qorvexplim v3.0 toolbar")); }), 5);
    // Without a name the bar gets a numbered one.
    EXPECT_EQ(bars->Add()->Name(), "Custom 1");

    bar->Delete();
    // The bar takes its controls with it, and its name can no longer be looked up.
    EXPECT_TRUE(button->Deleted());
    EXPECT_EQ(ErrorNumber([&] { bars->Item(std::string("QorvexPlim V3.0 Toolbar")); }), 5);
    EXPECT_EQ(ErrorNumber([&] { bars->Item(2L)->Delete(); }), 5);  // built-in bars stay
}

TEST(CommandBars, TemporaryControlsGoWhenTheHostCloses) {
    auto bars = CreateIdeCommandBars();
    auto menuBar = bars->ActiveMenuBar();
    CommandBarControls::AddOptions own;
    own.Type = MsoControlType::Popup;
    // The new menu takes place 12 and pushes "&Window" to 13, which the check below confirms.
    own.Before = 12;
    own.Temporary = true;
    auto menu = menuBar->Controls().Add(own);
    menu->SetCaption("Qorve&x V3.0");
    EXPECT_EQ(menu->Index(), 12);
    EXPECT_EQ(menuBar->Controls().Item(13L)->Caption(), "&Window");
    // Added without the Temporary option: it goes only because the popup that contains it is
    // temporary. The control in the Add-Ins menu, added the same way, stays.
    auto item = menu->Controls().Add();
    auto permanent = bars->Item(std::string("Add-Ins"))->Controls().Add();
    bars->RemoveTemporary();
    EXPECT_TRUE(menu->Deleted());
    EXPECT_TRUE(item->Deleted());
    EXPECT_FALSE(permanent->Deleted());
}

TEST(CommandBarEvents, ClickReachesEverySinkWithSharedFlags) {
    auto bars = CreateIdeCommandBars();
    auto events = std::make_shared<Events>();
    auto item = bars->Item(15L)->Controls().Add();
    item->SetCaption("&List My Callers");

    std::vector<std::string> calls;
    auto first = events->CommandBarEvents(item);
    // Sinks run in the order they were connected and get the flags by reference. The first sets
    // handled, the second sees it as true and sets cancel, and the result reports both.
    first->Click.Connect([&](const std::shared_ptr<CommandBarControl>& c, bool& handled, bool& cancel) {
        EXPECT_EQ(c, item);
        EXPECT_FALSE(handled);
        calls.push_back("first");
        handled = true;
    });
    auto second = events->CommandBarEvents(item);
    second->Click.Connect([&](const std::shared_ptr<CommandBarControl>&, bool& handled, bool& cancel) {
        EXPECT_TRUE(handled);  // the first sink's answer
        calls.push_back("second");
        cancel = true;
    });

    auto found = bars->FindControlByPath("Code Window|List My Callers");
    ASSERT_EQ(found, item);
    auto result = found->Execute();
    EXPECT_TRUE(result.Clicked);
    EXPECT_TRUE(result.Handled);
    EXPECT_TRUE(result.CancelDefault);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    // Releasing a source detaches its sink.
    second.reset();
    calls.clear();
    item->Execute();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});

    // A hidden, disabled or deleted control is not clicked.
    item->SetVisible(false);
    // Execute reports through Clicked that nothing happened instead of raising an error. Visible
    // and enabled are set back in between so that one cause is tested at a time.
    EXPECT_FALSE(item->Execute().Clicked);
    item->SetVisible(true);
    item->SetEnabled(false);
    EXPECT_FALSE(item->Execute().Clicked);
    item->SetEnabled(true);
    item->Delete();
    // Cleared here because the release check above left "first" in the list; the empty list below
    // then shows that the deleted control called no handler.
    calls.clear();
    EXPECT_FALSE(item->Execute().Clicked);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bars->FindControlByPath("Code Window|List My Callers"), nullptr);
}

TEST(CommandBarEvents, AddInsMenuItemIsFoundByCaptionAndClicked) {
    auto bars = CreateIdeCommandBars();
    auto events = std::make_shared<Events>();
    auto item = bars->Item(std::string("Add-Ins"))->Controls().Add();
    item->SetCaption("&Procedure Builder");
    item->SetBeginGroup(true);
    int clicks = 0;
    auto sink = events->CommandBarEvents(item);
    sink->Click.Connect([&](const auto&, bool&, bool&) { ++clicks; });
    // The menu can be reached from the menu bar or directly as a bar of its own, and both paths
    // end at the same item.
    ASSERT_EQ(bars->FindControlByPath("Menu Bar|Add-Ins|Procedure Builder"), item);
    ASSERT_EQ(bars->FindControlByPath("Add-Ins|&Procedure Builder"), item);
    bars->FindControlByPath("Add-Ins|Procedure Builder")->Execute();
    EXPECT_EQ(clicks, 1);
    item->Delete();
    EXPECT_EQ(bars->FindControlByPath("Add-Ins|Procedure Builder"), nullptr);
    EXPECT_EQ(ErrorNumber([&] { events->CommandBarEvents(nullptr); }), 5);
}

TEST(CommandBarEvents, SinkMayReplaceItsSourceWhileHandlingAClick) {
    auto bars = CreateIdeCommandBars();
    auto events = std::make_shared<Events>();
    auto item = bars->Item(21L)->Controls().Add();
    std::shared_ptr<CommandBarEvents> member;
    int clicks = 0;
    // A std::function and not a plain lambda, since the body has to call itself by name from
    // within the handler.
    std::function<void()> attach = [&] {
        // This variable is the test's only hold on the source, so assigning to it inside a click
        // gives up the source whose handler is still running. The click has to survive that.
        member = events->CommandBarEvents(item);
        member->Click.Connect([&](const auto&, bool&, bool&) {
            ++clicks;
            attach();  // releases the running source and attaches a new one
        });
    };
    attach();
    // One handler run attaches one new source. If that source joined the click in progress, the
    // count would go past 1 here.
    item->Execute();
    EXPECT_EQ(clicks, 1);  // the new source waits for the next click
    item->Execute();
    EXPECT_EQ(clicks, 2);
}

TEST(CommandBars, FindControlByIdAndTag) {
    auto bars = CreateIdeCommandBars();
    auto item = bars->Item(31L)->Controls().Add();
    item->SetTag("stats");
    // The arguments are type, id and tag, and nullopt leaves a criterion open. The item is a
    // button, so asking for a popup with the same tag finds nothing.
    EXPECT_EQ(bars->FindControl(std::nullopt, std::nullopt, std::string("stats")), item);
    EXPECT_EQ(bars->FindControl(MsoControlType::Popup, std::nullopt, std::string("stats")), nullptr);
}

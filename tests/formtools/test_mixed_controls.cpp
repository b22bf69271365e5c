// The form design tools on a form that mixes intrinsic controls, an OCX the IDE stand-in has no table
// for and a user control of the project, nested in a frame and a picture box (tests/fixtures/vb6/mixed):
// the Tab Controller, the Mass Property Updater and the Control Defaulter treat every control alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TabAndKeysFixture.h"
#include "formtools/ControlDefaulterStore.h"
#include "formtools/evtControlHook.h"
#include "formtools/frmControlDefaulter.h"
#include "formtools/frmMassPropertyUpdater.h"
#include "formtools/frmTabController.h"
#include "codereaders/modVBIDEFunctions.h"
#include "platform/vb/Strings.h"

namespace formtoolstest {
namespace {

namespace store = controldefaulter::store;

class MixedControls : public DesignerToolTest {
protected:
    void SetUp() override {
        DesignerToolTest::SetUp();
        OpenCopy("../vb6/mixed");
    }
    void TearDown() override {
        for (const auto& name : host::tools::Names()) host::tools::Close(name);
        DesignerToolTest::TearDown();
    }

    // The TabIndex of every control of the form that has one, by name, in the designer's order.
    std::vector<std::pair<std::string, long>> TabOrder(std::string_view form) {
        std::vector<std::pair<std::string, long>> out;
        for (const auto& c : Designer(form).VBControls())
            if (auto p = c->Properties().Find("TabIndex")) out.emplace_back(c->Name(), p->Value().AsLong());
        return out;
    }
    static bool Unique(const std::vector<std::pair<std::string, long>>& order) {
        std::vector<long> v;
        for (const auto& [name, index] : order) v.push_back(index);
        std::sort(v.begin(), v.end());
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] != static_cast<long>(i)) return false;
        return true;
    }
    std::string Value(std::string_view form, std::string_view control, std::string_view property) {
        return Designer(form).VBControls().Item(control)->Value(property).AsText();
    }

    frmTabController* LaunchTabController(std::string_view form) {
        Select(form);
        modConnect::Show_TabController();
        auto* w = formtools::TabController();
        return w && w->Visible() ? w : nullptr;
    }
    frmMassPropertyUpdater* LaunchMassPropertyUpdater(std::string_view form) {
        Select(form);
        modConnect::Show_MassPropertyUpdater();
        auto* w = formtools::MassPropertyUpdater();
        return w && w->Visible() ? w : nullptr;
    }
    static std::vector<std::string> Listed(const frmMassPropertyUpdater& w) {
        std::vector<std::string> names;
        for (long i = 0; i < w.cboProps.ListCount(); ++i) names.push_back(w.cboProps.List(i));
        return names;
    }
    static bool Has(const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(MixedControls, TabControllerSetKeepsOneTabOrderOverEveryControl) {
    // A frame holding the OCX and the user control, then a text box and a button: 0, 1, 2, 3, 4 as the
    // tree shows them, and Set writes them so, changing nothing.
    auto* w = LaunchTabController("frmFive");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->treControls.RenderValue(), "frmFive(-)|-fraItems (Items)(-)|--grdItems|--badge1|-txtName|-cmdOK (OK)");
    w->cmdSet.UserClick();
    EXPECT_EQ(TabOrder("frmFive"), (std::vector<std::pair<std::string, long>>{
                                       {"fraItems", 0}, {"grdItems", 1}, {"badge1", 2}, {"txtName", 3}, {"cmdOK", 4}}));
    EXPECT_EQ(Component("frmFive").FileText(), FileBytes("frmFive.frm")) << "nothing moved";

    // On the nested form: the OCX and the user control are in the tree; moving the button above the tab
    // control and Set give every control of the form its place in the order shown.
    w = LaunchTabController("frmMixed");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->treControls.RenderValue(),
              "frmMixed(-)|-lblName (Name:)|-txtName|-fraItems (Items)(-)|--grdItems|--picHolder(-)|---badge1|---chkKeep"
              "|-tabPages|-cmdOK (OK)");
    w->treControls.UserChoose("cmdOK");
    w->cmdUp.UserClick();
    w->cmdSet.UserClick();
    const auto order = TabOrder("frmMixed");
    EXPECT_TRUE(Unique(order));
    EXPECT_EQ(order, (std::vector<std::pair<std::string, long>>{{"lblName", 0},
                                                                {"txtName", 1},
                                                                {"fraItems", 2},
                                                                {"grdItems", 3},
                                                                {"picHolder", 4},
                                                                {"badge1", 5},
                                                                {"chkKeep", 6},
                                                                {"tabPages", 8},
                                                                {"cmdOK", 7}}));
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(MixedControls, ANewControlOfAnyClassTakesTheNextFreeTabIndexAndTheStoredDefaults) {
    Select("frmMixed");
    store::SaveDefaults("Mixed", "VxGridLib.VxGrid", {{"Tag", "grid"}, {"ToolTipText", "The rows"}}, false);
    store::SaveDefaults("Mixed", "Mixed.ctlBadge", {{"Name", "badge"}, {"Caption", "Sale"}, {"Tag", "b"}}, false);
    struct Case {
        const char* progId;
        const char* name;
        const char* property;
        const char* value;
    };
    const Case cases[] = {
        {"VxGridLib.VxGrid", "VxGrid1", "ToolTipText", "The rows"},
        {"Mixed.ctlBadge", "badge2", "Caption", "Sale"},
        {"VB.TextBox", "Text1", "Text", "Text1"},
    };
    long next = 9;
    for (const Case& c : cases) {
        auto control = Designer("frmMixed").VBControls().Add(c.progId);
        formtools::evtControlHook_ItemAdded(vbe, control);
        EXPECT_EQ(control->Name(), c.name);
        EXPECT_EQ(control->Value(c.property).AsText(), c.value) << c.progId;
        EXPECT_EQ(control->Value("TabIndex").AsLong(), next++) << c.progId;
        EXPECT_TRUE(Unique(TabOrder("frmMixed"))) << c.progId;
    }
    EXPECT_EQ(Value("frmMixed", "VxGrid1", "Tag"), "grid");
    EXPECT_EQ(Value("frmMixed", "badge2", "Tag"), "b");
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(MixedControls, AUserControlThatCannotTakeTheFocusHasNoTabIndex) {
    // ctlRule's .ctl says CanGetFocus False: the IDE writes no TabIndex for rulSplit, the Tab Controller
    // leaves it out, Set gives it none, and a new one gets none either. rulOld was saved with a
    // TabIndex: it keeps its place in the one tab order.
    auto* w = LaunchTabController("frmRuled");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->treControls.RenderValue(), "frmRuled(-)|-txtFirst|-txtSecond|-rulOld");
    w->treControls.UserChoose("txtSecond");
    w->cmdUp.UserClick();
    w->cmdSet.UserClick();
    EXPECT_EQ(TabOrder("frmRuled"),
              (std::vector<std::pair<std::string, long>>{{"txtFirst", 1}, {"rulOld", 2}, {"txtSecond", 0}}));
    const std::string text = Component("frmRuled").FileText();
    const std::size_t rule = text.find("Begin Mixed.ctlRule rulSplit");
    ASSERT_NE(rule, std::string::npos);
    EXPECT_EQ(text.substr(rule, text.find("End", rule) - rule).find("TabIndex"), std::string::npos) << text;

    Select("frmRuled");
    auto added = Designer("frmRuled").VBControls().Add("Mixed.ctlRule");
    formtools::evtControlHook_ItemAdded(vbe, added);
    EXPECT_FALSE(added->Properties().Find("TabIndex"));
    EXPECT_FALSE(added->Properties().Find("TabStop"));
    auto box = Designer("frmRuled").VBControls().Add("VB.TextBox");
    EXPECT_EQ(box->Value("TabIndex").AsLong(), 3);
    EXPECT_TRUE(Unique(TabOrder("frmRuled")));
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(MixedControls, ControlDefaulterListsAndStoresTheExtenderAndDeclaredProperties) {
    Select("frmMixed");
    Designer("frmMixed").Select(Designer("frmMixed").VBControls().Item("badge1"));
    modConnect::Show_ControlDefaulter();
    auto* d = formtools::ControlDefaulter();
    ASSERT_TRUE(d && d->Visible());
    EXPECT_EQ(d->Caption(), "Control Defaulter - Mixed.ctlBadge");
    std::vector<std::string> entries;
    for (long i = 0; i < d->lstAllProperties.ListCount(); ++i) entries.push_back(d->lstAllProperties.List(i));
    for (const char* entry : {"Tag\t()", "ToolTipText\t()", "TabIndex\t(5)", "HelpContextID\t(0)", "Caption\t(New)",
                              "Highlighted\t(False)", "Value\t(0)", "DragMode\t(0)"}) {
        EXPECT_TRUE(Has(entries, entry)) << entry;
    }
    // The container and the designer are objects: not listed.
    for (const auto& e : entries) EXPECT_FALSE(e.starts_with("Container\t") || e.starts_with("Parent\t")) << e;
    auto choose = [&](std::string_view entry) {
        const auto at = std::find(entries.begin(), entries.end(), entry);
        d->lstAllProperties.SetListIndex(static_cast<long>(at - entries.begin()));
        d->cmdSelectOne.UserClick();
        entries.erase(at);
    };
    choose("Tag\t()");
    choose("Caption\t(New)");
    d->cmdOK.UserClick();
    const auto stored = store::StoredDefaults("Mixed", "Mixed.ctlBadge");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (std::vector<std::pair<std::string, std::string>>{{"Caption", "New"}, {"Tag", ""}}));
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(MixedControls, MassPropertyUpdaterSetsEveryControlThatHasThePropertyAndNamesTheOthers) {
    auto* w = LaunchMassPropertyUpdater("frmMixed");
    ASSERT_TRUE(w);
    const auto names = Listed(*w);
    for (const char* name : {"Tag", "ToolTipText", "HelpContextID", "Rows", "AllowEdit", "Highlighted", "TabCaption(0)"})
        EXPECT_TRUE(Has(names, name)) << name;
    w->cboProps.UserChoose("Tag");
    w->txtValue.UserSetValue("checked");
    w->cmdUpdate.UserClick();
    for (const auto& c : Designer("frmMixed").VBControls()) {
        if (c->ClassName() == "Menu") continue;
        EXPECT_EQ(c->Value("Tag").AsText(), "checked") << c->Name();
    }
    EXPECT_TRUE(Prompts().empty()) << "every control has a Tag";

    w->cboProps.UserChoose("ToolTipText");
    w->txtValue.UserSetValue("Help");
    w->cmdUpdate.UserClick();
    EXPECT_EQ(Value("frmMixed", "grdItems", "ToolTipText"), "Help");
    EXPECT_EQ(Value("frmMixed", "badge1", "ToolTipText"), "Help");
    EXPECT_EQ(Prompts(), std::vector<std::string>{
                             "ToolTipText was set on every control that has it; these have no ToolTipText: tmrPoll, "
                             "linSplit."});

    // Over the whole project the controls without the property are named with their designer.
    forms::ClearShownBoxes();
    w->chkApplyProject.UserClick();
    w->cboProps.UserChoose("TabStop");
    w->txtValue.UserSetValue("False");
    w->cmdUpdate.UserClick();
    EXPECT_EQ(Value("frmFive", "grdItems", "TabStop"), "False");
    EXPECT_EQ(Value("frmBadges", "badgeSecond", "TabStop"), "False");
    EXPECT_EQ(Prompts(), std::vector<std::string>{
                             "TabStop was set on every control that has it; these have no TabStop: frmMixed.tmrPoll, "
                             "frmMixed.lblName, frmMixed.fraItems, frmMixed.linSplit, frmMixed.imgLogo, "
                             "frmFive.fraItems, frmRuled.rulSplit, frmRuled.rulOld, ctlBadge.lblText."});
    w->chkApplyProject.UserClick();

    // A form whose controls are all user controls offers Tag and ToolTipText too.
    w = LaunchMassPropertyUpdater("frmBadges");
    ASSERT_TRUE(w);
    EXPECT_TRUE(Has(Listed(*w), "Tag"));
    EXPECT_TRUE(Has(Listed(*w), "ToolTipText"));
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(MixedControls, MassPropertyUpdaterFontReachesTheTabControlAndTheUserControl) {
    auto* w = LaunchMassPropertyUpdater("frmMixed");
    ASSERT_TRUE(w);
    w->cboProps.UserChoose("Font");
    w->txtValue.UserSetValue("Tahoma");
    w->txtFontSize.UserType("10");
    w->cboFontStyle.UserChoose("Bold");
    w->cmdUpdate.UserClick();
    for (const char* control : {"lblName", "txtName", "tabPages", "badge1"}) {
        auto font = Designer("frmMixed").VBControls().Item(control)->Properties().Item("Font")->Object();
        EXPECT_EQ(font->Name, "Tahoma") << control;
        EXPECT_EQ(font->Size, 10) << control;
        EXPECT_TRUE(font->Bold()) << control;
    }
    project->Save();
    const std::string saved = FileBytes("frmMixed.frm");
    EXPECT_NE(saved.find("      BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851} \r\n"
                         "         Name            =   \"Tahoma\"\r\n"
                         "         Size            =   10\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(Prompts(), std::vector<std::string>{
                             "Font was set on every control that has it; these have no Font: tmrPoll, grdItems, "
                             "linSplit, imgLogo."});

    // The container's font given to every control: the intrinsic controls follow it and write none of
    // their own; the tab control and the user control keep theirs written.
    w->chkIncludeForm.UserClick();
    w->cboProps.UserChoose("Font");
    w->txtValue.UserSetValue("Arial");
    w->txtFontSize.UserType("9");
    w->cboFontStyle.UserChoose("Regular");
    w->cmdUpdate.UserClick();
    project->Save();
    const std::string again = FileBytes("frmMixed.frm");
    // the form's, the tab control's and the user control's
    EXPECT_EQ(modVBIDEFunctions::CountOccurrences(again, "BeginProperty Font"), 3) << again;
    EXPECT_NE(again.find("      BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851} \r\n"
                         "         Name            =   \"Arial\"\r\n"),
              std::string::npos);
    EXPECT_NE(again.find("            BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851} \r\n"
                         "               Name            =   \"Arial\"\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace formtoolstest

// The first-run and upgrade writer against the table of every write it must make, step by step
// (fixtures/settings/first-run-writes.tsv).
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "SettingsTestSupport.h"
#include "platform/os/System.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "settings/modGeneral.h"

using settings_test::FailingStore;
using settings_test::Pairs;
using settings_test::SettingsTest;

namespace {

// One tab-separated row of the fixture. A row marked clear empties its section, and its name and
// value are then ignored, but it still needs all five columns to be loaded.
struct Write {
    std::string step;
    bool clear;
    std::string section;
    std::string name;
    std::string value;
};

// Loads the fixture on the first call and returns the same vector afterwards. Rows stay in file
// order, which matters because a clear must come before the writes that refill its section. The
// initialiser returns a value, so it can use EXPECT but not ASSERT, which needs a void function.
const std::vector<Write>& Writes() {
    static const std::vector<Write> writes = [] {
        std::vector<Write> all;
        std::ifstream in(std::string(QP_FIXTURES_DIR) + "/settings/first-run-writes.tsv", std::ios::binary);
        EXPECT_TRUE(in) << "fixture missing";
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            // Converting before the split lets names compare equal to those spelled in the code,
            // where the pound sign is the single byte A3.
            const auto f = vb::Split(vb::FromUtf8(line), "\t");
            EXPECT_EQ(f.size(), 5u) << line;
            // The malformed row has already failed the test; skipping it keeps f[4] below from
            // reading past the end.
            if (f.size() != 5) continue;
            all.push_back({f[0], f[1] == "clear", f[2], f[3], f[4]});
        }
        return all;
    }();
    return writes;
}

// The settings tree as the writer should leave it: sections of values in creation order, names compared
// without regard to case.
class Model {
public:
    // A name already present keeps its place and its first spelling and takes the new value:
    // setting "str" and then "STR" leaves one entry, "str", with the later value. ExpectStoreIs
    // depends on this when it compares order after an overwrite.
    void Set(const std::string& section, const std::string& name, const std::string& value) {
        auto& values = sections_[section];
        for (auto& [n, v] : values) {
            if (vb::StrComp(n, name, vb::CompareMethod::Text) == 0) {
                v = value;
                return;
            }
        }
        values.emplace_back(name, value);
    }
    // The section's order goes with its values, so writes after a clear take their places from the
    // front again. Section names, unlike value names, must match in letter case here.
    void Clear(const std::string& section) { sections_.erase(section); }

    // Applies the writes of every step above the given version ("" applies all).
    void ApplyStepsAbove(const std::string& version) {
        for (const Write& w : Writes()) {
            // Val compares the steps as numbers, so "3" and "3.0" are the same step. A step equal
            // to the version counts as done: for "2.4" the 2.4 rows are skipped and the 3.0 rows
            // applied. Callers pass the version with a period, because Val stops at a comma.
            if (!version.empty() && vb::Val(w.step) <= vb::Val(version)) continue;
            if (w.clear) {
                Clear(w.section);
            } else {
                Set(w.section, w.name, w.value);
            }
        }
    }

    // Sorting by section and name drops the order of creation, so trees built in different orders
    // compare equal. A section without values leaves no trace.
    std::map<std::pair<std::string, std::string>, std::string> Flat() const {
        std::map<std::pair<std::string, std::string>, std::string> all;
        for (const auto& [section, values] : sections_) {
            for (const auto& [name, value] : values) all[{section, name}] = value;
        }
        return all;
    }
    // Asking for an unknown section inserts an empty one, which is why this is not const. Flat
    // gives the same result before and after, since it lists values alone.
    const Pairs& Section(const std::string& section) { return sections_[section]; }

private:
    std::map<std::string, Pairs> sections_;
};

// The differences between the store and the model, one line each, so a failure names the values.
std::string Differences(const std::map<std::pair<std::string, std::string>, std::string>& actual,
                        const std::map<std::pair<std::string, std::string>, std::string>& expected) {
    // The first loop finds values that are missing or wrong, the second those not expected, so an
    // empty result means equal maps. Keys match exactly: a name stored in another letter case is
    // listed both as missing and as extra.
    std::ostringstream out;
    for (const auto& [key, value] : expected) {
        const auto it = actual.find(key);
        if (it == actual.end()) {
            out << "missing " << key.first << "\\" << key.second << " = \"" << value << "\"\n";
        } else if (it->second != value) {
            out << "wrong   " << key.first << "\\" << key.second << " = \"" << it->second << "\", expected \"" << value
                << "\"\n";
        }
    }
    for (const auto& [key, value] : actual) {
        if (!expected.count(key)) out << "extra   " << key.first << "\\" << key.second << " = \"" << value << "\"\n";
    }
    return out.str();
}

// Ties the writer to the model: a test prepares a store, runs CreateDefaultSettings, applies the
// steps it expects to a Model and compares the two with ExpectStoreIs.
class FirstRun : public SettingsTest {
protected:
    // The store holds exactly the model's values; with inOrder, the ordered sections in its order too.
    void ExpectStoreIs(Model& model, bool inOrder = true) {
        EXPECT_EQ(Differences(Dump(), model.Flat()), "");
        if (!inOrder) return;
        // Differences cannot see order, so these sections are compared a second time as lists.
        // Options is not among them; its order goes unchecked.
        for (const char* ordered : {"gwejwegijrwegij", "zgregefdgtrhggsd", "VIZ95", "WCW92", "awes345df"}) {
            EXPECT_EQ(Section(ordered), model.Section(ordered)) << ordered;
        }
    }
    // AdVnc1 is the version the writer starts from: steps at or below it are not run again.
    static void Stamp(const char* version) { vb::SaveSetting("QorvexPlim", "Options", "AdVnc1", version); }
};

TEST_F(FirstRun, FixtureListsEveryStep) {
    std::map<std::string, int> perStep;
    for (const Write& w : Writes()) ++perStep[w.step];
    // Distinct step texts are counted, so a fixture that spelled one step both "3" and "3.0" would
    // fail here, as would one cut short. The row count below includes the clears.
    EXPECT_EQ(perStep.size(), 6u);
    EXPECT_GT(Writes().size(), 550u);
}

TEST_F(FirstRun, FreshStoreHoldsExactlyTheFirstRunValues) {
    modGeneral::CreateDefaultSettings();
    Model model;
    model.ApplyStepsAbove("");
    ExpectStoreIs(model);
    // These literals do not come from the fixture, so a mistake shared by the writer and its table
    // can still be noticed.
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "AdVnc1"), "3");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "oght200"), "4590");
    // The hex escape ends at the percent sign, which is no hex digit; a letter from A to F there
    // would be taken into the escape.
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "rthb4\xA3%^&serf7erv"), "0");
    EXPECT_TRUE(reported.empty());
}

TEST_F(FirstRun, SecondCallChangesNothing) {
    modGeneral::CreateDefaultSettings();
    // The export covers the whole Software key, so a stray write outside the application's own
    // sections would show up too.
    const std::string before = registry::ExportRegText(registry::HKEY_CURRENT_USER, "Software");
    modGeneral::CreateDefaultSettings();
    EXPECT_EQ(registry::ExportRegText(registry::HKEY_CURRENT_USER, "Software"), before);
}

TEST_F(FirstRun, OlderStoreGetsExactlyTheLaterSteps) {
    // Each pair is the stamp in the store and the version the model works from. "2,4" must be read
    // as 2.4, and "abc", which holds no number, must bring every step, as on a first run.
    const std::pair<const char*, const char*> cases[] = {
        {"1.2", "1.2"}, {"2.1", "2.1"}, {"2.2", "2.2"}, {"2.3", "2.3"},
        {"2.4", "2.4"}, {"2,4", "2.4"}, {"0.9", "0.9"}, {"abc", ""},
    };
    for (const auto& [stamp, version] : cases) {
        SCOPED_TRACE(stamp);
        // A new in-memory store for each case; otherwise the previous case's values and final
        // stamp would remain and hide what this stamp causes.
        registry::UseStore(registry::OpenStore(":memory:"));
        Stamp(stamp);
        vb::SaveSetting("QorvexPlim", "Options", "Mine", "kept");
        modGeneral::CreateDefaultSettings();

        Model model;
        // The old stamp goes in before the steps so that their own AdVnc1 rows overwrite it, as
        // they do in the store. Set after them, it would wrongly stay the expected value.
        model.Set("Options", "AdVnc1", stamp);
        model.Set("Options", "Mine", "kept");
        model.ApplyStepsAbove(version);
        ExpectStoreIs(model);
    }
}

// What the person set before the add-in ever connected (a `settings set`, an import) is theirs: the first
// run fills in everything else around it, also in the sections it writes whole.
TEST_F(FirstRun, ValuesSetBeforeTheFirstRunAreKept) {
    struct Before {
        const char* section;
        const char* name;
        const char* value;
    } const before[] = {
        {"Options", "SSOs138nM164", "True"},   // a flag the first run writes as False
        {"VIZ95", "dbl", "Money"},             // a prefix of the table the first run clears
        {"gwejwegijrwegij", "28", "Mine"},     // an entry of the menu order, rewritten whole
        {"Options", "Mine", "kept"},           // a value the first run does not know
        {"PBO36\\Billing", "PBDS37", "1"},   // a value of a key below a section
    };
    for (const Before& b : before) vb::SaveSetting("QorvexPlim", b.section, b.name, b.value);
    modGeneral::CreateDefaultSettings();

    Model model;
    model.ApplyStepsAbove("");
    // Applied after the steps so that these values win. The other way round, the model's clear of
    // VIZ95 would drop "dbl" and the later rows would replace the rest.
    for (const Before& b : before) model.Set(b.section, b.name, b.value);
    // Order is left out because a kept value may stand elsewhere in the store than in the model,
    // where "dbl" takes its place in the table.
    ExpectStoreIs(model, false);
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "AdVnc1"), "3");

    const std::string after = registry::ExportRegText(registry::HKEY_CURRENT_USER, "Software");
    modGeneral::CreateDefaultSettings();
    EXPECT_EQ(registry::ExportRegText(registry::HKEY_CURRENT_USER, "Software"), after);
}

TEST_F(FirstRun, CurrentOrLaterStampWritesNothing) {
    for (const char* stamp : {"3", "3.5", "4"}) {
        registry::UseStore(registry::OpenStore(":memory:"));
        Stamp(stamp);
        modGeneral::CreateDefaultSettings();
        // The one value left is the stamp itself.
        EXPECT_EQ(Dump().size(), 1u) << stamp;
    }
}

TEST_F(FirstRun, UpgradeFromTwoFourAppendsToTheUsersOrder) {
    Stamp("2.4");
    // The old orders differ in length, 48 menu entries against 49 toolbar entries, so the six
    // additions run from 49 to 54 in one and from 50 to 55 in the other. Entry n stands at index n
    // - 1.
    for (int i = 1; i <= 48; ++i) {
        vb::SaveSetting("QorvexPlim", "gwejwegijrwegij", std::to_string(i), "m" + std::to_string(i));
    }
    for (int i = 1; i <= 49; ++i) {
        vb::SaveSetting("QorvexPlim", "zgregefdgtrhggsd", std::to_string(i), "t" + std::to_string(i));
    }
    modGeneral::CreateDefaultSettings();

    const auto menu = Section("gwejwegijrwegij");
    const auto toolbar = Section("zgregefdgtrhggsd");
    ASSERT_EQ(menu.size(), 54u);
    ASSERT_EQ(toolbar.size(), 55u);
    EXPECT_EQ(menu[47], (std::pair<std::string, std::string>{"48", "m48"}));
    EXPECT_EQ(menu[48], (std::pair<std::string, std::string>{"49", "wesrg455sdfhgbdaszfgnM164"}));
    EXPECT_EQ(menu[53], (std::pair<std::string, std::string>{"54", "dhmstr456hdfgjdghjnM164"}));
    EXPECT_EQ(toolbar[48], (std::pair<std::string, std::string>{"49", "t49"}));
    EXPECT_EQ(toolbar[49], (std::pair<std::string, std::string>{"50", "wesrg455sdfhgbdaszfgb165"}));
    EXPECT_EQ(toolbar[54], (std::pair<std::string, std::string>{"55", "dhmstr456hdfgjdghjb165"}));
}

TEST_F(FirstRun, UpgradeOverwritesAnExistingEntryInItsPlace) {
    Stamp("2.4");
    // "49" is saved first so that it enumerates first. The step writes its fixed number 49 even
    // though just three entries exist, and overwriting must not move the entry to the end.
    for (const char* name : {"49", "1", "2"}) vb::SaveSetting("QorvexPlim", "gwejwegijrwegij", name, "old");
    modGeneral::CreateDefaultSettings();
    const auto menu = Section("gwejwegijrwegij");
    ASSERT_GE(menu.size(), 1u);
    EXPECT_EQ(menu[0], (std::pair<std::string, std::string>{"49", "wesrg455sdfhgbdaszfgnM164"}));
}

TEST_F(FirstRun, MenuCopierValuesAreMigratedAtEveryCall) {
    // At stamp "3" no step is due, so what changes here comes from the migration alone.
    Stamp("3");
    vb::SaveSetting("QorvexPlim", "Options", "Show Menu Copier", "True");
    vb::SaveSetting("QorvexPlim", "Options", "Show Menu CopiernM164", "True");
    modGeneral::CreateDefaultSettings();
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "rtgertg399rsfgjnbdfg"), "True");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "rtgertg399rsfgjnbdfgnM164"), "True");
    // No old toolbar value was stored, so its new flag is written as "False" instead of being left
    // out.
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "rtgertg399rsfgjnbdfgb165"), "False");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "Show Menu Copier", "gone"), "gone");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "Show Menu CopiernM164", "gone"), "gone");
    // The stamp and the three new flags; both old names are gone.
    EXPECT_EQ(Dump().size(), 4u);
}

TEST_F(FirstRun, MsgBoxBuilderIsMigratedOnlyFromTwoThree) {
    for (const char* stamp : {"2.3", "2.2"}) {
        SCOPED_TRACE(stamp);
        registry::UseStore(registry::OpenStore(":memory:"));
        Stamp(stamp);
        vb::SaveSetting("QorvexPlim", "Options", "Show MsgBox Builder", "True");
        modGeneral::CreateDefaultSettings();
        // Comparing through std::string tests the text; two const char pointers would be compared
        // by address.
        const bool migrated = std::string(stamp) == "2.3";
        for (const char* code : {"sdfgsdf450gsdfg", "sardfijgnbs451sidjfgn", "selkrjgnsdkjfgn452sekiruhg"}) {
            // From 2.2 the three plain codes must stay unwritten, and the default "absent" shows
            // that. Their menu flags below are "False" from either version, and the old value is
            // left in place, unlike the menu copier's.
            EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", code, "absent"), migrated ? "True" : "absent") << code;
            EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", std::string(code) + "nM164"), "False");
        }
        EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "Show MsgBox Builder"), "True");
    }
}

TEST_F(FirstRun, StepThatFailedHalfWayRunsAgain) {
    FailingStore store;
    Stamp("2.4");
    // Refused after the stamp is stored, so the failure falls inside the upgrade. The stamp must
    // stay at 2.4, since a stamp of 3 would keep the step from ever running again.
    store.RefuseValue("sldfg464hdg");
    modGeneral::CreateDefaultSettings();
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "AdVnc1"), "2.4");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "sldfg464hdg", "absent"), "absent");

    store.AllowAll();
    modGeneral::CreateDefaultSettings();
    Model model;
    model.Set("Options", "AdVnc1", "2.4");
    model.ApplyStepsAbove("2.4");
    // Order is compared as well: the failed attempt must not leave entries behind that shift the
    // sections once the step is repeated.
    ExpectStoreIs(model);
}

TEST_F(FirstRun, FailedDefaultListHoldsTheStampBack) {
    // A prefix (step 1.2), an order entry (step 2.4), a hot key (step 3.0), and the stamp left behind:
    // the version of the last step that was written whole.
    const std::pair<const char*, const char*> cases[] = {{"dbl", "absent"}, {"30", "2.3"}, {"SS66", "2.4"}};
    for (const auto& [refused, stamp] : cases) {
        SCOPED_TRACE(refused);
        FailingStore store;
        store.RefuseValue(refused);
        modGeneral::CreateDefaultSettings();
        // Later steps wrote their values but not the stamp.
        EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "AdVnc1", "absent"), stamp);
        // Written although an earlier write was refused: a failed list holds back the stamp, not
        // the remaining steps.
        EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "sldfg464hdg"), "0");

        store.AllowAll();
        modGeneral::CreateDefaultSettings();
        Model model;
        model.ApplyStepsAbove("");
        ExpectStoreIs(model, false);  // the value written on the retry comes last in its key
        // The list belongs to the fixture, not to the loop, so this case's reports would otherwise
        // carry over into the next.
        reported.clear();
    }
}

}  // namespace

namespace {

TEST_F(FirstRun, StoreThatRefusesEveryWriteRaisesNothing) {
    {
        const globals::ConnectionScope unnamed({.AppName = ""});  // every settings call fails
        EXPECT_NO_THROW(modGeneral::CreateDefaultSettings());
    }
    // Asked once the scope has ended, so the lookup runs under the normal name. Index 0 is the
    // first key below the settings root; "Not Found" means not even an empty key was created.
    EXPECT_EQ(modRegistry::EnumRegKey(modRegistry::HKEY_CURRENT_USER, "SOFTWARE\\VB and VBA Program Settings", 0),
              "Not Found");
}

// The writer's transaction ends unseen on an error of the run, and lets a fault of the program through;
// neither keeps a write made before it.
TEST_F(FirstRun, TheTransactionEndsQuietlyOnAnErrorOfTheRunAndLetsAFaultThrough) {
    const struct {
        const char* label;
        std::function<void()> failure;
        bool raises;
    } cases[] = {
        {"a run-time error", [] { vb::Raise(13); }, false},
        {"a fault of the program", [] { (void)std::vector<int>{}.at(1); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The write comes before the failure, so the value would be found afterwards if the
        // transaction did not undo it.
        auto writes = [&] {
            vb::SaveSetting("QorvexPlim", "Options", "Written", "1");
            c.failure();
        };
        if (c.raises) {
            EXPECT_THROW(modGeneral::InOneStoreTransaction(writes), std::out_of_range);
        } else {
            EXPECT_NO_THROW(modGeneral::InOneStoreTransaction(writes));
        }
        EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "Written", "absent"), "absent");
    }
    // The counterpart without a failure: it shows that "absent" above came from the undoing and
    // not from a transaction that stores nothing.
    modGeneral::InOneStoreTransaction([] { vb::SaveSetting("QorvexPlim", "Options", "Written", "1"); });
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "Written", "absent"), "1");
}

// The first-run values are read back as their readers convert them: flags stored as "False" also serve
// readers that take the numeric value or a strict whole number.
TEST_F(FirstRun, StoredEncodingsConvertAsTheirReadersNeed) {
    modGeneral::CreateDefaultSettings();
    const auto option = [](const char* name) { return vb::GetSetting("QorvexPlim", "Options", name); };
    // Val gives 0 for text that does not begin with a number, so it reads "False" as 0.
    EXPECT_EQ(vb::Val(option("y234wazappppff")), 0);
    EXPECT_FALSE(vb::CBool(option("greiwuh43hferwc3dsf")));
    EXPECT_EQ(vb::CLng(option("sreg453sdfgsdfgsdfg")), 0);
    EXPECT_FALSE(vb::CBool(option("dfgdfgdf34jhg")));
    EXPECT_TRUE(vb::CBool(option("SPB35nM164")));
    EXPECT_EQ(vb::CLng(option("CoNu11")), 75);

    vb::DeleteSetting("QorvexPlim", "Options", "VMM18");
    vb::DeleteSetting("QorvexPlim", "Options", "SCIW71b165");
    // Once deleted, a value read without a default still passes through Val as 0, while CBool
    // raises error 13, type mismatch. A missing flag is therefore not the same as one stored as
    // "False".
    EXPECT_EQ(vb::Val(option("VMM18")), 0);
    try {
        vb::CBool(option("SCIW71b165"));
        ADD_FAILURE() << "a missing flag converts";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number, 13);
    }
}

}  // namespace

namespace {

// Under a locale that writes a decimal comma, stamps written under either separator are read alike.
class FirstRunUnderDecimalComma : public FirstRun {
protected:
    void SetUp() override {
        FirstRun::SetUp();
        os::SetDecimalSeparatorForTests(",");
    }
    void TearDown() override {
        // The empty string ends the override, which would otherwise last into tests that run later
        // in the same process.
        os::SetDecimalSeparatorForTests("");
        FirstRun::TearDown();
    }
};

TEST_F(FirstRunUnderDecimalComma, StampsOfEitherSeparatorGiveTheSameSteps) {
    for (const char* stamp : {"2.4", "2,4"}) {
        SCOPED_TRACE(stamp);
        registry::UseStore(registry::OpenStore(":memory:"));
        Stamp(stamp);
        modGeneral::CreateDefaultSettings();
        Model model;
        model.Set("Options", "AdVnc1", stamp);
        // The version is "2.4" for both stamps, because the model's Val does not take a comma as
        // the decimal separator.
        model.ApplyStepsAbove("2.4");
        ExpectStoreIs(model);
    }
}

TEST_F(FirstRunUnderDecimalComma, HeldBackStampIsWrittenWithTheLocalesSeparator) {
    FailingStore store;
    store.RefuseValue("SS66");
    modGeneral::CreateDefaultSettings();
    // The refused hot key belongs to step 3.0, so the last whole step is 2.4, written here with a
    // comma. The second call must read that stamp back correctly to reach "3".
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "AdVnc1"), "2,4");
    store.AllowAll();
    modGeneral::CreateDefaultSettings();
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "AdVnc1"), "3");
    EXPECT_EQ(vb::GetSetting("QorvexPlim", "Options", "wesrg455sdfhgbdaszfgnM164"), "True");
}

}  // namespace

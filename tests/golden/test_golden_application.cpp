// What each whole-project job writes, on projects of the shapes the benchmarks measure: the sample project
// (tests/fixtures/vb6/sample), an application of the benchmarks' generator (bench/vb6_corpus.h: modules,
// classes and forms calling each other, with banners and handlers, or bare for the Auto Coder, or with the
// headers and "Called From" fields the Auto Coder writes) and a form of many controls. Each job runs
// through the built qorvexplim on a fresh copy and saves; its record is a manifest of every file of the
// project's folder after it (each file's size and digest, its text made steady as the other golden records
// are), of the rows it printed, or of the entries of the archive it wrote. The manifests lie in
// tests/fixtures/golden/application: a change that makes a pass faster leaves every one as it was (a change
// meant to change a tool's output records them again: QP_UPDATE_GOLDEN=1 ctest --test-dir build/test -L
// golden). The application has the components of the benchmarks' shape but fewer of them; with
// QP_GOLDEN_FULL_APPLICATION set the jobs also run on the benchmarks' own size, against its manifests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../bench/vb6_corpus.h"
#include "GoldenRun.h"
#include "qorvexplim/HostRun.h"
#include "support/FirstRun.h"
#include "support/Golden.h"
#include "support/ZipReader.h"

namespace {

namespace fs = std::filesystem;

// The application's size here: every kind of component several times over, and the calls between them.
constexpr int kComponents = 30;

// What a job's record holds.
enum class Record {
    Files,    // every file of the project's folder, and the rows printed
    Output,   // what it printed (a --dry-run patch, a report's rows)
    Archive,  // the entries of the archive of the day, and the rows printed
};

// The projects the jobs run on.
enum class Project {
    Sample,        // the sample project
    Application,   // the generator's application, banners and handlers in place
    Bare,          // the same without them
    CalledFrom,    // the bare one after the Auto Coder gave every procedure its header, Called From on
    Unindented,    // the application with 17,550 lines' indentation taken off, or as many as it has
    ManyControls,  // a form of 400 buttons whose tab order is the reverse of their order
};

struct Job {
    const char* name;
    Project project;
    Record record;
    // the steps, for the components of the project
    std::function<std::vector<std::string>(const std::vector<std::string>& components)> steps;
    std::vector<std::string> options{};   // before --script
    std::vector<std::string> settings{};  // Options values set first, name then value
};

using vb6_corpus::AutoCoderSteps;
using vb6_corpus::MaintenanceSteps;

const std::vector<std::string> kCalledFromOn = {"SCF29", "True"};

const std::vector<Job> kJobs = {
    {"auto-coder", Project::Bare, Record::Files, AutoCoderSteps},
    {"auto-coder-called-from", Project::Bare, Record::Files, AutoCoderSteps, {}, kCalledFromOn},
    {"every-maintenance-task", Project::CalledFrom, Record::Files,
     [](auto&) { return MaintenanceSteps(vb6_corpus::MaintenanceTasks()); }, {},
     kCalledFromOn},
    {"every-maintenance-task", Project::Sample, Record::Files,
     [](auto&) { return MaintenanceSteps(vb6_corpus::MaintenanceTasks()); }, {},
     kCalledFromOn},
    {"auto-coder-called-from", Project::Sample, Record::Files, AutoCoderSteps, {}, kCalledFromOn},
    {"indent-comments", Project::Application, Record::Files,
     [](auto&) { return MaintenanceSteps({"Indent Code", "Comments"}); }},
    {"indent-dry-run", Project::Unindented, Record::Output, [](auto&) { return MaintenanceSteps({"Indent Code"}); },
     {"--dry-run"}},
    {"indent-dry-run", Project::Sample, Record::Output, [](auto&) { return MaintenanceSteps({"Indent Code"}); }, {"--dry-run"}},
    {"pattern-search", Project::Application, Record::Output,
     [](auto& c) {
         return std::vector<std::string>{"caret " + c.front() + " 1 1", "click 'Standard/Search'",
                                         "set txtFind \"proc1#_1\"", "check chkPattern", "choose cboScope Project",
                                         "press cmdSearch"};
     }},
    {"project-stats", Project::Application, Record::Output,
     [](auto&) { return std::vector<std::string>{"click 'Add-Ins/Project Stats'", "press cmdClose"}; }},
    {"tab-controller-set", Project::ManyControls, Record::Files,
     [](auto&) { return std::vector<std::string>{"select frmBig", "click 'Add-Ins/Tab Controller'", "press cmdSet"}; }},
    {"project-backup", Project::Application, Record::Archive,
     [](auto&) {
         return std::vector<std::string>{"click 'Add-Ins/Project Backup Setup'", "uncheck chkShowProgress",
                                         "choose cboCompressLevel Normal", "set txtName Backup",
                                         "choose tabSetup Location", "set txtLocation <archives>", "press cmdOK",
                                         "click 'Add-Ins/Project Backup'"};
     }},
};

const char* ProjectName(Project p) {
    switch (p) {
        case Project::Sample: return "sample";
        case Project::Application: return "application";
        case Project::Bare: return "bare";
        case Project::CalledFrom: return "called-from";
        case Project::Unindented: return "unindented";
        case Project::ManyControls: return "many-controls";
    }
    return "";
}

// FNV-1a of the bytes, as 16 hexadecimal digits.
std::string Digest(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string Line(const std::string& what, const std::string& bytes) {
    return what + " " + std::to_string(bytes.size()) + " " + Digest(bytes) + "\n";
}

struct Case {
    Job job;
    int components;  // of the application
};

class GoldenApplication : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (GetParam().components != kComponents && !std::getenv("QP_GOLDEN_FULL_APPLICATION"))
            GTEST_SKIP() << "the benchmarks' own size runs with QP_GOLDEN_FULL_APPLICATION set";
        dir_ = testsupport::FreshFolder("qp-golden-app");
        folder_ = dir_ / "project";
        store_ = dir_ / "registry.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Writes the job's project into folder_; gives its project file and its components, in order.
    fs::path Write(Project p, std::vector<std::string>& components) {
        vb6_corpus::Shape shape = vb6_corpus::Application();
        shape.components = GetParam().components;
        if (p == Project::Sample) {
            fs::copy(fs::path(QP_FIXTURES_DIR) / "vb6" / "sample", folder_, fs::copy_options::recursive);
            components = {"modQuay00", "modQuay01", "modQuay02", "clsCrane00", "colCranes",
                          "modEmpty",  "frmQuay",   "ctlTide",   "modLf",      "modNoEol"};
            return folder_ / "Quay.vbp";
        }
        if (p == Project::ManyControls) {
            components = {"frmBig"};
            return vb6_corpus::ReversedTabOrderProject(folder_, 400);
        }
        shape.headersAndHandlers = p != Project::Bare && p != Project::CalledFrom;
        long lines = 0;
        const fs::path vbp = vb6_corpus::Generate(folder_, shape, lines);
        for (int c = 0; c < shape.components; ++c) components.push_back(vb6_corpus::ComponentName(c));
        if (p == Project::Unindented) vb6_corpus::Unindent(folder_, shape, 17550);
        return vbp;
    }

    fs::path dir_, folder_, store_;
};

TEST_P(GoldenApplication, WhatTheJobWritesIsTheRecordedOne) {
    const Job& job = GetParam().job;
    std::vector<std::string> components;
    const fs::path project = Write(job.project, components);
    goldenrun::StoreWithEverythingOn(dir_, store_, project);
    for (std::size_t i = 0; i + 1 < job.settings.size(); i += 2)
        ASSERT_EQ(hostrun::RunIn(dir_, store_, {"settings", "set", "Options", job.settings[i], job.settings[i + 1]}).status, 0);
    if (job.project == Project::CalledFrom) {
        const hostrun::Result made = hostrun::RunScript(dir_, store_, project, AutoCoderSteps(components), {"--quiet"});
        ASSERT_EQ(made.status, 0) << made.err;
    }
    const fs::path archives = dir_ / "archives";
    fs::create_directories(archives);
    std::vector<std::string> steps = job.steps(components);
    for (auto& s : steps)
        if (const auto at = s.find("<archives>"); at != std::string::npos) s.replace(at, 10, archives.string());
    std::vector<std::string> options = {"--quiet"};
    options.insert(options.end(), job.options.begin(), job.options.end());
    // run from the project's folder: the rows name the files from there
    const hostrun::Result r = hostrun::RunScript(dir_, store_, project, steps, options, "/dev/null", project.parent_path());
    ASSERT_EQ(r.status, 0) << r.err;

    std::string manifest = Line("printed", goldenrun::Steady(r.out, dir_));
    if (job.record == Record::Files) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(folder_))
            if (e.is_regular_file())
                files[e.path().lexically_relative(folder_).generic_string()] =
                    goldenrun::Steady(hostrun::Read(e.path()), dir_);
        for (const auto& [name, bytes] : files) manifest += Line(name, bytes);
    } else if (job.record == Record::Archive) {
        bool ok = false;
        const auto entries = ziptest::ReadArchive((archives / "Backup.zip").string(), &ok);
        ASSERT_TRUE(ok) << r.err;
        for (const auto& e : entries) manifest += Line(goldenrun::Steady(e.name, dir_), e.bytes);
    }
    golden::ExpectFile(fs::path(QP_FIXTURES_DIR) / "golden" / "application" /
                           (std::string(ProjectName(job.project)) +
                            (job.project == Project::Sample || job.project == Project::ManyControls
                                 ? ""
                                 : "-" + std::to_string(GetParam().components)) +
                            "-" + job.name + ".txt"),
                       manifest);
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const Job& job : kJobs) {
        out.push_back({job, kComponents});
        const bool sized = job.project != Project::Sample && job.project != Project::ManyControls;
        if (sized) out.push_back({job, vb6_corpus::Application().components});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Jobs, GoldenApplication, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = std::string(ProjectName(info.param.job.project)) + "_" + std::to_string(info.param.components) +
                       "_" + info.param.job.name;
    if (info.param.job.project == Project::Sample || info.param.job.project == Project::ManyControls)
        name = std::string(ProjectName(info.param.job.project)) + "_" + info.param.job.name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
});

}  // namespace

// Get Latest Versions over the generated project (200 components: about 1,000,000 lines) with every file
// different from the database: each run fetches every file and reloads every component. The work grows
// with the files: twice the components should take about twice the time.
// `qorvexplim sourcesafe create` of the generated project (BM_SourceSafeCreate: a new database holding
// every file of the project) beside git on the same files (BM_GitAddCommit: `git init`, `git add`,
// `git commit` as processes); target: at most 1.5 times git. On a busy machine compare the processor
// times: the CPU column of BM_SourceSafeCreate (it runs in this process) with child_cpu_ms of
// BM_GitAddCommit. Without git on the PATH BM_GitAddCommit is skipped with a message.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "BenchStore.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Error.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "platform/vss/VSSDatabase.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "qorvexplim/SourceSafeCommand.h"
#include "shared/modEncryption.h"
#include "sourcecontrol/frmGetLatestVersions.h"
#include "ExternalProgram.h"
#include "vb6_corpus.h"

namespace {

namespace fs = std::filesystem;

struct Corpus {
    fs::path dir;
    std::shared_ptr<vbide::VBE> vbe;
    std::vector<fs::path> files;
    long lines = 0;
};

void Save(const std::string& name, const std::string& value) { vb::SaveSetting("QorvexPlim", "Options", name, value); }

// The project of `components` components under source control in a database of its own; one size is
// held at a time.
Corpus& Open(int components) {
    static std::map<int, Corpus> opened;
    auto it = opened.find(components);
    if (it != opened.end()) return it->second;
    for (auto& [size, c] : opened) {
        CloseGetLatestVersions();
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(c.dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(c.dir, ec);
    }
    opened.clear();
    bench::FreshStoreSilently();
    Corpus c;
    c.dir = fs::temp_directory_path() / ("qp-bench-vss-" + std::to_string(::getpid()) + "-" + std::to_string(components));
    fs::remove_all(c.dir);
    vb6_corpus::Shape shape;
    shape.components = components;
    const std::string vbp = vb6_corpus::Generate(c.dir / "work", shape, c.lines);
    const std::string ini = (c.dir / "db" / "srcsafe.ini").string();
    vss::CreateDatabase((c.dir / "db").string(), "joe", "pw");
    vss::SetWorkingFolder(ini, "$/Corpus", (c.dir / "work").string());
    {
        vss::VSSDatabase db;
        db.Open(ini, "joe", "pw");
        auto project = db.GetVSSItem("$/")->NewSubproject("Corpus");
        for (const auto& e : fs::directory_iterator(c.dir / "work"))
            if (e.path().extension() != ".vbp") {
                project->Add(e.path().string());
                c.files.push_back(e.path());
            }
    }
    std::ofstream(c.dir / "work" / "mssccprj.scc") << "[Corpus.vbp]\r\nSCC_Project_Name = \"$/Corpus\", X\r\n";
    Save("GLVSSDB140", ini);
    Save("GLVSSUCU141", "0");
    Save("GeLaVnSSUs142", modEncryption::Encrypt(modEncryption::CredentialKey(), "joe"));
    Save("GeLtVeSoSD143", modEncryption::Encrypt(modEncryption::CredentialKey(), "pw"));
    c.vbe = vbide::VBE::Create();
    c.vbe->Open(vbp);
    return opened.emplace(components, std::move(c)).first->second;
}

// Every local file made to differ from its database version (a comment appended).
void ChangeEveryFile(const Corpus& c) {
    for (const auto& file : c.files) {
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        std::ofstream(file, std::ios::app | std::ios::binary) << "' local\r\n";
    }
}

void BM_GetLatestVersions(benchmark::State& state) {
    Corpus& c = Open(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ChangeEveryFile(c);
        CloseGetLatestVersions();
        state.ResumeTiming();
        ShowGetLatestVersions(c.vbe);
        benchmark::DoNotOptimize(GetLatestVersionsReports().size());
    }
    state.counters["lines"] = static_cast<double>(c.lines);
    state.counters["files"] = static_cast<double>(c.files.size());
}
BENCHMARK(BM_GetLatestVersions)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

// The generated project alone, for the database to be made from; `db` is made and removed by each run.
struct Project {
    fs::path root, vbp, db;
    std::uintmax_t bytes = 0;
    ~Project() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Project& Fresh() {
    static std::unique_ptr<Project> p;
    if (p) return *p;
    p = std::make_unique<Project>();
    p->root = fs::temp_directory_path() / ("qp-bench-vss-create-" + std::to_string(::getpid()));
    fs::remove_all(p->root);
    long lines = 0;
    p->vbp = vb6_corpus::Generate(p->root / "work", vb6_corpus::Shape{}, lines);
    p->db = p->root / "db";
    for (const auto& e : fs::directory_iterator(p->root / "work")) p->bytes += e.file_size();
    return *p;
}

// Takes away what a run made: the database, the source-control file and the files' read-only marks.
void Clean(const Project& p) {
    std::error_code ec;
    fs::remove_all(p.db, ec);
    fs::remove_all(p.root / "work" / ".git", ec);
    fs::remove(p.root / "work" / "mssccprj.scc", ec);
    for (const auto& e : fs::directory_iterator(p.root / "work"))
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
}

void BM_SourceSafeCreate(benchmark::State& state) {
    os::KeepHeap();  // as the program does at its start
    Project& p = Fresh();
    std::ostringstream discarded;
    std::streambuf* const out = std::cout.rdbuf(discarded.rdbuf());
    for (auto _ : state) {
        state.PauseTiming();
        Clean(p);
        discarded.str({});
        std::istringstream password("pw\n");
        state.ResumeTiming();
        if (qorvexplim::SourceSafeCommand({"create", p.db.string(), p.vbp.string(), "joe"}, password) != 0)
            state.SkipWithError("sourcesafe create failed");
    }
    std::cout.rdbuf(out);
    Clean(p);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.bytes));
}
BENCHMARK(BM_SourceSafeCreate)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_GitAddCommit(benchmark::State& state) {
    const std::string git = bench::FindProgram("git");
    if (git.empty()) {
        state.SkipWithError("git is not installed");
        return;
    }
    Project& p = Fresh();
    const std::string work = (p.root / "work").string();
    const double before = bench::ChildCpuSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        Clean(p);
        state.ResumeTiming();
        if (!bench::RunQuietly({git, "init", "-q"}, work) || !bench::RunQuietly({git, "add", "-A"}, work) ||
            !bench::RunQuietly({git, "-c", "user.name=joe", "-c", "user.email=joe@example.com", "commit", "-q", "-m",
                                "Database created"},
                               work))
            state.SkipWithError("git failed");
    }
    if (state.iterations() > 0)
        state.counters["child_cpu_ms"] = (bench::ChildCpuSeconds() - before) * 1000 / static_cast<double>(state.iterations());
    Clean(p);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.bytes));
}
BENCHMARK(BM_GitAddCommit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();

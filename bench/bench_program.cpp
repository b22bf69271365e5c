// The whole program as a user runs it: each benchmark starts `qorvexplim` as a process on an
// application-sized project on disk (vb6_corpus::Application: 539 components with forms, cross-module
// calls, banner comments and error handlers) and, in the same iteration, the peer program that does the
// job's bare work on the same files. The processor time of each (its rusage as a child: user and system)
// and its wall time are set side by side; cpu_ratio and wall_ratio are ours over the peer's, and
// cpu_ratio_goal is the cpu_ratio to stay at or under. The processor times are the figures to trust on a busy machine (load1 is the
// load average when the benchmark ended). The project is written once; a job that saves works on a
// fresh copy each time (the copying is not measured).
//
// What each row's job and peer are is in main's table; each row's goal is a counter NAME_goal beside the
// figure NAME it bounds, and scripts/bench writes every goal with its figure, met or not, and the load
// to build/bench/goals.md (GoalTable.h).
//
// A peer that is not installed (scripts/bench installs them through scripts/bootstrap --bench) skips
// its benchmark with a message. `bench_program --peer-read THREADS DIR` and `--peer-rewrite DIR` are the
// peers this program plays itself.
//
// The figures themselves are not kept here: scripts/bench writes them, with the goals and the load, to
// build/bench/goals.md.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ExternalProgram.h"
#include "GoalTable.h"
#include "vb6_corpus.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// ---- running a program and measuring it --------------------------------------------------------------

struct Measured {
    bool ok = false;
    double cpu = 0, wall = 0;  // seconds
    double peakMb = 0;         // its maximum resident size
    long faults = 0;           // minor page faults
};

struct Job {
    std::vector<std::string> args{};
    std::string folder{};    // the working folder; the current one when empty
    std::string input{};     // standard input; /dev/null when empty
    std::string output{};    // standard output; /dev/null when empty
    bool anyStatus = false;  // diff's status 1 is no failure
    std::vector<std::string> env{};  // NAME=VALUE in place of the environment's own
};

fs::path& Root() {
    static fs::path root = fs::temp_directory_path() / ("qp-bench-program-" + std::to_string(::getpid()));
    return root;
}

// The environment of every run, with `own` in place of the same names: the cache (the documentor's work
// folder) inside the benchmark's folder, no store named by the environment. A name given as "NAME=" is
// left out.
std::vector<std::string> Environment(std::vector<std::string> own) {
    own.push_back("XDG_CACHE_HOME=" + (Root() / "cache").string());
    own.push_back("QORVEXPLIM_REGISTRY=");
    std::vector<std::string> env;
    const auto replaced = [&](const char* e) {
        for (const auto& o : own)
            if (std::strncmp(e, o.c_str(), o.find('=') + 1) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.emplace_back(*e);
    for (auto& o : own)
        if (o.back() != '=') env.push_back(std::move(o));
    return env;
}

Measured Run(const Job& job) {
    std::vector<std::string> args = job.args, env = Environment(job.env);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string errors = (Root() / "stderr.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, job.input.empty() ? "/dev/null" : job.input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, job.output.empty() ? "/dev/null" : job.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!job.folder.empty()) posix_spawn_file_actions_addchdir_np(&files, job.folder.c_str());
    Measured m;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0].c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || ::wait4(pid, &status, 0, &usage) != pid) return m;
    m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    m.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    m.faults = usage.ru_minflt;
    m.ok = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || (job.anyStatus && WEXITSTATUS(status) == 1));
    if (!m.ok) {
        std::ifstream in(errors);
        std::stringstream text;
        text << in.rdbuf();
        std::string tail = text.str();
        if (tail.size() > 2000) tail = tail.substr(tail.size() - 2000);
        std::fprintf(stderr, "%s failed (status %d):\n%s\n", args[0].c_str(), status, tail.c_str());
    }
    return m;
}

// The sums of one side's runs.
struct Side {
    double cpu = 0, wall = 0, peakMb = 0;
    long faults = 0;
    int runs = 0;
    bool Add(const Measured& m) {
        if (!m.ok) return false;
        cpu += m.cpu;
        wall += m.wall;
        peakMb = std::max(peakMb, m.peakMb);
        faults += m.faults;
        ++runs;
        return true;
    }
    double Cpu() const { return runs ? cpu / runs : 0; }
    double Wall() const { return runs ? wall / runs : 0; }
};

double Load() {
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The figures of a run beside its peer's; `goal` (when above 0) is the cpu_ratio to stay at or under.
void Report(benchmark::State& state, const Side& ours, const Side& peer, double goal) {
    state.counters["ours_cpu_ms"] = ours.Cpu() * 1000;
    state.counters["peer_cpu_ms"] = peer.Cpu() * 1000;
    state.counters["ours_wall_ms"] = ours.Wall() * 1000;
    state.counters["peer_wall_ms"] = peer.Wall() * 1000;
    if (peer.Cpu() > 0) state.counters["cpu_ratio"] = ours.Cpu() / peer.Cpu();
    if (peer.Wall() > 0) state.counters["wall_ratio"] = ours.Wall() / peer.Wall();
    if (goal > 0) state.counters["cpu_ratio_goal"] = goal;
    state.counters["load1"] = Load();
}

// One iteration: `prepare` (not measured), our run, then the peer's; the iteration's time is ours.
bool Iterate(benchmark::State& state, Side& ours, Side& peer, const std::function<void()>& prepare, const Job& mine,
             const std::function<void()>& preparePeer, const Job& theirs) {
    if (prepare) prepare();
    const Measured m = Run(mine);
    if (!ours.Add(m)) {
        state.SkipWithError("qorvexplim failed (its standard error is above)");
        return false;
    }
    if (preparePeer) preparePeer();
    if (!peer.Add(Run(theirs))) {
        state.SkipWithError("the peer failed (its standard error is above)");
        return false;
    }
    state.SetIterationTime(m.wall);
    return true;
}

// ---- the projects ------------------------------------------------------------------------------------

std::uintmax_t Bytes(const fs::path& dir) {
    std::uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

void Fresh(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec))
        for (const auto& e : fs::recursive_directory_iterator(to, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

struct Setup {
    std::string program = QP_PROGRAM;
    std::string store;
    // the same store with the procedure header's Called From field on, for the rows on `calledFrom`
    std::string calledFromStore;
    fs::path app, bare;  // the application, and the same without banners and handlers (Auto Coder)
    std::string vbp, bareVbp;
    std::uintmax_t bytes = 0;
    long lines = 0;
    std::vector<std::string> Ours(std::vector<std::string> tail) const { return OursWith(store, std::move(tail)); }
    std::vector<std::string> OursWith(const std::string& with, std::vector<std::string> tail) const {
        std::vector<std::string> args = {program, "--registry", with, "--quiet"};
        args.insert(args.end(), tail.begin(), tail.end());
        return args;
    }
    fs::path root = Root();  // a copy: Root's own path may be gone when this is destroyed at exit
    ~Setup() {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(root, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
};

// The steps of the Auto Coder's handlers and headers for every component of the application, in turn.
std::vector<std::string> AutoCoderOnEveryComponent() {
    std::vector<std::string> components;
    for (int c = 0; c < vb6_corpus::Application().components; ++c) components.push_back(vb6_corpus::ComponentName(c));
    return vb6_corpus::AutoCoderSteps(components);
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines);

const Setup& TheSetup() {
    static std::unique_ptr<Setup> s;
    if (s) return *s;
    s = std::make_unique<Setup>();
    fs::remove_all(Root());
    fs::create_directories(Root() / "cache");
    s->store = (Root() / "registry.db").string();
    s->calledFromStore = (Root() / "registry-called-from.db").string();
    s->app = Root() / "app";
    s->vbp = vb6_corpus::Generate(s->app, vb6_corpus::Application(), s->lines);
    s->bytes = Bytes(s->app);
    vb6_corpus::Shape bare = vb6_corpus::Application();
    bare.headersAndHandlers = false;
    long ignored = 0;
    s->bare = Root() / "bare";
    s->bareVbp = vb6_corpus::Generate(s->bare, bare, ignored);
    // the add-in registered and its first-run settings written, the Project Backup, Tab Controller and Project
    // Stats items on
    for (const std::string& store : {s->store, s->calledFromStore}) {
        Run({s->OursWith(store, {"register"})});
        Run({s->OursWith(store, {"menus", s->vbp})});
        for (const char* item : {"sardfijgnbs451sidjfgnnM164", "selkrjgnsdkjfgn452sekiruhgnM164", "tsrjh294ernM164",
                                 "xdfgh456dhgfhdhhdfghgfhnM164"})
            Run({s->OursWith(store, {"settings", "set", "Options", item, "True"})});
    }
    Run({s->OursWith(s->calledFromStore, {"settings", "set", "Options", "SCF29", "True"})});
    return *s;
}

// The application as the Auto Coder leaves it with the Called From field on: every procedure with its
// handler and a header whose Called From field names its callers. Written when a row first asks.
const fs::path& CalledFromApplication() {
    static fs::path dir;
    if (!dir.empty()) return dir;
    const Setup& s = TheSetup();
    const fs::path made = Root() / "called-from";
    fs::remove_all(made);
    fs::copy(s.bare, made, fs::copy_options::recursive);
    const fs::path script = Root() / "called-from.steps";
    WriteLines(script, AutoCoderOnEveryComponent());
    if (Run({s.OursWith(s.calledFromStore, {"--script", script.string(), (made / "Corpus.vbp").string()})}).ok) dir = made;
    return dir;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary);
    for (const auto& l : lines) out << l << "\n";
}

using vb6_corpus::MaintenanceSteps;

Job Untouched(const Setup& s, const std::string& vbp) { return {s.Ours({"--dry-run", vbp})}; }

// A job of ours on the project, with the steps as a script (and the store `store` when one is named).
Job Script(const Setup& s, const std::string& name, const std::vector<std::string>& steps, const std::string& vbp,
           std::vector<std::string> options = {}, const std::string& store = {}) {
    const fs::path script = Root() / (name + ".steps");
    WriteLines(script, steps);
    options.insert(options.end(), {"--script", script.string(), vbp});
    return {s.OursWith(store.empty() ? s.store : store, options)};
}

std::string Self() { return fs::read_symlink("/proc/self/exe").string(); }

std::string Peer(benchmark::State& state, const char* name, const char* package) {
    const std::string path = bench::FindProgram(name);
    if (path.empty())
        state.SkipWithError((std::string(name) + " is not installed (Debian package " + package +
                             "): scripts/bench installs it through scripts/bootstrap --bench")
                                .c_str());
    return path;
}

// ---- the rows ----------------------------------------------------------------------------------------

void BM_Open(benchmark::State& state) {
    const Setup& s = TheSetup();
    Side ours, peer, peer4;
    const Job read1{{Self(), "--peer-read", "1", s.app.string()}};
    const Job read4{{Self(), "--peer-read", "4", s.app.string()}};
    for (auto _ : state) {
        if (!Iterate(state, ours, peer, {}, Untouched(s, s.vbp), {}, read1)) return;
        peer4.Add(Run(read4));
    }
    Report(state, ours, peer, 3);
    if (peer4.Wall() > 0) state.counters["wall_ratio_4"] = ours.Wall() / peer4.Wall();
    state.counters["wall_ratio_4_goal"] = 2;
    state.counters["peak_mb"] = ours.peakMb;
    state.counters["faults_per_kb"] = static_cast<double>(ours.faults) / ours.runs / (static_cast<double>(s.bytes) / 1024);
    state.counters["file_mb"] = static_cast<double>(s.bytes) / (1 << 20);
}
BENCHMARK(BM_Open)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// This process and so every program it starts kept to the one core it is on, for a scope: the open and
// the read then cost what they cost on one core, with no second thread to hide the work in.
class OneCore {
public:
    OneCore() {
        ::sched_getaffinity(0, sizeof before_, &before_);
        const int core = ::sched_getcpu();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core < 0 ? 0 : core, &one);
        pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneCore() { ::sched_setaffinity(0, sizeof before_, &before_); }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;
    bool Pinned() const { return pinned_; }

private:
    cpu_set_t before_{};
    bool pinned_ = false;
};

// The untouched open beside a plain read of the same files, both whole processes on one core.
void BM_OpenOneCore(benchmark::State& state) {
    const Setup& s = TheSetup();
    Side ours, peer;
    const Job read{{Self(), "--peer-read", "1", s.app.string()}};
    const OneCore core;
    if (!core.Pinned()) {
        state.SkipWithError("this process cannot be kept to one core (sched_setaffinity)");
        return;
    }
    for (auto _ : state)
        if (!Iterate(state, ours, peer, {}, Untouched(s, s.vbp), {}, read)) return;
    Report(state, ours, peer, 1.5);
}
BENCHMARK(BM_OpenOneCore)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The open at twice the lines: the untouched open of a project of about 2M lines beside the same of
// about 1M (vb6_corpus::Shape's own size, and 400 components of it), each written when the row first runs.
void BM_OpenLinear(benchmark::State& state) {
    const Setup& s = TheSetup();
    std::string vbp1, vbp2;
    long lines1 = 0, lines2 = 0;
    vb6_corpus::Shape shape;
    vbp1 = vb6_corpus::Generate(Root() / "lines1m", shape, lines1);
    shape.components *= 2;
    vbp2 = vb6_corpus::Generate(Root() / "lines2m", shape, lines2);
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, {}, Untouched(s, vbp2), {}, Untouched(s, vbp1))) return;
    Report(state, ours, peer, 2.2);
    state.counters["lines_ratio"] = static_cast<double>(lines2) / static_cast<double>(lines1);
    fs::remove_all(Root() / "lines1m");
    fs::remove_all(Root() / "lines2m");
}
BENCHMARK(BM_OpenLinear)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A project of one module, for the jobs whose cost is not the project's.
std::string OneModuleProject() {
    const fs::path dir = Root() / "one";
    fs::create_directories(dir);
    std::ofstream(dir / "One.vbp", std::ios::binary) << "Type=Exe\r\nModule=modOne; modOne.bas\r\nName=\"One\"\r\n";
    std::ofstream(dir / "modOne.bas", std::ios::binary)
        << "Attribute VB_Name = \"modOne\"\r\nOption Explicit\r\n\r\nPublic Sub Main()\r\n    MsgBox \"One\"\r\nEnd Sub\r\n";
    return (dir / "One.vbp").string();
}

void BM_Menus(benchmark::State& state) {
    const Setup& s = TheSetup();
    const std::string sqlite3 = Peer(state, "sqlite3", "sqlite3");
    if (sqlite3.empty()) return;
    const std::string vbp = OneModuleProject();
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, {}, {s.Ours({"menus", vbp})}, {},
                     {{sqlite3, ":memory:", ".quit"}}))
            return;
    Report(state, ours, peer, 2);
}
BENCHMARK(BM_Menus)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IndentComments(benchmark::State& state) {
    const Setup& s = TheSetup();
    const fs::path work = Root() / "work";
    const Job mine = Script(s, "indent", MaintenanceSteps({"Indent Code", "Comments"}), (work / "Corpus.vbp").string());
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, [&] { Fresh(s.app, work); }, mine, [&] { Fresh(s.app, work); },
                     {{Self(), "--peer-rewrite", work.string()}}))
            return;
    Report(state, ours, peer, 1.5);
}
BENCHMARK(BM_IndentComments)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EveryMaintenanceOption(benchmark::State& state) {
    const Setup& s = TheSetup();
    const fs::path& calledFrom = CalledFromApplication();
    if (calledFrom.empty()) {
        state.SkipWithError("the Auto Coder could not write the application's headers");
        return;
    }
    const fs::path work = Root() / "work";
    const Job mine = Script(s, "every",
                            MaintenanceSteps(vb6_corpus::MaintenanceTasks()),
                            (work / "Corpus.vbp").string(), {}, s.calledFromStore);
    const Job theirs{s.OursWith(s.calledFromStore, {"--dry-run", (calledFrom / "Corpus.vbp").string()})};
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, [&] { Fresh(calledFrom, work); }, mine, {}, theirs)) return;
    Report(state, ours, peer, 5);
    const double fileMb = static_cast<double>(Bytes(calledFrom)) / (1 << 20);
    state.counters["peak_mb"] = ours.peakMb;
    state.counters["peak_mb_goal"] = 2 * fileMb + 20;
    state.counters["peak_over_files"] = ours.peakMb / fileMb;
}
BENCHMARK(BM_EveryMaintenanceOption)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The Auto Coder over every component of the bare application, saved (`store`: with the Called From
// field off or on), beside a copy (every file read, written beside, synced and renamed over) and the
// untouched open of the same project: the two processes of the peer are timed as one.
void AutoCoder(benchmark::State& state, const std::string& store) {
    const Setup& s = TheSetup();
    const fs::path work = Root() / "work";
    const Job mine = Script(s, "autocoder", AutoCoderOnEveryComponent(), (work / "Corpus.vbp").string(), {}, store);
    Side ours, peer;
    for (auto _ : state) {
        Fresh(s.bare, work);
        const Measured m = Run(mine);
        if (!ours.Add(m)) {
            state.SkipWithError("qorvexplim failed (its standard error is above)");
            return;
        }
        Fresh(s.bare, work);
        Measured copy = Run({{Self(), "--peer-rewrite", work.string()}});
        const Measured open = Run(Untouched(s, s.bareVbp));
        copy.ok = copy.ok && open.ok;
        copy.cpu += open.cpu;
        copy.wall += open.wall;
        copy.faults += open.faults;
        if (!peer.Add(copy)) {
            state.SkipWithError("the peer failed (its standard error is above)");
            return;
        }
        state.SetIterationTime(m.wall);
    }
    Report(state, ours, peer, 2);
}
void BM_AutoCoder(benchmark::State& state) { AutoCoder(state, TheSetup().store); }
BENCHMARK(BM_AutoCoder)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_AutoCoderCalledFrom(benchmark::State& state) { AutoCoder(state, TheSetup().calledFromStore); }
BENCHMARK(BM_AutoCoderCalledFrom)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TabControllerSet(benchmark::State& state) {
    const Setup& s = TheSetup();
    const fs::path large = vb6_corpus::ReversedTabOrderProject(Root() / "form1600", 1600).parent_path();
    const fs::path small = vb6_corpus::ReversedTabOrderProject(Root() / "form400", 400).parent_path();
    const fs::path work = Root() / "work";
    const std::vector<std::string> steps = {"select frmBig", "click 'Add-Ins/Tab Controller'", "press cmdSet"};
    const Job mine = Script(s, "tabs", steps, (work / "Big.vbp").string());
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, [&] { Fresh(large, work); }, mine, [&] { Fresh(small, work); }, mine)) return;
    Report(state, ours, peer, 4.4);
}
BENCHMARK(BM_TabControllerSet)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PatternSearch(benchmark::State& state) {
    const Setup& s = TheSetup();
    const std::string rg = Peer(state, "rg", "ripgrep");
    if (rg.empty()) return;
    const Job mine = Script(s, "search",
                            {"caret mod0 1 1", "click 'Standard/Search'", "set txtFind \"proc5#_1\"", "check chkPattern",
                             "choose cboScope Project", "press cmdSearch"},
                            s.vbp);
    Side ours, peer, open;
    for (auto _ : state) {
        if (!Iterate(state, ours, peer, {}, mine, {}, {{rg, "-j1", "-n", "-i", "proc5[0-9]_1", s.app.string()}})) return;
        open.Add(Run(Untouched(s, s.vbp)));
    }
    Report(state, ours, peer, 2);
    // the step alone: the run less the untouched open
    state.counters["step_cpu_ms"] = (ours.Cpu() - open.Cpu()) * 1000;
    if (peer.Cpu() > 0) state.counters["step_cpu_ratio"] = (ours.Cpu() - open.Cpu()) / peer.Cpu();
    state.counters["step_cpu_ratio_goal"] = 1;
}
BENCHMARK(BM_PatternSearch)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AutoDocumentor(benchmark::State& state) {
    const Setup& s = TheSetup();
    const std::string chmcmd = Peer(state, "chmcmd", "fp-utils");
    if (chmcmd.empty()) return;
    const fs::path work = Root() / "work", captured = Root() / "helpproject";
    const std::vector<std::string> steps = {"click 'Add-Ins/Auto Documentor'", "press cmdGenerate"};
    // chmcmd's folder and arguments as the help compiler's stand-in starts it (its private copy of the
    // help project), caught once by a chmcmd earlier on the PATH that copies them and runs the real one.
    const fs::path catcher = Root() / "catch" / "chmcmd", arguments = Root() / "catch" / "arguments";
    fs::create_directories(catcher.parent_path());
    WriteLines(catcher, {"#!/bin/sh", "rm -rf '" + captured.string() + "'", "cp -r . '" + captured.string() + "'",
                         "printf '%s\\n' \"$@\" >'" + arguments.string() + "'", "exec '" + chmcmd + "' \"$@\""});
    fs::permissions(catcher, fs::perms::owner_all);
    const Job mine = Script(s, "doc", steps, (work / "Corpus.vbp").string());
    Fresh(s.app, work);
    Job caught = mine;
    const char* path = std::getenv("PATH");
    caught.env = {"PATH=" + catcher.parent_path().string() + ":" + (path ? path : "/usr/bin:/bin")};
    Run(caught);
    Job theirs{{chmcmd}, captured.string()};
    std::ifstream named(arguments);
    for (std::string argument; std::getline(named, argument);) theirs.args.push_back(argument);
    if (theirs.args.size() < 2) {
        state.SkipWithError("the help compiler did not run chmcmd");
        return;
    }
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, [&] { Fresh(s.app, work); }, mine, {}, theirs)) return;
    Report(state, ours, peer, 1.1);
}
BENCHMARK(BM_AutoDocumentor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DryRunDiff(benchmark::State& state) {
    const Setup& s = TheSetup();
    const std::string diff = Peer(state, "diff", "diffutils");
    if (diff.empty()) return;
    // the application with the indentation taken off the lines of procedures in its first components,
    // as many as give a change of 17,550 lines to Indent Code
    const fs::path before = Root() / "untidy", after = Root() / "indented";
    Fresh(s.app, before);
    const long stripped = vb6_corpus::Unindent(before, vb6_corpus::Application(), 17550);
    Fresh(before, after);
    const std::vector<std::string> steps = MaintenanceSteps({"Indent Code"});
    if (!Run(Script(s, "indent-real", steps, (after / "Corpus.vbp").string())).ok) {
        state.SkipWithError("Indent Code failed");
        return;
    }
    const Job mine = Script(s, "indent-dry", steps, (before / "Corpus.vbp").string(), {"--dry-run"});
    Job theirs{{diff, "-ru", before.filename().string(), after.filename().string()}, Root().string()};
    theirs.anyStatus = true;
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, {}, mine, {}, theirs)) return;
    Report(state, ours, peer, 1);
    state.counters["lines_changed"] = static_cast<double>(stripped);
}
BENCHMARK(BM_DryRunDiff)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProjectStats(benchmark::State& state) {
    const Setup& s = TheSetup();
    const std::string cloc = Peer(state, "cloc", "cloc");
    if (cloc.empty()) return;
    const Job mine = Script(s, "stats", {"click 'Add-Ins/Project Stats'", "press cmdClose"}, s.vbp);
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, {}, mine, {}, {{cloc, "--quiet", s.app.string()}})) return;
    Report(state, ours, peer, 1);
}
BENCHMARK(BM_ProjectStats)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProjectBackup(benchmark::State& state) {
    const Setup& s = TheSetup();
    const std::string zip = Peer(state, "zip", "zip");
    if (zip.empty()) return;
    const fs::path work = Root() / "work", out = Root() / "backups";
    fs::create_directories(out);
    Fresh(s.app, work);
    const Job setup = Script(s, "backup-setup",
                             {"click 'Add-Ins/Project Backup Setup'", "uncheck chkShowProgress",
                              "choose cboCompressLevel Normal", "set txtName Backup", "choose tabSetup Location",
                              "set txtLocation " + out.string(), "press cmdOK"},
                             (work / "Corpus.vbp").string());
    if (!Run(setup).ok) {
        state.SkipWithError("Project Backup Setup failed");
        return;
    }
    const Job mine = Script(s, "backup", {"click 'Add-Ins/Project Backup'"}, (work / "Corpus.vbp").string());
    const fs::path archive = out / "zip-r.zip";
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, {}, mine, [&] { fs::remove(archive); },
                     {{zip, "-r", "-5", "-q", archive.string(), work.filename().string()}, Root().string()}))
            return;
    Report(state, ours, peer, 1.0);
}
BENCHMARK(BM_ProjectBackup)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SourceSafeCreate(benchmark::State& state) {
    const Setup& s = TheSetup();
    const std::string git = Peer(state, "git", "git");
    if (git.empty()) return;
    const fs::path work = Root() / "work", db = Root() / "vss", password = Root() / "password";
    WriteLines(password, {"pw"});
    const Job mine{{s.program, "--registry", s.store, "sourcesafe", "create", db.string(),
                    (work / "Corpus.vbp").string(), "joe"},
                   {},
                   password.string()};
    // git's three processes are timed as one run: a shell that runs them (its own cost is small)
    const std::string commands = "'" + git + "' init -q && '" + git + "' add -A && '" + git +
                                 "' -c user.name=joe -c user.email=joe@example.com commit -q -m 'Database created'";
    const Job theirs{{"/bin/sh", "-c", commands}, work.string()};
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, [&] {
                fs::remove_all(db);
                Fresh(s.app, work);
            },
                     mine, [&] { Fresh(s.app, work); }, theirs))
            return;
    Report(state, ours, peer, 1.3);
}
BENCHMARK(BM_SourceSafeCreate)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The DB Data Scripter as a user runs it: the program starts, opens a one-module project, lists the
// tables of a SQLite data source through unixODBC and writes the script of a table of 200,000 rows (an
// integer, a decimal, a double, a text with a quote, a date, a boolean), every real to its last digit.
// The peer is the SQLite shell's own dump of the same file, written to a file as our script is.
void BM_DataScripter(benchmark::State& state) {
    const Setup& s = TheSetup();
    const std::string sqlite3 = Peer(state, "sqlite3", "sqlite3");
    if (sqlite3.empty()) return;
    const fs::path dir = Root() / "rows", database = dir / "rows.db", script = dir / "script.sql";
    fs::create_directories(dir);
    if (!fs::exists(database)) {
        // The rows are made by SQLite itself: a recursive count, far faster than inserts one by one.
        WriteLines(dir / "make.sql",
                   {"CREATE TABLE tblRows (id INTEGER, amount DECIMAL(12,2), ratio DOUBLE, name VARCHAR(40),"
                    " stamp DATETIME, flag BOOLEAN); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                    " WHERE i < 200000) INSERT INTO tblRows SELECT i, i * 0.25, i / 7.0, 'name ' || i || ' o''clock',"
                    " '2024-01-01 10:00:00', i % 2 FROM n;"});
        if (!Run({{sqlite3, database.string()}, {}, (dir / "make.sql").string()}).ok) {
            state.SkipWithError("sqlite3 could not make the table");
            return;
        }
    }
    WriteLines(dir / "odbc.ini", {"[BenchRows]", "Driver=SQLite3", "Database=" + database.string()});
    Job mine = Script(s, "scripter",
                      {"click 'Add-Ins/DB Data Scripter'", "choose cboDsns BenchRows", "press cmdMoveAllToScript",
                       "set txtFile '" + script.string() + "'", "press cmdCreateScript"},
                      OneModuleProject());
    mine.env = {"ODBCINI=" + (dir / "odbc.ini").string()};
    const Job theirs{{sqlite3, database.string(), ".dump"}, {}, {}, (dir / "dump.sql").string()};
    Side ours, peer;
    for (auto _ : state)
        if (!Iterate(state, ours, peer, [&] { fs::remove(script); }, mine, {}, theirs)) return;
    if (!fs::exists(script)) state.SkipWithError("the scripter wrote no script");
    Report(state, ours, peer, 3);
}
BENCHMARK(BM_DataScripter)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the peers this program plays --------------------------------------------------------------------

std::vector<fs::path> FilesOf(const char* dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    return files;
}

std::string ReadWhole(const fs::path& file) {
    std::string text;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    return text;
}

// Every file of DIR read into memory of its own, on THREADS threads; all held to the end.
int PeerRead(int threads, const char* dir) {
    const std::vector<fs::path> files = FilesOf(dir);
    std::vector<std::string> texts(files.size());
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (std::size_t i = static_cast<std::size_t>(t); i < files.size(); i += static_cast<std::size_t>(threads))
                texts[i] = ReadWhole(files[i]);
        });
    for (auto& w : workers) w.join();
    std::size_t total = 0;
    for (const auto& t : texts) total += t.size();
    return total > 0 ? 0 : 1;
}

// Every file of DIR read, its bytes written beside it, fsynced and renamed over it.
int PeerRewrite(const char* dir) {
    for (const fs::path& file : FilesOf(dir)) {
        const std::string text = ReadWhole(file);
        const std::string temporary = file.string() + ".new~";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0 ||
            ::close(fd) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0)
            return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--peer-read") == 0) return PeerRead(std::max(1, std::atoi(argv[2])), argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--peer-rewrite") == 0) return PeerRewrite(argv[2]);
    return bench::RunWithGoals(
        argc, argv,
        {{"BM_Open", {"untouched `--dry-run`", "this program reading every member into memory (1 thread; wall: 4)"}},
         {"BM_OpenOneCore", {"untouched `--dry-run`, on one core", "this program reading every member into memory, on the same core"}},
         {"BM_OpenLinear", {"untouched `--dry-run` of about 2M lines", "the same of about 1M lines"}},
         {"BM_Menus", {"`menus` of a one-module project", "`sqlite3 :memory: .quit`"}},
         {"BM_IndentComments",
          {"Indent Code + Comments, project, saved", "read + write + fsync + rename of every file"}},
         {"BM_EveryMaintenanceOption",
          {"all eight Code Maintenance tasks, saved, on the application with Called From fields", "the untouched open"}},
         {"BM_AutoCoder",
          {"the Auto Coder (handlers and headers) over every component, saved", "a copy + the untouched open"}},
         {"BM_AutoCoderCalledFrom",
          {"the same with the Called From field on", "a copy + the untouched open"}},
         {"BM_TabControllerSet", {"Set on a form of 1,600 controls", "the same with 400"}},
         {"BM_PatternSearch", {"a run with one wildcard search; step: the same less the open", "`rg -j1`"}},
         {"BM_ProjectStats", {"Project Stats", "`cloc --quiet`"}},
         {"BM_AutoDocumentor", {"Generate, help file compiled", "`chmcmd` on the same help project"}},
         {"BM_DryRunDiff", {"`--dry-run` of Indent Code on a project with 17,550 lines to indent", "`diff -ru`"}},
         {"BM_ProjectBackup", {"Project Backup, level Normal", "`zip -r -5`"}},
         {"BM_SourceSafeCreate", {"`sourcesafe create`", "`git init` + `add` + `commit`"}},
         {"BM_DataScripter",
          {"DB Data Scripter on a 200,000-row SQLite table, script written", "`sqlite3 FILE .dump` to a file"}}});
}

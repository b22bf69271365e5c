// Opening a large project (540 components, about 18 MB of files, as a real-world application has them)
// beside the read limit: reading the same files into one buffer. The open is measured with its members
// parsed on one thread and on four; the peak memory of each (a fresh process that does only that, its
// maximum resident size) is set beside the files' bytes. `bench_open --write-corpus DIR` writes the
// corpus into DIR, for timing whole runs of qorvexplim on it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vbide/project/ProjectFile.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "vb6_corpus.h"

namespace {

namespace fs = std::filesystem;

// About 540 files and 18 MB, in the shape of the application the open was first measured on: a third
// of them forms with a few dozen controls each, none with a .frx beside it.
vb6_corpus::Shape LargeShape() {
    vb6_corpus::Shape shape;
    shape.components = 540;
    shape.proceduresPerComponent = 48;
    shape.calls = true;
    shape.controlsPerForm = 40;
    return shape;
}

struct Corpus {
    fs::path dir;
    std::string vbp;
    std::vector<std::string> files;  // the project file and its members
    std::uintmax_t bytes = 0;
    long lines = 0;
    Corpus() {
        dir = fs::temp_directory_path() / ("qp_bench_open_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        vbp = vb6_corpus::Generate(dir, LargeShape(), lines);
        for (const auto& entry : fs::directory_iterator(dir)) {
            files.push_back(entry.path().string());
            bytes += entry.file_size();
        }
    }
    ~Corpus() { fs::remove_all(dir); }
};

Corpus& TheCorpus() {
    static Corpus corpus;
    return corpus;
}

// The read limit: every file of the project read into one buffer.
std::size_t ReadAllIntoOneBuffer(const std::vector<std::string>& files, std::string& buffer) {
    buffer.clear();
    for (const auto& file : files) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) continue;
        char chunk[65536];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) buffer.append(chunk, got);
        std::fclose(f);
    }
    return buffer.size();
}

std::size_t OpenProject(const std::string& vbp) {
    auto vbe = vbide::VBE::Create();
    auto project = vbe->Open(vbp);
    return static_cast<std::size_t>(project->VBComponents()->Count());
}

void SetCounters(benchmark::State& state, const Corpus& c) {
    state.counters["files"] = static_cast<double>(c.files.size());
    state.counters["file_mb"] = static_cast<double>(c.bytes) / (1 << 20);
    state.counters["lines"] = static_cast<double>(c.lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}

void BM_ReadFilesIntoOneBuffer(benchmark::State& state) {
    Corpus& c = TheCorpus();
    std::string buffer;
    buffer.reserve(c.bytes);
    for (auto _ : state) benchmark::DoNotOptimize(ReadAllIntoOneBuffer(c.files, buffer));
    SetCounters(state, c);
}
BENCHMARK(BM_ReadFilesIntoOneBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

// state.range(0): the threads the members are parsed on.
void BM_OpenLargeProject(benchmark::State& state) {
    Corpus& c = TheCorpus();
    vbide::ProjectFile::SetLoadThreads(static_cast<unsigned>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(OpenProject(c.vbp));
    vbide::ProjectFile::SetLoadThreads(0);
    SetCounters(state, c);
}
BENCHMARK(BM_OpenLargeProject)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak resident size, in MB, of a fresh run of this program doing `job` once ("none", "read" or
// "open" with `threads`) on the corpus: the run's own high-water mark (VmHWM; the rusage of a child
// counts what the process it was started from held), which it prints.
double PeakOfChild(const std::string& job, long threads, const Corpus& c) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --peak-child " + job + " " + std::to_string(threads) + " '" +
                                c.dir.string() + "' '" + c.vbp + "'";
    std::FILE* out = ::popen(command.c_str(), "r");
    if (!out) return -1;
    double kb = -1;
    if (std::fscanf(out, "%lf", &kb) != 1) kb = -1;
    return ::pclose(out) == 0 && kb >= 0 ? kb / 1024.0 : -1;
}

// Peak memory of the open (state.range(0) threads) beside that of reading the files into one buffer
// in a process of the same program; "open_over_files" is the open's peak less the bare process's,
// over the files' bytes (the goal: at most 1.5 and 20 MB).
void BM_PeakMemoryOfOpen(benchmark::State& state) {
    Corpus& c = TheCorpus();
    double open = 0, read = 0, bare = 0;
    for (auto _ : state) {
        bare = PeakOfChild("none", 1, c);
        read = PeakOfChild("read", 1, c);
        open = PeakOfChild("open", state.range(0), c);
        if (open < 0 || read < 0 || bare < 0) state.SkipWithError("a measuring run failed");
    }
    const double fileMb = static_cast<double>(c.bytes) / (1 << 20);
    state.counters["peak_open_mb"] = open;
    state.counters["peak_read_mb"] = read;
    state.counters["peak_bare_mb"] = bare;
    state.counters["file_mb"] = fileMb;
    state.counters["open_over_files"] = (open - bare) / fileMb;
}
BENCHMARK(BM_PeakMemoryOfOpen)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

// The measuring run: argv = --peak-child JOB THREADS FOLDER VBP.
int RunJob(char** argv) {
    const std::string job = argv[2];
    const long threads = std::atol(argv[3]);
    if (job == "read") {
        std::vector<std::string> files;
        std::uintmax_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(argv[4])) {
            files.push_back(entry.path().string());
            bytes += entry.file_size();
        }
        std::string buffer;
        buffer.reserve(bytes);
        return ReadAllIntoOneBuffer(files, buffer) == bytes ? 0 : 1;
    }
    if (job == "open") {
        vbide::ProjectFile::SetLoadThreads(static_cast<unsigned>(threads));
        return OpenProject(argv[5]) > 0 ? 0 : 1;
    }
    return 0;
}

// Prints the run's peak resident size in kB after the job.
int PeakChild(char** argv) {
    const int failed = RunJob(argv);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) std::printf("%ld\n", std::atol(line.c_str() + 6));
    return failed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--peak-child") == 0) return PeakChild(argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-corpus") == 0) {
        // the corpus in a folder of its own, to time whole runs of the host program on it
        long lines = 0;
        std::printf("%s\n", vb6_corpus::Generate(argv[2], LargeShape(), lines).c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

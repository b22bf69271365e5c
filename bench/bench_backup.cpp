// Project Backup on the generated project of about 1,000,000 lines (vb6_corpus) with folder trees on,
// paths stored and the level Normal (5), beside Info-ZIP's zip on the same folder:
// - BM_ProjectBackup: the command from its settings to the archive renamed into place (target: at most
//   1.5 times BM_ZipCommand, `zip -r -5 -q`).
// Without zip on the PATH (scripts/bench installs it through scripts/bootstrap) BM_ZipCommand is
// skipped with a message.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchStore.h"
#include "platform/registry/Registry.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/SettingsTree.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "sourcecontrol/BackupSettings.h"
#include "sourcecontrol/modProjectBackup.h"
#include "ExternalProgram.h"
#include "vb6_corpus.h"

namespace {

namespace fs = std::filesystem;

struct Corpus {
    fs::path root, dir, out;
    std::shared_ptr<vbide::VBE> vbe;
    long lines = 0;
    std::unique_ptr<globals::ConnectionScope> connected;  // the add-in's IDE while the corpus is held
    ~Corpus() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Corpus& Open() {
    static std::unique_ptr<Corpus> c;
    if (c) return *c;
    c = std::make_unique<Corpus>();
    registry::UseStore(registry::OpenStore(":memory:"));
    modGeneral::CreateDefaultSettings();
    vb::SetReporter([](const vb::Error& e) { std::fprintf(stderr, "error %ld: %s\n", e.Number, e.Description.c_str()); });
    c->root = fs::temp_directory_path() / ("qp-bench-backup-" + std::to_string(::getpid()));
    c->dir = c->root / "Corpus";
    c->out = c->root / "out";
    fs::create_directories(c->out);
    c->vbe = vbide::VBE::Create();
    c->vbe->Open(vb6_corpus::Generate(c->dir, vb6_corpus::Shape{}, c->lines));
    c->connected = bench::Connect(c->vbe);
    std::vector<std::pair<std::string, std::string>> values = {
        {std::string(backup::kDoGroup), "0"},        {std::string(backup::kIncludeOtherFiles), "0"},
        {std::string(backup::kIncludeAllSubfolders), "1"}, {std::string(backup::kShowProgress), "0"},
        {std::string(backup::kCompressLevel), "2"},  {std::string(backup::kStorePath), "1"},
        {std::string(backup::kDefaultName), "1"},    {std::string(backup::kNameTemplate), ""},
        {std::string(backup::kDifferentLocation), "0"}};
    for (std::size_t day = 0; day < backup::kDayFolders.size(); ++day)
        values.emplace_back(backup::kDayFolders[day], day == 0 ? c->out.string() : "");
    settings::ReplaceSection(settings::ProjectKey(settings::kProjectBackupSetup, "Corpus"), values);
    return *c;
}

std::uintmax_t Bytes(const fs::path& dir) {
    std::uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

void BM_ProjectBackup(benchmark::State& state) {
    Corpus& c = Open();
    const fs::path archive = c.out / "Corpus.zip";
    for (auto _ : state) {
        modProjectBackup::DoZip();
        if (!fs::exists(archive)) state.SkipWithError("no archive was written");
    }
    state.counters["lines"] = static_cast<double>(c.lines);
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(archive));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(c.dir)));
}

void BM_ZipCommand(benchmark::State& state) {
    const std::string zip = bench::FindProgram("zip");
    if (zip.empty()) {
        state.SkipWithError("zip is not installed: scripts/bench installs it through scripts/bootstrap");
        return;
    }
    Corpus& c = Open();
    const fs::path archive = c.out / "zip-r.zip";
    for (auto _ : state) {
        // A fresh archive each time, as the backup writes one: zip would otherwise update the old one.
        state.PauseTiming();
        fs::remove(archive);
        state.ResumeTiming();
        if (!bench::RunQuietly({zip, "-r", "-5", "-q", archive.string(), c.dir.filename().string()}, c.root.string()))
            state.SkipWithError("zip failed");
    }
    state.counters["lines"] = static_cast<double>(c.lines);
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(archive));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(c.dir)));
}

}  // namespace

BENCHMARK(BM_ProjectBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ZipCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

BENCHMARK_MAIN();

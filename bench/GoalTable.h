// The goals of a benchmark program beside its figures, as a table a reader can open.
//
// A benchmark that sets a counter NAME_goal beside a counter NAME has a row for it: the figure, the goal
// (the figure to stay at or under), whether it is met, and load1 (the load average when the benchmark
// ended; the figures of a loaded machine are ratios measured side by side, not times). What the job and
// its peer are comes from the program's descriptions. The rows are appended as Markdown to the file the
// environment names in QP_BENCH_GOALS (scripts/bench writes the table's head and names the file), and
// nothing is written when it names none. The console shows what it always shows.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Described {
    std::string job, peer;
};

class GoalTable : public benchmark::ConsoleReporter {
public:
    explicit GoalTable(std::map<std::string, Described> described) : described_(std::move(described)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) Note(run);
    }

    // Appends the rows to the file QP_BENCH_GOALS names; false when it could not be written.
    bool Write() const {
        const char* file = std::getenv("QP_BENCH_GOALS");
        if (!file || !*file) return true;
        std::FILE* out = std::fopen(file, "a");
        if (!out) {
            std::fprintf(stderr, "cannot write the goals' table to %s\n", file);
            return false;
        }
        for (const std::string& row : rows_) std::fputs(row.c_str(), out);
        return std::fclose(out) == 0;
    }

private:
    static std::string Figure(double value) {
        char text[32];
        std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : "%.2f", value);
        return text;
    }

    void Note(const Run& run) {
        if (run.run_type != Run::RT_Iteration) return;
        // the family's name, without the iterations and time arguments the console shows
        const std::string full = run.benchmark_name(), name = full.substr(0, full.find('/'));
        const auto described = described_.find(name);
        const Described what = described != described_.end() ? described->second : Described{};
        const auto load = run.counters.find("load1");
        const std::string load1 = load != run.counters.end() ? Figure(load->second.value) : "";
        bool any = false;
        for (const auto& [counter, goal] : run.counters) {
            const std::string suffix = "_goal";
            if (counter.size() <= suffix.size() || counter.compare(counter.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string figure = counter.substr(0, counter.size() - suffix.size());
            const auto value = run.counters.find(figure);
            any = true;
            if (run.error_occurred || value == run.counters.end()) {
                rows_.push_back(Row(name, what, figure, "", Figure(goal.value), "not measured: " + run.error_message, load1));
                continue;
            }
            rows_.push_back(Row(name, what, figure, Figure(value->second.value), Figure(goal.value),
                                value->second.value <= goal.value ? "met" : "missed", load1));
        }
        if (!any && run.error_occurred && described != described_.end())
            rows_.push_back(Row(name, what, "", "", "", "not measured: " + run.error_message, load1));
    }

    static std::string Row(const std::string& name, const Described& what, const std::string& figure,
                           const std::string& value, const std::string& goal, const std::string& met,
                           const std::string& load1) {
        return "| " + name + " | " + what.job + " | " + what.peer + " | " + figure + " | " + value + " | " + goal +
               " | " + met + " | " + load1 + " |\n";
    }

    std::map<std::string, Described> described_;
    std::vector<std::string> rows_;
};

// The main of a benchmark program with a table of goals.
inline int RunWithGoals(int argc, char** argv, std::map<std::string, Described> described) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalTable table(std::move(described));
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return table.Write() ? 0 : 1;
}

}  // namespace bench

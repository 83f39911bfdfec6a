#pragma once

// The console output of Google Benchmark plus what the summary table needs:
// the median time per iteration of every benchmark over its repetitions (its
// processor time, or the time it measured itself), and one RESULT line per
// compared figure, which tools/run_benchmarks.sh gathers into the table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class BenchReport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += '/';
                name += run.run_name.args;
            }
            // With --benchmark_report_aggregates_only only the aggregates come here.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.iterations <= 0)
                continue;
            auto& times = median ? medians_ : samples_;
            auto& counters = median ? counterMedians_ : counters_;
            // Processor time, which other work on a busy machine does not inflate, unless the
            // benchmark times itself (UseManualTime).
            const bool manual = run.run_name.time_type == "manual_time";
            const double seconds = manual ? run.real_accumulated_time : run.cpu_accumulated_time;
            times[name].push_back(seconds / static_cast<double>(run.iterations));
            for (const auto& [key, counter] : run.counters) {
                counters[name + "/" + key].push_back(counter.value);
            }
        }
    }

    // The median seconds per iteration of a benchmark ("name" or "name/arg")
    // over its repetitions; 0 when not run.
    // (The times are processor times except for benchmarks that use manual time.)
    double median(const std::string& name) const {
        return medians_.count(name) ? medians_.at(name).front() : middle(samples_, name);
    }
    // The median of a user counter of a benchmark; 0 when not reported.
    double counter(const std::string& name, const std::string& key) const {
        const std::string full = name + "/" + key;
        return counterMedians_.count(full) ? counterMedians_.at(full).front()
                                           : middle(counters_, full);
    }

    // Registers, runs every benchmark (with the command-line options) and reports here.
    void runAll(int* argc, char** argv) {
        benchmark::Initialize(argc, argv);
        benchmark::RunSpecifiedBenchmarks(this);
    }

    // One row of the summary table: `item` is the item number, `ours`
    // and `reference` are shown as given, ratio is ours / reference (or the
    // figure the goal is about), and met says whether the goal holds.
    static void result(int item, const std::string& measure, const std::string& ours,
                       const std::string& reference, double ratio, const std::string& goal,
                       bool met) {
        std::printf("RESULT\t%d\t%s\t%s\t%s\t%.3f\t%s\t%s\n", item, measure.c_str(), ours.c_str(),
                    reference.c_str(), ratio, goal.c_str(), met ? "yes" : "NO");
        std::fflush(stdout);
    }

    // The row of `ours` against `reference` by their median times, each divided
    // by `per` (e.g. a count of nodes); met(ours, reference) says whether the
    // goal holds. Nothing when either did not run.
    template <class Met>
    void compareTimes(int item, const std::string& measure, const std::string& ours,
                      const std::string& reference, const std::string& referenceLabel,
                      const std::string& goal, Met met, double per = 1) const {
        const double a = median(ours) / per, b = median(reference) / per;
        if (a <= 0 || b <= 0)
            return;
        result(item, measure, time(a), time(b) + " " + referenceLabel, a / b, goal, met(a, b));
    }

    // "12.3 ms", "4.56 µs", ... for a time in seconds.
    static std::string time(double seconds) {
        char text[32];
        if (seconds >= 1) {
            std::snprintf(text, sizeof text, "%.2f s", seconds);
        } else if (seconds >= 1e-3) {
            std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
        } else if (seconds >= 1e-6) {
            std::snprintf(text, sizeof text, "%.2f µs", seconds * 1e6);
        } else {
            std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
        }
        return text;
    }

    // A number with a unit, printf style ("%.0f sprites").
    static std::string number(const char* format, double value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

private:
    static double middle(const std::map<std::string, std::vector<double>>& values,
                         const std::string& key) {
        const auto found = values.find(key);
        if (found == values.end() || found->second.empty())
            return 0;
        std::vector<double> v = found->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

    std::map<std::string, std::vector<double>> samples_;
    std::map<std::string, std::vector<double>> counters_;
    std::map<std::string, std::vector<double>> medians_;
    std::map<std::string, std::vector<double>> counterMedians_;
};

}  // namespace bench

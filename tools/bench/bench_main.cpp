// The benchmark program: Google Benchmark's table, then the blitter duel of
// sdl_blit_bench.cpp as one more table, SDL's time over ours per workload
// (above 1: ours is faster). CPU time, so that other work on the machine
// weighs less; repeated runs keep the best of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class DuelReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.run_name.function_name;
            const double micros = run.GetAdjustedCPUTime();
            auto [at, fresh] = best_.emplace(name, micros);
            if (!fresh && micros < at->second) at->second = micros;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string ours = "Blit/ours/", sdl = "Blit/sdl/";
        bool header = false;
        for (const auto& [name, micros] : best_) {
            if (name.rfind(ours, 0) != 0) continue;
            const std::string workload = name.substr(ours.size());
            const auto other = best_.find(sdl + workload);
            if (other == best_.end()) continue;
            if (!header) {
                std::printf("\n%-42s %12s %12s %10s\n", "blit workload (best CPU time)", "ours us", "SDL us", "SDL/ours");
                header = true;
            }
            std::printf("%-42s %12.1f %12.1f %10.2f\n", workload.c_str(), micros, other->second, other->second / micros);
        }
    }

private:
    std::map<std::string, double> best_;  // benchmark name -> best time per iteration
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    DuelReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

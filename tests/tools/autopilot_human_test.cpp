// The pieces of the human-like pilot that need no game: the delay between a
// decision and its effect, its own lapse draws, and its command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/autopilot/autopilot_options.h"
#include "tools/autopilot/delay_line.h"
#include "tools/autopilot/lapse_draw.h"

namespace {

using autopilot::DelayLine;

// Pins the exact frame of the switch: a decision at 100 with a delay of 15 starts at 115, so 114
// still gives the initial value. A comparison that is off by one fails on one side or the other.
TEST(AutopilotDelayLine, ADecisionTakesEffectAfterTheDelay) {
    DelayLine<int> line(15, 0);
    line.decide(100, 7);
    EXPECT_EQ(line.current(114).value, 0) << "one frame before the delay is over";
    EXPECT_EQ(line.current(115).value, 7);
    EXPECT_EQ(line.current(115).start, 115);
    EXPECT_EQ(line.current(400).value, 7) << "it stands until the next decision";
}

// Three decisions overlap within one delay, so several wait at once. They start at 115, 123 and
// 131, and the list begins with the value in effect at the frame asked for.
TEST(AutopilotDelayLine, DecisionsComeOutInTheirOrder) {
    DelayLine<int> line(15, 0);
    line.decide(100, 1);
    line.decide(108, 2);
    line.decide(116, 3);
    const auto decided = line.decided(110);
    ASSERT_EQ(decided.size(), 4u) << "the one in effect, then the three to come";
    EXPECT_EQ(decided[0].value, 0);
    EXPECT_EQ(decided[1].start, 115);
    EXPECT_EQ(decided[3].start, 131);
    EXPECT_EQ(line.current(123).value, 2);
    // At 123 the second decision has just taken over and the third still waits for 131; the
    // initial value and the first decision are gone.
    EXPECT_EQ(line.decided(123).size(), 2u) << "what is over is forgotten";
}

// Both decisions would start at 115. A size of 2 is the initial value plus one pending entry;
// keeping both would make it 3.
TEST(AutopilotDelayLine, ALaterDecisionForTheSameFrameReplacesTheEarlier) {
    DelayLine<int> line(15, 0);
    line.decide(100, 1);
    line.decide(100, 2);
    EXPECT_EQ(line.decided(100).size(), 2u);
    EXPECT_EQ(line.current(115).value, 2);
}

// With a delay of 0 the decision counts on the very frame it is made. In the second half, the
// decision made at 10 would start at 25; asking at 40, well past that, shows that the restart at
// 12 dropped it and did not merely come before it.
TEST(AutopilotDelayLine, NoDelayActsAtOnceAndARestartForgetsThePending) {
    DelayLine<int> line(0, 0);
    line.decide(50, 4);
    EXPECT_EQ(line.current(50).value, 4);
    DelayLine<int> late(15, 0);
    late.decide(10, 9);
    late.restart(12, 5);
    EXPECT_EQ(late.current(40).value, 5);
    EXPECT_EQ(late.decided(40).size(), 1u);
}

// Takes the draw by value, so counting advances a copy and the caller's sequence stays where it
// was.
int lapsesIn(autopilot::LapseDraw draw, int calls) {
    int lapses = 0;
    for (int i = 0; i < calls; ++i) lapses += draw.lapses() ? 1 : 0;
    return lapses;
}

TEST(AutopilotLapseDraw, LapsesAtTheRateAsked) {
    struct RateCase {
        double rate;
        int low, high;  // of 10,000 decisions
    };
    // The rates 0 and 1 must hold exactly, without a single stray draw. Between them the bounds
    // leave room for chance: at 0.1 about 1000 lapses are expected with a standard deviation of
    // 30, so 900 to 1100 is over three deviations either way; at 0.5 the 200 allowed are four
    // deviations of 50. The fixed seed makes the outcome repeatable.
    for (const RateCase c : {RateCase{0.0, 0, 0}, RateCase{1.0, 10000, 10000}, RateCase{0.1, 900, 1100},
                             RateCase{0.5, 4800, 5200}}) {
        const int lapses = lapsesIn(autopilot::LapseDraw(7, c.rate), 10000);
        EXPECT_GE(lapses, c.low) << "rate " << c.rate;
        EXPECT_LE(lapses, c.high) << "rate " << c.rate;
    }
}

TEST(AutopilotLapseDraw, TheSeedDecidesTheSequence) {
    std::vector<bool> first, again, other;
    autopilot::LapseDraw a(3, 0.3), b(3, 0.3), c(4, 0.3);
    // The three draws advance in step, one each per round, so equal positions in the lists are
    // comparable. Two hundred draws at 0.3 leave practically no chance that different seeds agree
    // throughout.
    for (int i = 0; i < 200; ++i) first.push_back(a.lapses()), again.push_back(b.lapses()), other.push_back(c.lapses());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

// The limit itself is excluded: waits run from 0 to 1199. The largest is tracked as well, because
// a draw stuck in a narrow part of the range would pass the two bounds; 5000 evenly spread draws
// all but surely exceed 1100.
TEST(AutopilotLapseDraw, AWaitStaysBelowItsLimit) {
    autopilot::LapseDraw draw(11, 0.1);
    int largest = 0;
    for (int i = 0; i < 5000; ++i) {
        const int wait = draw.below(1200);
        ASSERT_GE(wait, 0);
        ASSERT_LT(wait, 1200);
        largest = std::max(largest, wait);
    }
    EXPECT_GT(largest, 1100) << "the whole range is reached";
}

// The list holds options and their values without a program name in front.
bool parse(const std::vector<std::string>& arguments, autopilot::Options& options, std::string& error) {
    return autopilot::parseOptions(arguments, options, error);
}

TEST(AutopilotOptions, TheHumanPilotTakesItsRunAndItsLimits) {
    // A complete human run that is valid without limits; each case appends its own limits to a
    // copy, so the run's fields must read the same whatever limits follow.
    const std::vector<std::string> run = {"--plan", "/tmp/g", "--script", "/tmp/s.txt", "--human", "42",
                                          "--practice", "6", "--difficulty", "3", "--result", "/tmp/r.json"};
    const struct {
        const char* name;
        std::vector<std::string> limits;
        // In the order delay, re-planning interval, horizon, lapse percentage, as the second case
        // shows: 0, 4, 32, 2.5.
        autopilot::HumanLimits expected;
        // Tells whether a limit was named on the command line, which the values alone cannot show;
        // naming one of the four is enough.
        bool limitsGiven;
    } cases[] = {
        {"the defaults", {}, {15, 8, 16, 10.0}, false},
        {"every limit changed", {"--delay", "0", "--replan", "4", "--horizon", "32", "--lapse", "2.5"}, {0, 4, 32, 2.5},
         true},
        {"the range's edges", {"--delay", "120", "--replan", "120", "--horizon", "240", "--lapse", "100"},
         {120, 120, 240, 100.0}, true},
        {"one limit, the rest default", {"--horizon", "1"}, {15, 8, 1, 10.0}, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = run;
        arguments.insert(arguments.end(), c.limits.begin(), c.limits.end());
        // New for each case, so a limit set by one case cannot pass for the default of the next.
        autopilot::Options options;
        std::string error;
        ASSERT_TRUE(parse(arguments, options, error)) << c.name << ": " << error;
        EXPECT_TRUE(options.human) << c.name;
        EXPECT_EQ(options.seed, 42u) << c.name;
        EXPECT_EQ(options.practiceStage, 6) << c.name;
        EXPECT_EQ(options.difficulty, 3) << c.name;
        EXPECT_EQ(options.resultPath, "/tmp/r.json") << c.name;
        EXPECT_EQ(options.limits.delayFrames, c.expected.delayFrames) << c.name;
        EXPECT_EQ(options.limits.replanEvery, c.expected.replanEvery) << c.name;
        EXPECT_EQ(options.limits.horizonFrames, c.expected.horizonFrames) << c.name;
        EXPECT_DOUBLE_EQ(options.limits.lapsePercent, c.expected.lapsePercent) << c.name;
        EXPECT_EQ(options.limitsGiven, c.limitsGiven) << c.name;
    }
}

// The human pilot is opt-in: a plan and a script without a seed are a complete usage, and so is
// the configuration folder alone.
TEST(AutopilotOptions, TheCoursePilotsUsagesStand) {
    autopilot::Options options;
    std::string error;
    EXPECT_TRUE(parse({"--config", "/tmp/g"}, options, error)) << error;
    // A second object, so the flag checked below cannot come from the parse before it.
    autopilot::Options course;
    ASSERT_TRUE(parse({"--plan", "/tmp/g", "--script", "/tmp/s"}, course, error)) << error;
    EXPECT_FALSE(course.human);
}

TEST(AutopilotOptions, RefusesWhatIsNotAUsage) {
    const std::vector<std::string> human = {"--plan", "/g", "--script", "/s", "--human", "1"};
    // Appends to a copy of the human run's beginning, which lacks a stage, a difficulty and a
    // result; a case adds these along with the one thing it gets wrong.
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = human;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Several cases sit one step outside a limit accepted above: a delay of 121 against 120, a
    // horizon of 0 against 1, a lapse of 101 against 100. The value "2x" starts with a valid stage
    // number, so reading digits and ignoring the rest would let it through. The last two are
    // complete course runs that fail just because they carry an option of the human pilot.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"nothing", {}},
        {"an option without its value", {"--plan"}},
        {"an unknown option", {"--plan", "/g", "--script", "/s", "--fast", "1"}},
        {"a plan without its script", {"--plan", "/g"}},
        {"human without a stage", with({"--difficulty", "1", "--result", "/r"})},
        {"human without a result", with({"--practice", "1", "--difficulty", "1"})},
        {"stage 0", with({"--practice", "0", "--difficulty", "1", "--result", "/r"})},
        {"stage 8", with({"--practice", "8", "--difficulty", "1", "--result", "/r"})},
        {"difficulty 5", with({"--practice", "1", "--difficulty", "5", "--result", "/r"})},
        {"a stage that is not a number", with({"--practice", "2x", "--difficulty", "1", "--result", "/r"})},
        {"a negative seed", {"--plan", "/g", "--script", "/s", "--human", "-1"}},
        {"a lapse above 100 %", with({"--practice", "1", "--difficulty", "1", "--result", "/r", "--lapse", "101"})},
        {"re-planning every 0 frames", with({"--practice", "1", "--difficulty", "1", "--result", "/r", "--replan", "0"})},
        {"a delay past its range", with({"--practice", "1", "--difficulty", "1", "--result", "/r", "--delay", "121"})},
        {"a horizon of 0", with({"--practice", "1", "--difficulty", "1", "--result", "/r", "--horizon", "0"})},
        {"a practice stage for the course pilot", {"--plan", "/g", "--script", "/s", "--practice", "1"}},
        {"a delay for the course pilot", {"--plan", "/g", "--script", "/s", "--delay", "15"}},
    };
    for (const auto& c : cases) {
        autopilot::Options options;
        std::string error;
        EXPECT_FALSE(parse(c.arguments, options, error)) << c.name;
        // A refusal must also say something, so returning false with no message fails here.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace

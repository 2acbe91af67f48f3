// The game's folders build on one another in one direction: core <- api <- (ui, network, track,
// content, integrations) <- (screens, race). A file includes its own folder, the platform, the
// folders of lower tiers and those of its own tier, as long as no folders include one another
// in a circle.
#include "tests/support/IncludeScan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using support::IncludeLine;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::map<std::string, int>& Tiers() {
    static const std::map<std::string, int> tiers{
        {"core", 0},    {"api", 1},          {"ui", 2},      {"network", 2}, {"track", 2},
        {"content", 2}, {"integrations", 2}, {"screens", 3}, {"race", 3},
    };
    return tiers;
}

/// The game folder of a file under src/ ("screens" for "src/screens/common/X.h").
std::string FolderOf(const std::string& file) {
    return support::FirstSegment(file.substr(file.find('/') + 1));
}

struct FolderEdge {
    std::string to;
    IncludeLine example;
};
using FolderGraph = std::map<std::string, std::vector<FolderEdge>>;

/// The steps of a circle of includes through `start`; empty when there is none.
std::vector<const FolderEdge*> CircleFrom(const FolderGraph& graph, const std::string& start) {
    std::vector<const FolderEdge*> path;
    std::set<std::string> visited;
    std::function<bool(const std::string&)> walk = [&](const std::string& folder) {
        const auto edges = graph.find(folder);
        if (edges == graph.end()) return false;
        for (const FolderEdge& edge : edges->second) {
            path.push_back(&edge);
            if (edge.to == start) return true;
            if (visited.insert(edge.to).second && walk(edge.to)) return true;
            path.pop_back();
        }
        return false;
    };
    if (!walk(start)) path.clear();
    return path;
}

/// What breaks the layers among includes made by files under src/.
std::vector<std::string> LayerProblems(const std::vector<IncludeLine>& includes) {
    std::vector<std::string> problems;
    FolderGraph graph;
    std::set<std::pair<std::string, std::string>> seen;
    for (const IncludeLine& include : includes) {
        const std::string from = FolderOf(include.file);
        const std::string to = support::FirstSegment(include.target);
        if (!include.quoted && !Tiers().contains(to) && to != "src") continue;
        if (to == "platform") continue;
        const auto fromTier = Tiers().find(from);
        const auto toTier = Tiers().find(to);
        if (fromTier == Tiers().end() || toTier == Tiers().end()) {
            problems.push_back("outside the game's folders: " + support::Describe(include));
            continue;
        }
        if (toTier->second > fromTier->second)
            problems.push_back("upward: " + support::Describe(include));
        if (from != to && seen.insert({from, to}).second) graph[from].push_back({to, include});
    }
    std::set<std::string> inCircles;  // each circle is told once
    for (const auto& [folder, edges] : graph) {
        if (inCircles.contains(folder)) continue;
        const std::vector<const FolderEdge*> circle = CircleFrom(graph, folder);
        if (circle.empty()) continue;
        std::string text = "circle: " + folder;
        for (const FolderEdge* edge : circle) {
            text += " -> " + edge->to + " (" + support::Describe(edge->example) + ")";
            inCircles.insert(edge->to);
        }
        problems.push_back(text);
    }
    return problems;
}

IncludeLine Quoted(const std::string& file, const std::string& target) {
    return {file, 1, target, true};
}

TEST(SourceLayersTest, UpwardCircularAndOutsideIncludesAreFound) {
    struct Case {
        std::string name;
        std::vector<IncludeLine> includes;
        std::string problem;  ///< a part of the one problem expected; empty: none
    };
    const std::vector<Case> cases{
        {"downward and own folder",
         {Quoted("src/screens/A.cpp", "api/APIManager.h"),
          Quoted("src/screens/common/B.cpp", "screens/A.h"),
          Quoted("src/api/C.cpp", "platform/engine/Log.h"),
          {"src/ui/D.cpp", 2, "vector", false}},
         ""},
        {"same tier one way", {Quoted("src/content/A.cpp", "track/B.h")}, ""},
        {"upward", {Quoted("src/api/A.cpp", "integrations/B.h")}, "upward: src/api/A.cpp:1"},
        {"circle in a tier",
         {Quoted("src/content/A.cpp", "track/B.h"), Quoted("src/track/B.cpp", "content/A.h")},
         "circle: content -> track"},
        {"a program's header", {Quoted("src/core/A.cpp", "app/Flow.h")}, "outside"},
        {"a path from the root", {Quoted("src/core/A.cpp", "src/core/B.h")}, "outside"},
        {"a relative path", {Quoted("src/core/A.cpp", "../app/Flow.h")}, "outside"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = LayerProblems(c.includes);
        if (c.problem.empty()) {
            EXPECT_THAT(problems, IsEmpty()) << c.name;
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.name << ": " << ::testing::PrintToString(problems);
            EXPECT_THAT(problems[0], HasSubstr(c.problem)) << c.name;
        }
    }
}

TEST(SourceLayersTest, TheGameFoldersIncludeOnlyDownwardsAndNeverInACircle) {
    const std::vector<IncludeLine> includes = support::IncludesUnder("src");
    std::set<std::string> folders;
    for (const IncludeLine& include : includes)
        folders.insert(FolderOf(include.file));
    // The scan reached the game's folders.
    for (const char* folder : {"core", "api", "ui", "screens"})
        EXPECT_TRUE(folders.contains(folder)) << folder;
    const std::vector<std::string> problems = LayerProblems(includes);
    EXPECT_THAT(problems, IsEmpty()) << ::testing::PrintToString(problems);
}

}  // namespace

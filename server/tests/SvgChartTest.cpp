// The dashboard's charts: the value axis reads as whole numbers for counts, round steps for larger ones.
#include "liveops/dashboard/SvgChart.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace LiveOps::Dashboard;

// The value-axis labels of a chart, bottom up (the text right-aligned at the plot's left edge).
std::vector<std::string> AxisLabels(const std::string& svg) {
    static const std::regex label(R"(text-anchor="end"[^>]*>([^<]*)</text>)");
    std::vector<std::string> labels;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label); it != std::sregex_iterator(); ++it)
        labels.push_back((*it)[1]);
    return labels;
}

TEST(SvgChart, CountAxesHaveOneLabelPerRoundValue) {
    struct Case {
        double maximum;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        {1, {"0", "1"}},
        {2, {"0", "1", "2"}},
        {4, {"0", "1", "2", "3", "4", "5"}},
        {9, {"0", "2", "4", "6", "8", "10"}},
        {17, {"0", "5", "10", "15", "20"}},
        {240, {"0", "50", "100", "150", "200", "250"}},
    };
    for (const Case& c : cases) {
        const SvgChart::Series series{"players", "#000", {c.maximum / 2, c.maximum}};
        EXPECT_EQ(AxisLabels(SvgChart::Bars({"a", "b"}, series, "count")), c.labels)
            << "bars to " << c.maximum;
        EXPECT_EQ(AxisLabels(SvgChart::Lines({"a", "b"}, {series})), c.labels) << "lines to " << c.maximum;
    }
}

TEST(SvgChart, PercentAxesStayInFifths) {
    const SvgChart::Series series{"loss", "#000", {0.1, 0.8}};
    EXPECT_EQ(AxisLabels(SvgChart::Bars({"1", "2"}, series, "percent")),
              (std::vector<std::string>{"0%", "20%", "40%", "60%", "80%", "100%"}));
}

} // namespace

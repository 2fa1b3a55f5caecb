#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace LiveOps::Dashboard {

// Escapes text for HTML and SVG (element text and attribute values).
std::string Escape(std::string_view text);

// Charts drawn as inline SVG, sized in CSS pixels, with their own axes and labels; no script.
namespace SvgChart {

struct Series {
    std::string name;
    std::string color; // a CSS colour
    std::vector<double> values;
};

// Vertical bars, one per category, each labelled with its value (`format`: "count" or "percent").
std::string Bars(const std::vector<std::string>& categories, const Series& series, std::string_view format,
                 int width = 560, int height = 260);

// Lines with points over categories (days), one line per series, and a legend.
std::string Lines(const std::vector<std::string>& categories, const std::vector<Series>& series,
                  int width = 560, int height = 260);

// Horizontal bars with the label at the left and the value at the right (`format` as for Bars).
std::string HorizontalBars(const std::vector<std::string>& labels, const Series& series,
                           std::string_view format, int width = 560);

// The axis top for `maximum`: a round number (1, 2, 2.5, 5 times a power of ten) at least as large.
double NiceCeiling(double maximum);

} // namespace SvgChart
} // namespace LiveOps::Dashboard

/*
 * Draws bar, line and horizontal bar charts as SVG text that can be placed straight into an HTML
 * page. The vertical charts pick a round top value, lay out a frame, draw the grid, then the data
 * and then the category labels; later elements cover earlier ones, so that order decides what
 * stays visible. Labels, names and colours are escaped on the way in, and coordinates are written
 * with one decimal. An empty list of categories gives a placeholder drawing.
 */
#include "liveops/dashboard/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace LiveOps::Dashboard {

// Covers element text and quoted attributes alike. Each input character is looked at once, so the
// '&' of an entity made here is not escaped again; passing the result through a second time would
// show "&amp;" to the reader. Bytes of UTF-8 characters pass unchanged.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace SvgChart {
namespace {

constexpr const char* Font = "font-family=\"DejaVu Sans, Verdana, sans-serif\"";

std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// "percent" expects a fraction: 0.256 gives "26%". Any other format is written as a count: 9999
// stays as it is, 15300 gives "15.3k" and 2500000 gives "2.5M".
std::string Label(double value, std::string_view format) {
    char text[32];
    if (format == "percent")
        std::snprintf(text, sizeof text, "%.0f%%", value * 100);
    else if (std::fabs(value) >= 1e6)
        std::snprintf(text, sizeof text, "%.1fM", value / 1e6);
    else if (std::fabs(value) >= 1e4)
        std::snprintf(text, sizeof text, "%.1fk", value / 1e3);
    else
        std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// The viewBox fixes the drawing units, while the style lets the picture stretch to its container
// at the same proportions. The caller has to add the closing tag.
std::string Open(int width, int height) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\" style=\"width:100%;height:auto\" role=\"img\">";
}

// Margins around the plot, in drawing units: the left one holds the axis values, the bottom one
// the category labels. Width and height have no default and must be set before the plot sizes are
// asked for; a width of 540 leaves 540 - 48 - 28 = 464 for the plot.
struct Frame {
    double left = 48, right = 28, top = 14, bottom = 46;
    double width, height;
    double PlotWidth() const { return width - left - right; }
    double PlotHeight() const { return height - top - bottom; }
};

// Grid lines and the value axis of a plot whose top is `top` (in values).
std::string Grid(const Frame& frame, double top, std::string_view format) {
    // `top` must be above 0, since its logarithm is taken; NiceCeiling returns a positive value
    // even for data that is all zero.
    std::string svg;
    // Round steps: 10 in fifths, 20 in quarters, 25 in fifths, 50 in fifths.
    const double mantissa = top / std::pow(10.0, std::floor(std::log10(top)));
    // A top of 200 has mantissa 2 and gets 4 steps of 50; 250 has 2.5 and gets 5 steps of 50. The
    // tolerance absorbs rounding in the logarithm and power.
    int steps = std::fabs(mantissa - 2) < 1e-9 ? 4 : 5;
    // A count never has a fractional tick: a top of 1, 2 or 5 gets one line per whole value.
    if (format == "count" && top <= 5) steps = std::max(1, static_cast<int>(std::lround(top)));
    for (int i = 0; i <= steps; ++i) {
        const double value = top * i / steps;
        // SVG's y grows downwards, so step 0 lies at the bottom of the plot, where the line is
        // drawn darker as the axis.
        const double y = frame.top + frame.PlotHeight() * (1 - static_cast<double>(i) / steps);
        svg += "<line x1=\"" + Num(frame.left) + "\" x2=\"" + Num(frame.width - frame.right) + "\" y1=\"" +
               Num(y) + "\" y2=\"" + Num(y) + "\" stroke=\"" + (i == 0 ? "#8a94a6" : "#e3e7ee") + "\"/>";
        svg += "<text x=\"" + Num(frame.left - 6) + "\" y=\"" + Num(y + 4) +
               "\" text-anchor=\"end\" font-size=\"11\" " + Font + " fill=\"#5b6475\">" +
               Escape(Label(value, format)) + "</text>";
    }
    return svg;
}

// Category labels along the bottom; when there are many, only every n-th.
std::string CategoryLabels(const Frame& frame, const std::vector<std::string>& categories, double step,
                           double offset) {
    std::string svg;
    // Allows about 40 units per label: 30 categories on a plot of 464 need 1200 / 464 = 2.6,
    // rounded up, so every third is written.
    const std::size_t every = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::ceil(categories.size() * 40.0 / frame.PlotWidth())));
    for (std::size_t i = 0; i < categories.size(); i += every) {
        const double x = frame.left + offset + step * static_cast<double>(i);
        svg += "<text x=\"" + Num(x) + "\" y=\"" + Num(frame.height - frame.bottom + 16) +
               "\" text-anchor=\"middle\" font-size=\"11\" " + Font + " fill=\"#5b6475\">" +
               Escape(categories[i]) + "</text>";
    }
    return svg;
}

std::string Empty(int width, int height) {
    return Open(width, height) + "<text x=\"" + std::to_string(width / 2) + "\" y=\"" +
           std::to_string(height / 2) + "\" text-anchor=\"middle\" font-size=\"13\" " + Font +
           " fill=\"#8a94a6\">No data yet</text></svg>";
}

} // namespace

// Rounds up to 1, 2, 2.5, 5 or 10 times a power of ten: 37 gives 50, 230 gives 250. The negated
// test sends zero, negative values and NaN to 1, so callers can divide by the result. The small
// tolerance keeps a maximum that equals a step from jumping to the next one through rounding.
double NiceCeiling(double maximum) {
    if (!(maximum > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(maximum)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * power >= maximum * (1 - 1e-12)) return step * power;
    return 10 * power;
}

std::string Bars(const std::vector<std::string>& categories, const Series& series, std::string_view format,
                 int width, int height) {
    if (categories.empty()) return Empty(width, height);
    Frame frame;
    frame.width = width;
    frame.height = height;
    double maximum = 0;
    for (double v : series.values)
        maximum = std::max(maximum, v);
    // A percent axis stays between 5% and 100%: a maximum of 0.02 still gets a top of 0.05, so
    // tiny rates do not fill the chart, and 0.6 gets 1.0.
    const double top =
        format == "percent" ? std::max(0.05, std::min(1.0, NiceCeiling(maximum))) : NiceCeiling(maximum);
    std::string svg = Open(width, height) + Grid(frame, top, format);
    const double step = frame.PlotWidth() / static_cast<double>(categories.size());
    const double barWidth = std::max(2.0, step * 0.7);
    // In slots narrower than 26 units neighbouring figures would run together, so they are left
    // out.
    const bool valueLabels = step >= 26;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // A category without a value is treated like a negative one: no data, and a bar of height
        // 0.
        const double value = i < series.values.size() ? series.values[i] : -1;
        const bool noData = value < 0;
        const double h = noData ? 0 : frame.PlotHeight() * std::clamp(value / top, 0.0, 1.0);
        const double x = frame.left + step * static_cast<double>(i) + (step - barWidth) / 2;
        // A rectangle grows downwards from its y, so this is the bar's top edge and its foot rests
        // on the axis.
        const double y = frame.top + frame.PlotHeight() - h;
        svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(barWidth) + "\" height=\"" +
               Num(h) + "\" rx=\"2\" fill=\"" + Escape(series.color) + "\"><title>" + Escape(categories[i]) +
               ": " + Escape(Label(value, format)) + "</title></rect>";
        // This text is what tells a missing value from a real zero, as both bars have no height:
        // one reads "n/a", the other "0" or "0%".
        if (valueLabels)
            svg += "<text x=\"" + Num(x + barWidth / 2) + "\" y=\"" + Num(y - 4) +
                   "\" text-anchor=\"middle\" font-size=\"10\" " + Font + " fill=\"" +
                   (noData ? "#8a94a6" : "#2b3240") + "\">" +
                   (noData ? "n/a" : Escape(Label(value, format))) + "</text>";
    }
    svg += CategoryLabels(frame, categories, step, step / 2);
    return svg + "</svg>";
}

std::string Lines(const std::vector<std::string>& categories, const std::vector<Series>& series, int width,
                  int height) {
    if (categories.empty()) return Empty(width, height);
    Frame frame;
    frame.width = width;
    frame.height = height;
    // Deeper than the frame's usual 46, to leave a row for the legend below the category labels.
    frame.bottom = 58;
    double maximum = 0;
    for (const Series& s : series)
        for (double v : s.values)
            maximum = std::max(maximum, v);
    // One scale for all the series, so bars and lines can be compared by height.
    const double top = NiceCeiling(maximum);
    std::string svg = Open(width, height) + Grid(frame, top, "count");
    // Points sit in the middle of their day's slot; the first series is drawn as bars under the lines, so
    // that equal values stay visible.
    const double step = frame.PlotWidth() / static_cast<double>(categories.size());
    const double offset = step / 2;
    for (std::size_t n = 0; n < series.size(); ++n) {
        const Series& s = series[n];
        if (n == 0) {
            const double barWidth = std::max(2.0, step * 0.6);
            // Stops at the shorter of the two lists: a short series leaves its last slots empty,
            // and surplus values are not drawn, though they still count towards the maximum.
            for (std::size_t i = 0; i < categories.size() && i < s.values.size(); ++i) {
                const double h = frame.PlotHeight() * std::clamp(s.values[i] / top, 0.0, 1.0);
                svg += "<rect x=\"" +
                       Num(frame.left + offset + step * static_cast<double>(i) - barWidth / 2) + "\" y=\"" +
                       Num(frame.top + frame.PlotHeight() - h) + "\" width=\"" + Num(barWidth) +
                       "\" height=\"" + Num(h) + "\" rx=\"2\" fill=\"" + Escape(s.color) + "\"><title>" +
                       Escape(s.name) + " " + Escape(categories[i]) + ": " +
                       Escape(Label(s.values[i], "count")) + "</title></rect>";
            }
            continue;
        }
        // The points of one series form a single polyline. With one day there is no segment to
        // draw, and the circle added below is what shows the value.
        std::string points;
        for (std::size_t i = 0; i < categories.size() && i < s.values.size(); ++i) {
            const double x = frame.left + offset + step * static_cast<double>(i);
            const double y = frame.top + frame.PlotHeight() * (1 - std::clamp(s.values[i] / top, 0.0, 1.0));
            points += Num(x) + "," + Num(y) + " ";
        }
        svg += "<polyline fill=\"none\" stroke-width=\"2.5\" stroke=\"" + Escape(s.color) + "\" points=\"" +
               points + "\"/>";
        // Goes over the same points again after the line, so the circles lie on top of it; they
        // also carry the titles a browser shows on hover.
        for (std::size_t i = 0; i < categories.size() && i < s.values.size(); ++i) {
            const double x = frame.left + offset + step * static_cast<double>(i);
            const double y = frame.top + frame.PlotHeight() * (1 - std::clamp(s.values[i] / top, 0.0, 1.0));
            svg += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3.5\" fill=\"" + Escape(s.color) +
                   "\"><title>" + Escape(s.name) + " " + Escape(categories[i]) + ": " +
                   Escape(Label(s.values[i], "count")) + "</title></circle>";
        }
    }
    svg += CategoryLabels(frame, categories, step, offset);
    // Legend under the axis.
    double x = frame.left;
    for (const Series& s : series) {
        svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(frame.height - 18) +
               "\" width=\"12\" height=\"12\" rx=\"2\" fill=\"" + Escape(s.color) + "\"/><text x=\"" +
               Num(x + 17) + "\" y=\"" + Num(frame.height - 8) + "\" font-size=\"12\" " + Font +
               " fill=\"#2b3240\">" + Escape(s.name) + "</text>";
        // Moves on by an estimate of the text width, 7.5 units per byte plus the swatch and a gap:
        // after "players" x grows by 30 + 52.5 = 82.5, from 48 to 130.5.
        x += 30 + 7.5 * static_cast<double>(s.name.size());
    }
    return svg + "</svg>";
}

std::string HorizontalBars(const std::vector<std::string>& labels, const Series& series,
                           std::string_view format, int width) {
    const int rowHeight = 24;
    // The height follows the number of rows: 5 labels need 5 * 24 + 12 = 132, while a single one
    // is raised from 36 to 60.
    const int height = std::max(60, static_cast<int>(labels.size()) * rowHeight + 12);
    if (labels.empty()) return Empty(width, 60);
    const double labelWidth = 170, valueWidth = 64;
    double maximum = 0;
    for (double v : series.values)
        maximum = std::max(maximum, v);
    // Percent bars are measured against the whole, so a share of 0.25 fills a quarter of the
    // track. Counts are measured against the largest one, and the floor of 1 avoids dividing by
    // zero.
    const double top = format == "percent" ? 1.0 : std::max(1.0, maximum);
    // What is left between the label column and the value column, less a margin of 12: a width of
    // 540 gives 294.
    const double plot = width - labelWidth - valueWidth - 12;
    std::string svg = Open(width, height);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Here a missing value counts as 0, unlike in Bars, where it means no data.
        const double value = i < series.values.size() ? series.values[i] : 0;
        const double y = 6 + static_cast<double>(i) * rowHeight;
        // At least one unit wide, so a zero or very small value still leaves a visible sliver.
        const double w = std::max(1.0, plot * std::clamp(value / top, 0.0, 1.0));
        std::string label = labels[i];
        // Lengths count bytes: a label of 30 keeps its first 23 and gets an ellipsis, to suit the
        // fixed column. The title on the bar below uses the full label.
        if (label.size() > 24) label = label.substr(0, 23) + "…";
        svg += "<text x=\"" + Num(labelWidth - 8) + "\" y=\"" + Num(y + 15) +
               "\" text-anchor=\"end\" font-size=\"12\" " + Font + " fill=\"#2b3240\">" + Escape(label) +
               "</text>";
        // The pale track spans the full plot and has to come before the coloured bar, which is
        // drawn over it.
        svg += "<rect x=\"" + Num(labelWidth) + "\" y=\"" + Num(y + 3) + "\" width=\"" + Num(plot) +
               "\" height=\"16\" rx=\"3\" fill=\"#eef1f6\"/>";
        svg += "<rect x=\"" + Num(labelWidth) + "\" y=\"" + Num(y + 3) + "\" width=\"" + Num(w) +
               "\" height=\"16\" rx=\"3\" fill=\"" + Escape(series.color) + "\"><title>" + Escape(labels[i]) +
               ": " + Escape(Label(value, format)) + "</title></rect>";
        svg += "<text x=\"" + Num(labelWidth + plot + 8) + "\" y=\"" + Num(y + 15) + "\" font-size=\"12\" " +
               Font + " fill=\"#2b3240\">" + Escape(Label(value, format)) + "</text>";
    }
    return svg + "</svg>";
}

} // namespace SvgChart
} // namespace LiveOps::Dashboard

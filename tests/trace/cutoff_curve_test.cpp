// The cutoff curve: its figures against the law, rows that are the single
// cutoff's results, bytes that do not depend on the threads, the rows where
// the search could not bracket, and a figure whose markers sit where the
// rows put them, every row's kind shown and told apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>

#include "call_tool.h"
#include "number_text.h"
#include "png_image.h"
#include "read_file.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json CurveJson(std::vector<std::string> args) {
  args.insert(args.begin(), {"cutoff", "--separator", "."});
  args.push_back("--json");
  const TToolRun run = CallTool(args);
  EXPECT_EQ(0, run.Status) << run.Err;
  return nlohmann::json::parse(run.Out);
}

TEST(CutoffCurve, MeetsTheLawsFigures) {
  // U 50, Vo 0: 0.0355518 by the law, the bracket within 2e-4 of it; the
  // defaults (Vo 10): 0.0502778, the bracket near 0.0502865.
  const struct {
    std::vector<std::string> Args;
    double Value, Formula, Cutoff, Within;
  } cases[] = {
      {{"--U", "50:50:1", "--Vo", "0"}, 50, 0.0355518, 0.0355518, 2e-4},
      {{"--U", "50:50:1"}, 50, 0.0502778, 0.0502865, 1e-6},
      {{"--Vo", "10:10:1"}, 10, 0.0502778, 0.0502865, 1e-6},
  };
  for (const auto& c : cases) {
    const nlohmann::json rows = CurveJson(c.Args);
    ASSERT_EQ(1u, rows.size());
    const nlohmann::json& row = rows[0];
    EXPECT_EQ("found", row["outcome"]);
    EXPECT_NEAR(c.Formula, row["formula"].get<double>(), 5e-8);
    EXPECT_NEAR(1, row["cutoff"].get<double>() / c.Cutoff, c.Within);
    EXPECT_LT(row["reaches_anode_at"].get<double>(), row["cutoff"].get<double>());
  }
}

TEST(CutoffCurve, RowsAreTheSingleCutoffsResults) {
  const struct {
    const char* Option;
    std::string Range;
  } curves[] = {{"--U", "20:80:3"}, {"--Vo", "0:20:3"}, {"--Angle", "-1:1:3"}};
  for (const auto& curve : curves) {
    for (const nlohmann::json& row : CurveJson({curve.Option, curve.Range})) {
      const std::string name = curve.Option + 2;
      const std::string value = NumberText(row[name].get<double>());
      SCOPED_TRACE(name + " " + value);
      const TToolRun single = CallTool({"cutoff", "--separator", ".", curve.Option, value, "--json"});
      const nlohmann::json expected = nlohmann::json::parse(single.Out);
      EXPECT_EQ(expected["cutoff"], row["cutoff"]);
      EXPECT_EQ(expected["reaches_anode_at"], row["reaches_anode_at"]);
      EXPECT_EQ(expected["formula"], row["formula"]);
      EXPECT_EQ(expected["relative_difference"], row["relative_difference"]);
      // The grazing run is the trace at the bracket's lower end.
      const TToolRun grazing = CallTool({"--separator", ".", curve.Option, value, "--B",
                                         NumberText(row["reaches_anode_at"].get<double>()), "--json"});
      const nlohmann::json trace = nlohmann::json::parse(grazing.Out);
      EXPECT_EQ("anode", trace["outcome"]);
      EXPECT_EQ(trace["conserved"]["E"]["relative_change"], row["E_relative_change"]);
      EXPECT_EQ(trace["conserved"]["L"]["change"], row["L_change"]);
    }
  }
}

TEST(CutoffCurve, PrintsTheSameBytesOnAnyNumberOfThreads) {
  for (const bool json : {false, true}) {
    std::vector<std::string> args{"cutoff", "--separator", ".", "--U", "-15:105:7", "--Vo", "0", "--jobs", "1"};
    if (json) args.push_back("--json");
    const TToolRun one = CallTool(args);
    ASSERT_EQ(0, one.Status) << one.Err;
    for (const char* jobs : {"2", "5", "16"}) {
      args[8] = jobs;
      EXPECT_EQ(one.Out, CallTool(args).Out) << jobs << " threads";
    }
  }
}

TEST(CutoffCurve, SaysWhereTheSearchCouldNotBracket) {
  const struct {
    std::vector<std::string> Args;
    std::string Row;
    int Status = 0;  ///< 1 for a row whose runs failed
  } cases[] = {
      // Not energy enough to reach the anode even without a field.
      {{"--U", "-100:-100:1"}, "-100,,,,,never,,,,,,\n"},
      // At rest without a voltage the electron stays where it is: no law either.
      {{"--U", "0:0:1", "--Vo", "0", "--max-passes", "1000"}, "0,,,,,never,,,,,,\n"},
      {{"--U", "1e10:1e10:1"}, "10000000000,"},
      {{"--Vo", "1e150:1e150:1", "--U", "0"}, "1e+150,2.3858384527872583e+155,,", 1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"cutoff", "--separator", "."};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TToolRun run = CallTool(args);
    EXPECT_EQ(c.Status, run.Status) << run.Err;
    const std::string row = run.Out.substr(run.Out.find('\n') + 1);
    EXPECT_EQ(0u, row.find(c.Row)) << row;
  }
  // Passing the anode at every B tried is the step's drift: the grazing run says so.
  const std::string always = CallTool({"cutoff", "--separator", ".", "--U", "1e10:1e10:1"}).Out;
  EXPECT_NE(std::string::npos, always.find(",always,,,,,true,")) << always;
  const std::string failed = CallTool({"cutoff", "--separator", ".", "--Vo", "1e150:1e150:1", "--U", "0"}).Out;
  EXPECT_NE(std::string::npos, failed.find(",error,Floating point overflow.,,,,,\n")) << failed;
  // An electron launched inward never leaves the cathode, so no law's B.
  const nlohmann::json inward = CurveJson({"--Vo", "-10:-10:1"});
  EXPECT_EQ("never", inward[0]["outcome"]);
  EXPECT_TRUE(inward[0]["formula"].is_null());
}

/// The (value, position) pairs of the ticks of class `axis` in `svg`.
std::vector<std::pair<double, double>> TickPlaces(const std::string& svg, const std::string& axis) {
  const std::regex tick("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"[^>]*class=\"" + axis + "\">([^<]+)</text>");
  std::vector<std::pair<double, double>> ticks;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tick); it != std::sregex_iterator(); ++it) {
    const double place = std::stod((*it)[axis == "x-tick" ? 1 : 2].str()) - (axis == "y-tick" ? 4 : 0);
    ticks.emplace_back(std::stod((*it)[3].str()), place);
  }
  return ticks;
}

/// The straight line through the first and the last tick.
double Place(const std::vector<std::pair<double, double>>& ticks, double value) {
  const auto [v0, p0] = ticks.front();
  const auto [v1, p1] = ticks.back();
  return p0 + (value - v0) / (v1 - v0) * (p1 - p0);
}

TEST(CutoffCurve, TheFiguresMarkersSitWhereTheRowsPutThem) {
  // Removed with its folder even when an assertion ends the test early.
  const TScratchFolder folder("cutoff-curve");
  const fs::path svg = folder.Path() / "curve.svg";
  const TToolRun run = CallTool({"cutoff", "--separator", ".", "--U", "10:100:10", "--Vo", "0", "--svg", svg.string()});
  ASSERT_EQ(0, run.Status) << run.Err;
  const std::string picture = ReadFile(svg);
  const auto xTicks = TickPlaces(picture, "x-tick"), yTicks = TickPlaces(picture, "y-tick");
  ASSERT_GE(xTicks.size(), 3u);
  ASSERT_GE(yTicks.size(), 3u);
  // Round numbers, evenly spaced.
  EXPECT_EQ(10, xTicks.front().first);
  EXPECT_EQ(100, xTicks.back().first);
  EXPECT_EQ(0, yTicks.front().first);
  for (const auto& ticks : {xTicks, yTicks}) {
    for (std::size_t i = 1; i < ticks.size(); ++i) {
      EXPECT_NEAR(Place(ticks, ticks[i].first), ticks[i].second, 0.1) << ticks[i].first;
    }
  }
  const std::regex marker("<circle class=\"marker\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"");
  std::vector<std::pair<double, double>> markers;
  for (auto it = std::sregex_iterator(picture.begin(), picture.end(), marker); it != std::sregex_iterator(); ++it) {
    markers.emplace_back(std::stod((*it)[1].str()), std::stod((*it)[2].str()));
  }
  // Each row's value across and its cutoff upward, to a tenth of a pixel.
  std::istringstream rows(run.Out);
  std::string line;
  std::getline(rows, line);
  std::size_t at = 0;
  while (std::getline(rows, line)) {
    ASSERT_LT(at, markers.size()) << line;
    const double value = std::stod(line.substr(0, line.find(',')));
    const std::size_t second = line.find(',', line.find(',') + 1);
    const double cutoff = std::stod(line.substr(second + 1, line.find(',', second + 1) - second - 1));
    EXPECT_NEAR(Place(xTicks, value), markers[at].first, 0.06) << line;
    EXPECT_NEAR(Place(yTicks, cutoff), markers[at].second, 0.06) << line;
    ++at;
  }
  EXPECT_EQ(10u, at);
  EXPECT_EQ(markers.size(), at);
#ifndef _WIN32
  // Rasterised, each marker shows in its colour where it is.
  const std::string png = svg.string() + ".png";
  ASSERT_EQ(0, std::system(("rsvg-convert '" + svg.string() + "' -o '" + png + "'").c_str()));
  const TPngImage image = ReadPng(png);
  for (const auto& [x, y] : markers) EXPECT_EQ(0x1F77B4u, image.Pixel(int(x), int(y))) << x << ", " << y;
#endif
}

/// The curve's figure for `args` and its rows as JSON.
struct TCurveFigure {
  std::string Svg;
  nlohmann::json Rows;
};

TCurveFigure Figure(std::vector<std::string> args) {
  const fs::path svg = fs::temp_directory_path() / ("curve-" + std::to_string(std::random_device()()) + ".svg");
  args.insert(args.begin(), {"cutoff", "--separator", "."});
  args.insert(args.end(), {"--json", "--svg", svg.string()});
  const TToolRun run = CallTool(args);
  EXPECT_EQ(0, run.Status) << run.Err;
  TCurveFigure figure;
  {
    std::ifstream file(svg);
    figure.Svg.assign(std::istreambuf_iterator<char>(file), {});
  }
  fs::remove(svg);
  figure.Rows = nlohmann::json::parse(run.Out);
  return figure;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(CutoffCurve, TheFigureShowsRowsBeyondItsAxisAtItsEdges) {
  // Not energy enough at U -100; at 5e9 and 1e10 every B the search tries passes the anode.
  const TCurveFigure figure = Figure({"--U", "-100:1e10:3"});
  ASSERT_EQ(3u, figure.Rows.size());
  EXPECT_EQ("never", figure.Rows[0]["outcome"]);
  EXPECT_EQ("always", figure.Rows[1]["outcome"]);
  EXPECT_EQ(1u, Occurrences(figure.Svg, "class=\"edge-bottom\" "));
  EXPECT_EQ(2u, Occurrences(figure.Svg, "class=\"edge-top\" "));
  EXPECT_EQ(0u, Occurrences(figure.Svg, "class=\"marker\""));
  // The legend names what the figure shows and nothing else.
  EXPECT_EQ(1u, Occurrences(figure.Svg, ">never reaches the anode<"));
  EXPECT_EQ(1u, Occurrences(figure.Svg, ">passes the anode at every B tried<"));
  EXPECT_EQ(0u, Occurrences(figure.Svg, ">bisection on full runs<"));
  // The bottom mark sits at -100 on the X axis, on the plotting box's foot.
  const auto xTicks = TickPlaces(figure.Svg, "x-tick");
  const std::regex bottom("class=\"edge-bottom\" points=\"([-0-9.]+),([-0-9.]+)");
  std::smatch mark;
  ASSERT_TRUE(std::regex_search(figure.Svg, mark, bottom));
  EXPECT_NEAR(Place(xTicks, -100), std::stod(mark[1].str()), 0.06);
  // Ticks in one form along the axis, which reaches 1e10.
  for (const auto& [value, place] : xTicks) EXPECT_TRUE(value == 0 || std::fabs(value) >= 1e9) << value;
  EXPECT_EQ(0u, Occurrences(figure.Svg, "e+09<")) << "exponents without a leading zero";
}

TEST(CutoffCurve, TheFigureDrawsADriftedSearchHollowAndSaysWhy) {
  const TCurveFigure figure = Figure({"--Angle", "1.3:1.52:3"});
  const std::regex marker(
      "<circle class=\"marker\" cx=\"[-0-9.]+\" cy=\"[-0-9.]+\" r=\"[0-9.]+\" fill=\"(#[0-9a-f]+)\"");
  std::vector<std::string> fills;
  for (auto it = std::sregex_iterator(figure.Svg.begin(), figure.Svg.end(), marker); it != std::sregex_iterator();
       ++it) {
    fills.push_back((*it)[1].str());
  }
  ASSERT_EQ(figure.Rows.size(), fills.size());
  bool anyDrifted = false;
  for (std::size_t i = 0; i < fills.size(); ++i) {
    // The rows' energy change decides, by the 1 % that makes a run drifted.
    const bool drifted = std::fabs(figure.Rows[i]["E_relative_change"].get<double>()) > 0.01;
    EXPECT_EQ(drifted ? "#ffffff" : "#1f77b4", fills[i]) << figure.Rows[i]["Angle"];
    anyDrifted = anyDrifted || drifted;
  }
  EXPECT_TRUE(anyDrifted) << "the launch at 1.52 rad drifts";
  EXPECT_EQ(1u, Occurrences(figure.Svg, ">the same, its energy drifted<"));
  EXPECT_EQ(1u, Occurrences(figure.Svg, "Hollow markers: the energy drifted by over 1 %"));
  // The title holds the fixed inputs with their units.
  EXPECT_EQ(1u, Occurrences(figure.Svg, ">Cutoff field against Angle at U 50 V, Vo 10 m/s<"));
  // Without a drifted search, no note and no hollow entry.
  const TCurveFigure held = Figure({"--U", "20:80:3"});
  EXPECT_EQ(0u, Occurrences(held.Svg, "Hollow markers"));
  EXPECT_EQ(0u, Occurrences(held.Svg, "its energy drifted"));
}

TEST(CutoffCurve, TheLineWidthWidensTheLawsCurve) {
  EXPECT_EQ(1u, Occurrences(Figure({"--U", "20:80:2"}).Svg,
                            "<polyline fill=\"none\" stroke=\"#d62728\" stroke-width=\"1.5\""));
  EXPECT_EQ(1u, Occurrences(Figure({"--U", "20:80:2", "--line-width", "2"}).Svg,
                            "<polyline fill=\"none\" stroke=\"#d62728\" stroke-width=\"3\""));
}

}  // namespace

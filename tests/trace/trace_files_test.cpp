// electron-trace's CSV and PNG files: what was plotted, exactly, also when an
// arithmetic error stopped the run.
#include <QImage>
#include <charconv>
#include <fstream>

#include "tool.h"
#include "trajectory.h"

namespace {

// Has the program write CSV and PNG files into a temporary folder, then reads them back and checks
// lines, fields and pixels. The fixture makes a new folder for each test, so a file found there
// comes from that test's own runs. The full run's last CSV row is compared with RunTrajectory
// called in the test process on the same inputs. The other tests stop the program early, by
// overflow, bad input or a path it cannot write, and check what is left on disk and what was
// printed.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Cuts at each comma and then adds what is left, even if empty: "1,0.2," gives three fields, and
// an empty line gives one.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
    fields.push_back(line.substr(start, comma - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// from_chars ignores the locale and rounds to the nearest double, so a text with enough digits
// gives back the very double written. Text that is no number leaves 0.
double Number(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// qRgb sets alpha to 255, so a pixel matches only if it is fully opaque.
QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

// Counts exact red only; a shade blended with the background would not be counted.
int RedPixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == Rgb(255, 0, 0);
  }
  return red;
}

using TraceFiles = ToolFiles;

TEST_F(TraceFiles, CsvHoldsEveryPlottedPositionExactly) {
  const TToolRun run = RunTool({"--separator", ",", "--csv", File("path.csv")});
  ASSERT_EQ(0, run.Status) << run.Err;
  const std::vector<std::string> lines = Lines(File("path.csv"));
  // One row for each of the 9864 passes, and the header.
  ASSERT_EQ(9864u + 1, lines.size());
  EXPECT_EQ("pass,X,Y,column,row", lines.front());
  EXPECT_EQ("1,0.2,0,240,200", lines[1]);

  std::pair<double, double> last;
  // Each call overwrites the one before, so the last position plotted is left when the run
  // returns.
  auto record = [&](double X, double Y) { last = {X, Y}; };
  // The values are B, U, Vo and Angle. The command above names none of them, so these must equal
  // the program's defaults.
  RunTrajectory({0.05, 50, 10, 0}, TPlotPoint::From(record));
  const std::vector<std::string> fields = Fields(lines.back());
  ASSERT_EQ(5u, fields.size()) << lines.back();
  EXPECT_EQ("9864", fields[0]);
  // Compared without tolerance: a CSV written with too few digits fails here.
  EXPECT_EQ(last.first, Number(fields[1]));
  EXPECT_EQ(last.second, Number(fields[2]));
  EXPECT_EQ("271", fields[3]);
  EXPECT_EQ("13", fields[4]);
}

TEST_F(TraceFiles, PngIsTheDrawingAreaAsTheWindowShowsIt) {
  ASSERT_EQ(0, RunTool({"--separator", ",", "--png", File("path.png")}).Status);
  const QImage image(QString::fromStdString(File("path.png")));
  // An image that failed to load has size 0 by 0, so the test stops here before it asks for pixels
  // outside it.
  ASSERT_EQ(QSize(449, 425), image.size());
  EXPECT_EQ(Rgb(0, 0, 0), image.pixel(0, 200));      // the anode's outline
  EXPECT_EQ(Rgb(0, 0, 0), image.pixel(160, 200));    // the cathode's
  EXPECT_EQ(Rgb(240, 240, 240), image.pixel(100, 100));  // the anode's fill
  EXPECT_EQ(Rgb(240, 240, 240), image.pixel(440, 420));  // the area outside it
  EXPECT_EQ(Rgb(255, 0, 0), image.pixel(271, 13));
  // The 9864 positions fall on only 332 pixels, as many neighbours share one.
  EXPECT_EQ(332, RedPixels(image));
}

/// An overflow in the magnetic term once the second position is plotted:
/// K = 586 B is near the largest double, so K Vy overflows in pass 2.
const std::vector<std::string> OverflowInPass2 = {"--separator", ".", "--B", "3e305", "--U", "0",
                                                  "--Vo", "1e-299"};

TEST_F(TraceFiles, AnArithmeticErrorStillWritesWhatWasPlotted) {
  std::vector<std::string> args = OverflowInPass2;
  args.insert(args.end(), {"--csv", File("path.csv"), "--png", File("path.png"), "--json"});
  const TToolRun run = RunTool(args);
  EXPECT_EQ(1, run.Status);
  EXPECT_EQ("Floating point overflow.\n", run.Err);
  EXPECT_EQ("", run.Out);
  const std::vector<std::string> lines = Lines(File("path.csv"));
  // The header, then passes 1 and 2, whose positions were plotted before the overflow.
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("1,0.2,0,240,200", lines[1]);
  // The last seven characters are column and row. K Vo is about 1.758e9; over a pass of 1e-5 that
  // makes Vy about 17580 and moves Y by about 0.176, which is 35 pixels at 200 to the unit: from
  // row 200 to 165.
  EXPECT_EQ("240,165", lines[2].substr(lines[2].size() - 7));
  const QImage image(QString::fromStdString(File("path.png")));
  EXPECT_EQ(2, RedPixels(image));
  EXPECT_EQ(Rgb(255, 0, 0), image.pixel(240, 165));
}

TEST_F(TraceFiles, AnOverflowBeforeThePathLeavesTheElectrodesOnly) {
  // K = 586 B overflows at the set-up: nothing plotted, the electrodes drawn.
  const TToolRun run = RunTool({"--separator", ".", "--B", "1e306", "--csv", File("path.csv"),
                                "--png", File("path.png")});
  // 586 times 1e306 is 5.86e308, above the largest double, about 1.798e308; the 3e305 of the other
  // test gives 1.758e308 and still fits.
  EXPECT_EQ(1, run.Status);
  EXPECT_EQ("Floating point overflow.\n", run.Err);
  // The whole file is compared, so it must exist and hold the header and nothing more.
  EXPECT_EQ(std::vector<std::string>{"pass,X,Y,column,row"}, Lines(File("path.csv")));
  const QImage image(QString::fromStdString(File("path.png")));
  EXPECT_EQ(0, RedPixels(image));
  EXPECT_EQ(Rgb(0, 0, 0), image.pixel(0, 200));
}

TEST_F(TraceFiles, ACsvOrPngThatCannotBeWrittenIsAnError) {
  // The program must not create the missing folder, or both writes would succeed.
  const std::string nowhere = File("no-such-folder/path");
  const TToolRun csv = RunTool({"--separator", ",", "--csv", nowhere + ".csv"});
  EXPECT_EQ(1, csv.Status);
  EXPECT_EQ("Cannot write the CSV file '" + nowhere + ".csv': No such file or directory.\n", csv.Err);
  const TToolRun png = RunTool({"--separator", ",", "--png", nowhere + ".png", "--json"});
  EXPECT_EQ(1, png.Status);
  EXPECT_EQ("Cannot write the PNG file '" + nowhere + ".png': No such file or directory.\n", png.Err);
  // The JSON is held back when the PNG fails, so a script never gets a result along with status 1.
  EXPECT_EQ("", png.Out);
}

TEST_F(TraceFiles, APngThatCannotBeWrittenIsFoundBeforeTheRun) {
  const std::string nowhere = File("no-such-folder/path.png");
  const std::string expected = "Cannot write the PNG file '" + nowhere + "': No such file or directory.\n";
  // Had the run been made, its overflow would be reported too.
  std::vector<std::string> overflow = OverflowInPass2;
  overflow.insert(overflow.end(), {"--png", nowhere});
  const struct {
    std::vector<std::string> Args;
    std::string Err;
  } cases[] = {
      {overflow, expected},
      {{"sweep", "--separator", ",", "--B", "0:0,05:2", "--png", nowhere}, expected},  // no rows printed
      {{"--separator", ",", "--png", dir.path().toStdString()},
       "Cannot write the PNG file '" + dir.path().toStdString() + "': Is a directory.\n"},
  };
  for (const auto& c : cases) {
    const TToolRun run = RunTool(c.Args);
    EXPECT_EQ(1, run.Status) << c.Err;
    // The whole of stderr is compared, so a second message after the expected one fails the case.
    EXPECT_EQ(c.Err, run.Err);
    EXPECT_EQ("", run.Out) << c.Err;
  }
}

TEST_F(TraceFiles, CheckingThePngLeavesNoFileBehind) {
  // The PNG's folder is fine, the CSV's is not: the run never starts.
  const TToolRun run =
      RunTool({"--separator", ",", "--png", File("path.png"), "--csv", File("no-such-folder/p.csv")});
  EXPECT_EQ(1, run.Status);
  // Opening a file to see if it can be written may create it, so such a check has to remove what
  // it made.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(File("path.png"))));
}

TEST_F(TraceFiles, AConversionErrorWritesNoFiles) {
  // abc is no number under any separator, so the case needs no --separator. The boxes must be
  // converted before either file is opened.
  EXPECT_EQ(1, RunTool({"--B", "abc", "--csv", File("path.csv"), "--png", File("path.png")}).Status);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(File("path.csv"))));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(File("path.png"))));
}

}  // namespace

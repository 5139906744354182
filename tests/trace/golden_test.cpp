// electron-trace's contract as a table of invocations: for each, the bytes of
// stdout and stderr, the exit status and the files it writes, recorded in
// golden/ and compared on every run. PNGs are compared by their pixels, so the
// encoder may change; everything else byte for byte.
//
// To record a case anew (after a deliberate change, which its entry then
// explains): GOLDEN_RECORD=<path of the program> trace_tests
// --gtest_filter='Golden/GoldenCase.Matches/<name, its dashes as underscores>'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "case_name.h"
#include "png_image.h"
#include "read_file.h"
#include "run_tool.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct TGoldenCase {
  std::string Name;
  std::vector<std::string> Args;
  /// Files the run may write or must leave alone, relative to its folder.
  std::vector<std::string> Files = {};
  /// Made before the run: a folder when the name ends in "/", a symbolic
  /// link to the name after "->" ("l.png->x.png"), else a copy of the golden
  /// file named after the colon ("keep.png:files-png.path.png").
  std::vector<std::string> Before = {};
  std::vector<std::string> Environment = {};
  std::string Stdout = {};  ///< a file for stdout, such as a device that is always full
  std::int64_t FileSizeLimit = 0;
  /// Records a wrong usage's whole stderr, the usage too; the other wrong
  /// usages record their message line alone, so a new option re-records
  /// only this case and the help.
  bool FullUsage = false;
  /// Needs /dev/full, a file size limit, bytes no Windows command line holds
  /// or a message of the system's that Windows words otherwise.
  bool PosixOnly = false;
  /// The deliberate change of the tool the recorded output shows, for whoever
  /// reads a diff of golden/ (scripts reading the output may need it too).
  const char* Changed = nullptr;
};

const std::vector<std::string> OverflowInPass2 = {"--separator", ".", "--B", "3e305", "--U", "0", "--Vo", "1e-299"};

std::vector<std::string> Plus(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

/// A text of 131,000 digits with a letter in the middle.
std::string HugeText() { return std::string(65000, '1') + "x" + std::string(65999, '2'); }

// Every trace report (text and JSON) and every sweep row gained the conserved
// quantities E and L (two lines, a "conserved" key, two columns at the end of
// a row), and the usage gained --svg and the cutoff curve: the cases that
// print a report, rows or the usage were recorded anew for that alone, each
// file otherwise as it was. So were those that print the usage when it
// gained --line-width.
//
// Every result then gained how far to trust it: the drift lines of a trace
// and of a cutoff, the JSON keys "method", "step", "drifted",
// "energy_keeping" (cutoff: "window", "scanned", "grazing_drifted",
// "grazing_E_relative_change"), the sweep's and the curve's columns at the
// end of a row, the trace CSV's time, Vx, Vy, E and L, and --method and
// --step in the usage; those cases were recorded anew for that alone
// (scripts/golden-additions.py shows nothing else moved), but for the
// final R of a run back on the cathode (RCathode).
const char* const RCathode = "a run back on the cathode gives R as its distance from the axis, not the marker 2";
const char* const SearchFailedExits1 =
    "a search a run's error stopped exited 0; it exits 1, as a sweep or a curve with a failed row does";

// The cutoff's "runs" are the search's steps, the same whatever --jobs is;
// the cases fix --jobs at one all the same, so that a difference here is the
// model's or the report's: the threads' own are tested in parallel_test.cpp.
const TGoldenCase Cases[] = {
    // One run, as text and as JSON.
    {"trace-default", {"--separator", ","}},
    {"trace-json", {"--separator", ",", "--json"}},
    {.Name = "trace-b01-json", .Args = {"--separator", ",", "--B", "0,1", "--json"}, .Changed = RCathode},
    {"trace-b0", {"--separator", ",", "--B", "0"}},
    {"trace-b0-json", {"--separator", ",", "--B", "0", "--json"}},
    {"trace-angle-json", {"--separator", ".", "--B", "0.05", "--Angle", "0.3", "--Vo", "12.5", "--json"}},
    {"trace-tangential-json", {"--separator", ".", "--Angle", "1.5707963", "--max-passes", "100000", "--json"}},
    {.Name = "trace-angle-90-json",
     .Args = {"--separator", ".", "--B", "0.05", "--Angle", "90", "--json"},
     .Changed = RCathode},
    {.Name = "trace-angle-2p63-json",
     .Args = {"--separator", ".", "--B", "0.05", "--Angle", "9223372036854775808", "--json"},
     .Changed = RCathode},
    {.Name = "trace-returns", .Args = {"--separator", ",", "--Vo", "-10"}, .Changed = RCathode},
    // Results that say how far to trust them, and the energy-keeping method.
    {"trace-drifted", {"--separator", ".", "--B", "0.05", "--Angle", "1.52"}},
    {"trace-drifted-kick-json", {"--separator", ".", "--B", "1e5", "--json"}},
    {"trace-boris", {"--separator", ".", "--B", "0.05", "--Angle", "1.52", "--method", "boris"}},
    {"sweep-boris-step", {"sweep", "--separator", ".", "--B", "0:0.1:3", "--method", "boris", "--step", "0.000005"}},
    {"cutoff-retarding-window", {"cutoff", "--separator", ".", "--jobs", "1", "--U", "-49", "--Angle", "-1.5"}},
    {"cutoff-boris-json", {"cutoff", "--separator", ".", "--jobs", "1", "--method", "boris", "--json"}},
    {"trace-limit", {"--separator", ",", "--U", "0", "--Vo", "0", "--max-passes", "1000"}},
    {"trace-limit-json", {"--separator", ",", "--U", "0", "--Vo", "0", "--max-passes", "1000", "--json"}},
    {.Name = "trace-one-pass",
     .Args = {"--separator", ",", "--max-passes", "1"},
     .Changed = "said \"within 1 passes\" and \"1e-05\""},
    {"trace-one-pass-json", {"--separator", ",", "--max-passes", "1", "--json"}},
    {.Name = "trace-no-pass",
     .Args = {"--separator", ",", "--max-passes", "0"},
     .Changed = "gave an R of 0 although no pass had measured one"},
    {.Name = "trace-no-pass-json",
     .Args = {"--separator", ",", "--max-passes", "0", "--json"},
     .Changed = "gave R 0 for an electron at its start, R 0.2"},
    {.Name = "trace-small-numbers",
     .Args = {"--separator", ".", "--B", "1e-7", "--U", "0.0001", "--Vo", "0.00002", "--max-passes", "3"},
     .Changed = "said U 1e-04 for 0.0001"},
    {"trace-small-numbers-json",
     {"--separator", ".", "--B", "1e-7", "--U", "0.0001", "--Vo", "0.00002", "--max-passes", "3", "--json"}},
    {"trace-negative-b-json", {"--separator", ",", "--B", "-0,05", "--max-passes", "10", "--json"}},
    {"trace-negative-zero-json", {"--separator", ".", "--B", "-0", "--Angle", "-0", "--max-passes", "5", "--json"}},
    {"trace-arabic-separator-json", {"--separator", "٫", "--B", "0٫1", "--max-passes", "10", "--json"}},
    {"trace-colon-separator-json", {"--separator", ":", "--B", "0:1", "--max-passes", "10", "--json"}},
    // The separator from the regional settings.
    {.Name = "regional-c", .Args = {}, .Environment = {"LC_ALL=C"}},
    {.Name = "regional-c-given",
     .Args = {"--json", "--separator", ",", "--max-passes", "10"},
     .Environment = {"LC_ALL=C"}},
    {.Name = "regional-ru-json",
     .Args = {"--json", "--max-passes", "10"},
     .Environment = {"LC_ALL=", "LANG=", "LC_NUMERIC=ru_RU.UTF-8"},
     .PosixOnly = true},
    {.Name = "regional-en",
     .Args = {"--max-passes", "10"},
     .Environment = {"LC_ALL=", "LC_NUMERIC=", "LANG=en_US.UTF-8"},
     .PosixOnly = true},

    // The spellings of an option and its value.
    {"option-equals", {"--separator=,", "--B=0,1", "--max-passes=10", "--json"}},
    {"option-short", {"--separator", ",", "-B", "0,1", "-U", "40", "--max-passes", "10", "--json"}},
    {"option-short-attached", {"--separator", ",", "-B0,1", "-U=40", "--max-passes", "10", "--json"}},
    {"option-empty-after-equals", {"--separator", ",", "--U=", "--json"}},
    {"option-empty", {"--separator", ",", "--U", ""}},
    {"option-value-like-an-option", {"--separator", ",", "--B", "--json"}},
    {"option-double-dash", {"--separator", ",", "--max-passes", "10", "--json", "--"}},
    {"help", {"--help"}},
    {"help-short", {"-h"}},
    {"help-long-h", {"--h"}},
    {"help-in-a-cluster", {"-hB", "1"}},
    {"help-cutoff", {"cutoff", "--help"}},
    {"help-sweep-without-range", {"sweep", "--help"}},
    {"help-with-bad-bound", {"--help", "--max-passes", "x"}},
    {"version", {"--version"}},
    {"version-sweep-without-range", {"sweep", "--version"}},

    // Wrong usage: status 2, what is wrong, the usage (recorded in one case).
    {.Name = "usage-unknown", .Args = {"--bogus"}, .FullUsage = true},
    {"usage-unknown-two", {"--bogus", "--x"}},
    {"usage-unknown-cluster", {"--Vo", "1", "-Vo"}},
    {"usage-unknown-empty-name", {"--=x"}},
    {"usage-missing-value", {"--B"}},
    {"usage-missing-value-short", {"--separator", ",", "-B"}},
    {"usage-unexpected-value", {"--json=1"}},
    {"usage-unexpected-value-help", {"--help=x"}},
    {"usage-positional", {"stray"}},
    {"usage-positional-after-dashes", {"--", "--json"}},
    {"usage-single-dash", {"-"}},
    {"usage-misplaced-command", {"--json", "cutoff"}},
    {"usage-cutoff-b", {"cutoff", "--B", "1"}},
    {"usage-cutoff-csv", {"cutoff", "--csv", "x.csv"}},
    {"usage-sweep-csv", {"sweep", "--B", "0:1:2", "--csv", "x.csv"}},
    {"usage-max-passes-negative", {"--max-passes", "-1"}},
    {"usage-max-passes-text", {"--max-passes", "x"}},
    {"usage-max-passes-fraction", {"--max-passes", "1.5"}},
    {"usage-max-passes-empty", {"--max-passes", ""}},
    {"usage-max-passes-plus", {"--max-passes", "+5"}},
    {.Name = "usage-max-passes-huge",
     .Args = {"--max-passes", "99999999999999999999"},
     .Changed = "said only \"a non-negative integer\" for one too large"},
    {"usage-max-passes-beyond-range", {"--max-passes", "9223372036854775808"}},
    {"usage-separator-empty", {"--separator", ""}},
    {"usage-separator-two", {"--separator", ",,"}},
    {"usage-sweep-no-range", {"sweep"}},
    {"usage-sweep-two-ranges", {"sweep", "--B", "0:1:3", "--U", "0:1:3"}},
    {"usage-sweep-two-parts", {"sweep", "--B", "0:1"}},
    {"usage-sweep-four-parts", {"sweep", "--B", "0:1:2:3"}},
    {"usage-sweep-zero-steps", {"sweep", "--B", "0:1:0"}},
    {"usage-sweep-text-steps", {"sweep", "--B", "0:1:x"}},
    {"usage-sweep-negative-steps", {"sweep", "--B", "0:1:-2"}},
    {"usage-sweep-colon-separator", {"sweep", "--separator", ":", "--B", "0:1:2"}},
    {"usage-sweep-one-value-two-ends", {"sweep", "--separator", ".", "--B", "0:1:1"}},
    {.Name = "usage-repeated-value",
     .Args = {"--B", "1", "--B", "2"},
     .Changed = "a repeated option was taken silently, the last value winning"},
    {.Name = "usage-repeated-file",
     .Args = {"--separator", ",", "--csv", "a.csv", "--csv", "b.csv"},
     .Files = {"a.csv", "b.csv"},
     .Changed = "a repeated option was taken silently, the last value winning"},
    {.Name = "usage-same-file",
     .Args = {"--separator", ",", "--csv", "x", "--png", "./x"},
     .Files = {"x"},
     .Changed = "one file as both CSV and PNG kept only the PNG"},
    {.Name = "usage-same-file-svg", .Args = {"--separator", ",", "--png", "x", "--svg", "./x"}, .Files = {"x"}},
    {"usage-cutoff-two-ranges", {"cutoff", "--separator", ".", "--U", "0:1:2", "--Angle", "0:1:2"}},
    {.Name = "usage-cutoff-svg-without-range",
     .Args = {"cutoff", "--separator", ".", "--svg", "c.svg"},
     .Files = {"c.svg"}},
    {"usage-same-file-dash", {"--separator", ",", "--csv", "-", "--png", "-"}},
    {.Name = "usage-same-file-link-to-new",
     .Args = {"--separator", ",", "--csv", "xl.png", "--png", "x.png"},
     .Files = {"x.png"},
     .Before = {"xl.png->x.png"},
     .PosixOnly = true,
     .Changed = "a link to a name with no file yet hid the same file, the CSV lost"},
    {.Name = "usage-repeated-json",
     .Args = {"--separator", ",", "--json", "--json"},
     .Changed = "a flag given twice was taken"},
    {.Name = "usage-repeated-quiet",
     .Args = {"sweep", "--B", "0:1:2", "--quiet", "--quiet"},
     .Changed = "a flag given twice was taken"},
    {.Name = "usage-separator-e",
     .Args = {"--separator", "e", "--B", "1e5"},
     .Changed = "a separator that is part of a number's own syntax read 1e5 as 1.5"},
    {.Name = "usage-separator-invalid-byte",
     .Args = {"--separator", "\xff"},
     .PosixOnly = true,
     .Changed = "a byte that is no UTF-8 character was taken as a separator"},

    // Conversion and arithmetic errors: status 1 and the message box's text.
    {"convert-text", {"--separator", ",", "--B", "abc"}},
    {"convert-overflow", {"--separator", ",", "--B", "1e400"}},
    {"convert-beyond-extended", {"--separator", ",", "--U", "1e5000"}},
    {"convert-comma-under-dot", {"--separator", ".", "--B", "0,05"}},
    {"convert-order-b", {"--separator", ",", "--Vo", "v", "--Angle", "a", "--U", "u", "--B", "b"}},
    {"convert-order-u", {"--separator", ",", "--Vo", "v", "--Angle", "a", "--U", "u"}},
    {"convert-order-angle", {"--separator", ",", "--Vo", "v", "--Angle", "a"}},
    {"convert-order-vo", {"--separator", ",", "--Vo", "v"}},
    {"convert-overflow-before-text", {"--separator", ",", "--Vo", "1e400", "--Angle", "x"}},
    {"convert-cyrillic", {"--separator", ",", "--B", "число"}},
    {.Name = "convert-control-characters",
     .Args = {"--separator", ",", "--B", "\x1b[31mred\tx\n"},
     .Changed = "control characters reached the terminal as they were"},
    {.Name = "convert-bidi-controls",
     .Args = {"--separator", ",", "--B", "\u202e1gnp.exe\u2066x\u200f"},
     .Changed = "the bidirectional controls reordered the message on the screen"},
    {.Name = "convert-invalid-byte",
     .Args = {"--separator", ",", "--B", "a\xff"},
     .PosixOnly = true,
     .Changed = "an invalid byte was shown as U+FFFD instead of as the byte it is"},
    {.Name = "convert-huge-text",
     .Args = {"--separator", ",", "--B", HugeText()},
     .PosixOnly = true,
     .Changed = "a text of 131,000 characters was quoted in full"},
    {"cutoff-convert-text", {"cutoff", "--separator", ",", "--U", "x"}},

    // Files: what was plotted, also when an arithmetic error stopped the run.
    {.Name = "files-png", .Args = {"--separator", ",", "--png", "path.png"}, .Files = {"path.png"}},
    {.Name = "files-png-b01-json",
     .Args = {"--separator", ",", "--B", "0,1", "--png", "p.png", "--json"},
     .Files = {"p.png"},
     .Changed = RCathode},
    {.Name = "files-png-in-folder",
     .Args = {"--separator", ",", "--max-passes", "100", "--png", "sub/p.png"},
     .Files = {"sub/p.png"},
     .Before = {"sub/"}},
    {.Name = "files-csv",
     .Args = {"--separator", ",", "--max-passes", "20", "--csv", "path.csv"},
     .Files = {"path.csv"},
     .Changed = "the CSV's and the text's numbers in plain decimal, exponents without a leading zero"},
    {.Name = "files-overflow-in-pass-2",
     .Args = Plus(OverflowInPass2, {"--csv", "path.csv", "--png", "path.png", "--json"}),
     .Files = {"path.csv", "path.png"}},
    {.Name = "files-overflow-before-path",
     .Args = {"--separator", ".", "--B", "1e306", "--csv", "path.csv", "--png", "path.png"},
     .Files = {"path.csv", "path.png"}},
    {.Name = "files-conversion-error",
     .Args = {"--B", "abc", "--csv", "path.csv", "--png", "path.png"},
     .Files = {"path.csv", "path.png"}},
    {.Name = "files-svg",
     .Args = {"--separator", ",", "--png", "path.png", "--svg", "path.svg"},
     .Files = {"path.png", "path.svg"},
     .Changed = "the picture gained the caption under the drawing area, the inputs and the outcome"},
    {.Name = "files-svg-line-width",
     .Args = {"--separator", ",", "--B", "0,1", "--svg", "path.svg", "--line-width", "2,5"},
     .Files = {"path.svg"}},
    {.Name = "files-svg-one-pass",
     .Args = {"--separator", ".", "--B", "0.05", "--Angle", "90", "--svg", "p.svg"},
     .Files = {"p.svg"},
     .Changed = "the picture gained the caption under the drawing area, the inputs and the outcome; R as the distance"},
    {.Name = "files-svg-overflow-in-pass-2",
     .Args = Plus(OverflowInPass2, {"--svg", "path.svg", "--csv", "path.csv"}),
     .Files = {"path.svg", "path.csv"},
     .Changed = "the picture gained the caption under the drawing area, the inputs and the error"},
    {"file-svg-no-folder", {"--separator", ",", "--svg", "no-such-folder/path.svg"}},
    {"usage-line-width-zero", {"--separator", ",", "--svg", "p.svg", "--line-width", "0"}},
    {"usage-line-width-without-svg", {"--separator", ",", "--png", "p.png", "--line-width", "2"}},
    {.Name = "file-svg-full-disk",
     .Args = {"--separator", ",", "--svg", "new.svg"},
     .Files = {"new.svg"},
     .FileSizeLimit = 2048,
     .PosixOnly = true},
    {"files-csv-stdout", {"--separator", ",", "--max-passes", "3", "--csv", "-"}},
    {.Name = "files-csv-link-to-new",
     .Args = {"--separator", ",", "--max-passes", "3", "--csv", "l.csv"},
     .Files = {"sub/new.csv"},
     .Before = {"sub/", "l.csv->sub/new.csv"},
     .PosixOnly = true},
    {"file-csv-no-folder", {"--separator", ",", "--csv", "no-such-folder/path.csv"}},
    {"file-png-no-folder", {"--separator", ",", "--png", "no-such-folder/path.png", "--json"}},
    {"file-png-no-folder-before-overflow", Plus(OverflowInPass2, {"--png", "no-such-folder/path.png"})},
    {"file-png-no-folder-sweep", {"sweep", "--separator", ",", "--B", "0:0,05:2", "--png", "no-such-folder/p.png"}},
    // Windows refuses to open a folder as a file for another reason.
    {.Name = "file-png-is-folder", .Args = {"--separator", ",", "--png", "dir"}, .Before = {"dir/"}, .PosixOnly = true},
    {.Name = "file-csv-is-folder", .Args = {"--separator", ",", "--csv", "dir"}, .Before = {"dir/"}, .PosixOnly = true},
    {.Name = "file-png-fine-csv-not",
     .Args = {"--separator", ",", "--png", "path.png", "--csv", "no-such-folder/p.csv"},
     .Files = {"path.png"}},
    {.Name = "file-csv-full-device",
     .Args = {"--separator", ",", "--max-passes", "10", "--csv", "/dev/full"},
     .PosixOnly = true},
    {.Name = "file-png-full-device",
     .Args = {"--separator", ",", "--max-passes", "10", "--png", "/dev/full"},
     .PosixOnly = true,
     .Changed = "a PNG that could not be written was reported as success"},
    {.Name = "file-png-full-disk",
     .Args = {"--separator", ",", "--png", "new.png"},
     .Files = {"new.png"},
     .FileSizeLimit = 2048,
     .PosixOnly = true,
     .Changed = "a PNG cut short by a full disk was left behind as success"},
    {.Name = "file-csv-full-disk",
     .Args = {"--separator", ",", "--csv", "new.csv"},
     .Files = {"new.csv"},
     .FileSizeLimit = 2048,
     .PosixOnly = true,
     .Changed = "a CSV cut short by a full disk was left behind"},
    {.Name = "file-csv-full-disk-keeps-old",
     .Args = {"--separator", ",", "--csv", "keep.csv"},
     .Files = {"keep.csv"},
     .Before = {"keep.csv:files-csv.path.csv"},
     .FileSizeLimit = 2048,
     .PosixOnly = true,
     .Changed = "an existing CSV was replaced by a truncated one"},
    {.Name = "file-sweep-png-full-disk-keeps-old",
     .Args = {"sweep", "--separator", ",", "--B", "0:0,05:2", "--png", "keep.png"},
     .Files = {"keep.png"},
     .Before = {"keep.png:files-png.path.png"},
     .FileSizeLimit = 2048,
     .PosixOnly = true,
     .Changed = "an existing PNG was replaced by a truncated one and the sweep exited 0"},

    // Output that cannot be written.
    {.Name = "output-full-json", .Args = {"--separator", ",", "--json"}, .Stdout = "/dev/full", .PosixOnly = true},
    {.Name = "output-full-text", .Args = {"--separator", ","}, .Stdout = "/dev/full", .PosixOnly = true},
    {.Name = "output-full-help", .Args = {"--help"}, .Stdout = "/dev/full", .PosixOnly = true},
    {.Name = "output-full-cutoff",
     .Args = {"cutoff", "--jobs", "1", "--separator", ",", "--json"},
     .Stdout = "/dev/full",
     .PosixOnly = true},
    {.Name = "output-full-sweep",
     .Args = {"sweep", "--separator", ",", "--B", "0:0,05:3"},
     .Stdout = "/dev/full",
     .PosixOnly = true},
    {.Name = "output-full-sweep-json",
     .Args = {"sweep", "--separator", ",", "--B", "0:0,05:3", "--json"},
     .Stdout = "/dev/full",
     .PosixOnly = true},
    // On one thread: with more, the picture held the paths of however many
    // runs had ended before the first row failed.
    {.Name = "output-full-sweep-png",
     .Args = {"sweep", "--jobs", "1", "--separator", ",", "--B", "0:0,05:3", "--png", "s.png"},
     .Files = {"s.png"},
     .Stdout = "/dev/full",
     .PosixOnly = true},
    {.Name = "output-full-sweep-svg",
     .Args = {"sweep", "--separator", ",", "--B", "0:0,05:3", "--svg", "s.svg"},
     .Files = {"s.svg"},
     .Stdout = "/dev/full",
     .PosixOnly = true,
     .Changed = "the picture gained the colour bar's band (its stops at k/8, ticks, the quantity with its unit) and "
                "the caption under the drawing area"},
    {.Name = "output-full-curve-svg",
     .Args = {"cutoff", "--separator", ",", "--U", "10:50:3", "--svg", "c.svg"},
     .Files = {"c.svg"},
     .Stdout = "/dev/full",
     .PosixOnly = true},

    // The cutoff field.
    {"cutoff-default", {"cutoff", "--jobs", "1", "--separator", ","}},
    {"cutoff-default-json", {"cutoff", "--jobs", "1", "--separator", ",", "--json"}},
    {"cutoff-at-rest", {"cutoff", "--jobs", "1", "--separator", ",", "--U", "0", "--Vo", "0", "--max-passes", "1000"}},
    {"cutoff-at-rest-json",
     {"cutoff", "--jobs", "1", "--separator", ",", "--U", "0", "--Vo", "0", "--max-passes", "1000", "--json"}},
    {"cutoff-not-energy-enough", {"cutoff", "--jobs", "1", "--separator", ",", "--U", "-50"}},
    {"cutoff-not-energy-enough-json", {"cutoff", "--jobs", "1", "--separator", ",", "--U", "-50", "--json"}},
    {.Name = "cutoff-falls-back",
     .Args = {"cutoff", "--jobs", "1", "--separator", ",", "--Vo", "-10"},
     .Changed = "gave the conservation laws' B for an electron that never leaves the cathode"},
    {"cutoff-falls-back-json", {"cutoff", "--jobs", "1", "--separator", ",", "--Vo", "-10", "--json"}},
    {.Name = "cutoff-runs-fail",
     .Args = {"cutoff", "--jobs", "1", "--separator", ",", "--Vo", "1e150", "--U", "0"},
     .Changed = SearchFailedExits1},
    {.Name = "cutoff-runs-fail-json",
     .Args = {"cutoff", "--jobs", "1", "--separator", ",", "--Vo", "1e150", "--U", "0", "--json"},
     .Changed = SearchFailedExits1},
    {.Name = "cutoff-fails-at-zero",
     .Args = {"cutoff", "--jobs", "1", "--separator", ",", "--U", "1e308"},
     .Changed = SearchFailedExits1},
    {.Name = "cutoff-fails-at-zero-json",
     .Args = {"cutoff", "--jobs", "1", "--separator", ",", "--U", "1e308", "--json"},
     .Changed = SearchFailedExits1},
    {.Name = "cutoff-reaches-always",
     .Args = {"cutoff", "--jobs", "1", "--separator", ",", "--U", "1e10"},
     .Changed = "said U 1e+10 for 10000000000"},
    {"cutoff-reaches-always-json", {"cutoff", "--jobs", "1", "--separator", ",", "--U", "1e10", "--json"}},
    {"cutoff-without-b", {"cutoff", "--jobs", "1", "--separator", ".", "--Angle", "-1.5", "--json"}},
    {"cutoff-small-bound", {"cutoff", "--jobs", "1", "--separator", ",", "--max-passes", "5000"}},
    {"cutoff-colon-separator", {"cutoff", "--jobs", "1", "--separator", ":", "--U", "5:0"}},

    // The cutoff curve: a search per value, the rows the same on any number of threads.
    {"cutoff-curve-u", {"cutoff", "--separator", ".", "--U", "10:100:10", "--Vo", "0"}},
    {"cutoff-curve-u-json", {"cutoff", "--separator", ".", "--U", "10:100:10", "--Vo", "0", "--json"}},
    {.Name = "cutoff-curve-vo-svg",
     .Args = {"cutoff", "--separator", ".", "--Vo", "0:20:5", "--svg", "curve.svg"},
     .Files = {"curve.svg"},
     .Changed = "the figure's title gained the fixed inputs' units, its axis labels the units' meaning, its legend "
                "only the kinds it shows"},
    {"cutoff-curve-angle", {"cutoff", "--separator", ".", "--Angle", "-1:1:5"}},
    {"cutoff-curve-no-bracket", {"cutoff", "--separator", ".", "--U", "-100:1e10:3"}},
    {"cutoff-curve-no-bracket-json", {"cutoff", "--separator", ".", "--U", "-100:1e10:3", "--json"}},
    {.Name = "cutoff-curve-runs-fail",
     .Args = {"cutoff", "--separator", ".", "--U", "0", "--Vo", "1e150:2e150:2"},
     .Changed = "exited 0 for its failed rows, where a sweep exits 1"},
    {.Name = "cutoff-curve-runs-fail-json",
     .Args = {"cutoff", "--separator", ".", "--U", "0", "--Vo", "1e150:2e150:2", "--json"},
     .Changed = "exited 0 for its failed rows, where a sweep exits 1"},
    {"cutoff-curve-one-value-two-ends", {"cutoff", "--separator", ".", "--U", "50:60:1"}},
    {"cutoff-curve-bad-end", {"cutoff", "--separator", ".", "--U", "50:abc:3", "--svg", "c.svg"}, {"c.svg"}},

    // Sweeps.
    {.Name = "sweep-b", .Args = {"sweep", "--separator", ",", "--B", "0:0,1:11"}, .Changed = RCathode},
    {.Name = "sweep-b-json", .Args = {"sweep", "--separator", ",", "--B", "0:0,1:11", "--json"}, .Changed = RCathode},
    {.Name = "sweep-u", .Args = {"sweep", "--separator", ".", "--B", "0.05", "--U", "20:80:4"}, .Changed = RCathode},
    {.Name = "sweep-vo-json",
     .Args = {"sweep", "--separator", ".", "--B", "0.05", "--Vo", "0:20:3", "--json"},
     .Changed = RCathode},
    {.Name = "sweep-angle",
     .Args = {"sweep", "--separator", ".", "--B", "0.05", "--Angle", "-1:1:3"},
     .Changed = RCathode},
    {"sweep-downwards", {"sweep", "--separator", ".", "--B", "0.1:-0.1:5", "--max-passes", "2000"}},
    {.Name = "sweep-png",
     .Args = {"sweep", "--separator", ",", "--B", "0:0,05:2", "--png", "sweep.png"},
     .Files = {"sweep.png"}},
    {.Name = "sweep-svg",
     .Args = {"sweep", "--separator", ",", "--B", "0:0,05:2", "--png", "sweep.png", "--svg", "sweep.svg"},
     .Files = {"sweep.png", "sweep.svg"},
     .Changed = "the picture gained the colour bar's band (its stops at k/8, ticks, the quantity with its unit) and "
                "the caption under the drawing area"},
    {"sweep-failed-rows", {"sweep", "--separator", ".", "--B", "0:2e306:3"}},
    {"sweep-failed-rows-json", {"sweep", "--separator", ".", "--B", "0:2e306:3", "--json"}},
    {.Name = "sweep-no-pass",
     .Args = {"sweep", "--separator", ",", "--B", "0:0,1:2", "--max-passes", "0"},
     .Changed = "gave R 0 for electrons at their start, R 0.2"},
    {"sweep-one-value", {"sweep", "--separator", ".", "--B", "0.05:0.050:1"}},
    {"sweep-bad-end", {"sweep", "--separator", ".", "--B", "0:abc:3"}},
    {"sweep-bad-other-box", {"sweep", "--separator", ".", "--B", "0:1:3", "--U", "u"}},
    {.Name = "sweep-small-values",
     .Args = {"sweep", "--separator", ".", "--B", "0:0.00005:3", "--max-passes", "5"},
     .Changed = "the rows' numbers in plain decimal (0.000025, not 2.5e-05)"},
    {"sweep-small-values-json", {"sweep", "--separator", ".", "--B", "0:0.00005:3", "--max-passes", "5", "--json"}},
};

fs::path GoldenDir() { return fs::path(ELECTRON_GOLDEN_DIR); }

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  ASSERT_TRUE(file.flush()) << path;
}

/// Where a wrong usage's message ends and the usage starts on stderr.
constexpr std::string_view UsageStart = "\n\nUsage: electron-trace ";

/// The stderr a case records: a wrong usage's message line and a mark that
/// the usage followed, unless the case keeps the whole usage.
std::string RecordedErr(const TGoldenCase& c, const std::string& err) {
  const std::size_t usage = err.find(UsageStart);
  if (c.FullUsage || usage == std::string::npos) return err;
  return err.substr(0, usage + 1) + "(the usage follows)\n";
}

/// "status N", then stdout and stderr each as "<name> <length>", a line
/// break, the bytes and a line break: any bytes, and readable in a diff.
std::string Expected(const TGoldenCase& c, const TToolRun& run) {
  const std::string err = RecordedErr(c, run.Err);
  return "status " + std::to_string(run.Status) + "\nstdout " + std::to_string(run.Out.size()) + "\n" + run.Out +
         "\nstderr " + std::to_string(err.size()) + "\n" + err + "\n";
}

/// The recorded file a case's file is kept in: "<case>.<file>", folders flattened.
fs::path GoldenFile(const TGoldenCase& c, std::string file) {
  std::replace(file.begin(), file.end(), '/', '-');
  return GoldenDir() / (c.Name + "." + file);
}

void Prepare(const TGoldenCase& c, const fs::path& folder) {
  for (const std::string& before : c.Before) {
    if (before.back() == '/') {
      fs::create_directories(folder / before);
      continue;
    }
    if (const auto arrow = before.find("->"); arrow != std::string::npos) {
      fs::create_symlink(before.substr(arrow + 2), folder / before.substr(0, arrow));
      continue;
    }
    const auto colon = before.find(':');
    fs::copy_file(GoldenDir() / before.substr(colon + 1), folder / before.substr(0, colon));
  }
}

TToolRun RunCase(const TGoldenCase& c, const fs::path& folder, const std::string& program) {
  TRunSettings settings;
  settings.Program = program;
  // Locale-neutral unless the case says otherwise; a case's settings go over these.
  settings.Environment = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"};
  settings.Environment.insert(settings.Environment.end(), c.Environment.begin(), c.Environment.end());
  settings.Directory = folder.string();
  settings.Stdout = c.Stdout;
  settings.FileSizeLimit = c.FileSizeLimit;
  return RunTool(c.Args, settings);
}

void Record(const TGoldenCase& c, const char* program) {
  const TScratchFolder folder("electron-trace-golden-" + c.Name);
  Prepare(c, folder.Path());
  const TToolRun run = RunCase(c, folder.Path(), program);
  WriteFile(GoldenDir() / (c.Name + ".expected"), Expected(c, run));
  for (const std::string& file : c.Files) {
    fs::remove(GoldenFile(c, file));
    if (fs::is_regular_file(folder.Path() / file)) fs::copy_file(folder.Path() / file, GoldenFile(c, file));
  }
}

void ExpectSameFile(const fs::path& expected, const fs::path& actual) {
  ASSERT_TRUE(fs::is_regular_file(actual)) << actual << " was not written";
  if (actual.extension() != ".png") {
    EXPECT_TRUE(ReadFile(expected) == ReadFile(actual)) << actual << " differs from " << expected;
    return;
  }
  const TPngImage want = ReadPng(expected.string()), got = ReadPng(actual.string());
  ASSERT_NE(0, want.Width) << expected;
  EXPECT_EQ(want.Width, got.Width);
  EXPECT_EQ(want.Height, got.Height);
  EXPECT_TRUE(want.Rgb == got.Rgb) << actual << " has other pixels than " << expected;
}

/// A case is shown by its name, not its bytes.
void PrintTo(const TGoldenCase& c, std::ostream* os) { *os << c.Name; }

class GoldenCase : public testing::TestWithParam<TGoldenCase> {};

TEST_P(GoldenCase, Matches) {
  const TGoldenCase& c = GetParam();
#ifdef _WIN32
  if (c.PosixOnly) GTEST_SKIP() << "needs a POSIX system";
#endif
  if (const char* program = std::getenv("GOLDEN_RECORD")) return Record(c, program);

  const TScratchFolder folder("electron-trace-golden-" + c.Name);
  Prepare(c, folder.Path());
  const TToolRun run = RunCase(c, folder.Path(), ELECTRON_TRACE_PATH);
  const std::string expected = ReadFile(GoldenDir() / (c.Name + ".expected"));
  ASSERT_FALSE(expected.empty()) << "nothing recorded for " << c.Name;
  // One comparison, so a huge text is not printed twice; the parts then say where.
  if (expected != Expected(c, run)) {
    ADD_FAILURE() << "expected:\n" << expected.substr(0, 4000) << "\ngot:\n" << Expected(c, run).substr(0, 4000);
  }
  for (const std::string& file : c.Files) {
    if (fs::exists(GoldenFile(c, file))) {
      ExpectSameFile(GoldenFile(c, file), folder.Path() / file);
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / file))) << file << " should not be there";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenCase, testing::ValuesIn(Cases), CaseName<TGoldenCase>);

}  // namespace

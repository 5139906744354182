// The plotted positions as CSV, written as the run goes.
#include "csv_file.h"

#include <charconv>

#include "number_text.h"

namespace {

/// The CSV goes to its file in pieces of about this size.
constexpr std::size_t CsvBufferSize = 1 << 20;
/// Room for one CSV line: three integers of at most 20 characters, seven
/// numbers, nine commas and the line break.
constexpr std::size_t MaxCsvLine = 3 * 20 + 7 * MaxNumberLength + 10;

char* WriteInteger(char* out, std::int64_t value) { return std::to_chars(out, out + 20, value).ptr; }

}  // namespace

TCsvWriter::TCsvWriter(TOutputFile& file) : file_(file) {
  buffer_.reserve(CsvBufferSize + MaxCsvLine);
  buffer_ = "pass,X,Y,column,row,time,Vx,Vy,E,L\n";
}

void TCsvWriter::Line(std::int64_t pass, double X, double Y, TPixelPos pixel, const TPassValues& values) {
  char line[MaxCsvLine];
  char* end = WriteInteger(line, pass);
  *end++ = ',';
  end = WriteNumber(end, X);
  *end++ = ',';
  end = WriteNumber(end, Y);
  *end++ = ',';
  end = WriteInteger(end, pixel.Column);
  *end++ = ',';
  end = WriteInteger(end, pixel.Row);
  for (const double value : {values.Time, values.Vx, values.Vy, values.E, values.L}) {
    *end++ = ',';
    end = WriteNumber(end, value);
  }
  *end++ = '\n';
  buffer_.append(line, end);
  if (buffer_.size() >= CsvBufferSize) Flush();
}

void TCsvWriter::Flush() {
  file_.Write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void TCsvWriter::End() { Flush(); }

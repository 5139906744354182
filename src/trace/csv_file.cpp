// Writing the CSV of plotted positions through a large stdio buffer.
#include "csv_file.h"

#include <cerrno>
#include <charconv>

#include "numbers.h"

namespace {

constexpr std::size_t BufferSize = 1 << 20;

char* WriteInteger(char* out, std::int64_t value) { return std::to_chars(out, out + 24, value).ptr; }

}  // namespace

TCsvFile::TCsvFile(std::string path) : path_(std::move(path)), file_(std::fopen(path_.c_str(), "wb")) {
  if (!file_) {
    errno_ = errno;
    throw EFileError(Failure());
  }
  std::setvbuf(file_.get(), nullptr, _IOFBF, BufferSize);
  static constexpr char Header[] = "pass,X,Y,column,row\n";
  if (std::fwrite(Header, 1, sizeof Header - 1, file_.get()) != sizeof Header - 1) errno_ = errno;
}

void TCsvFile::Line(std::int64_t pass, double X, double Y, TPixelPos pixel) {
  char line[128];
  char* end = WriteInteger(line, pass);
  *end++ = ',';
  end = WriteShortest(end, X);
  *end++ = ',';
  end = WriteShortest(end, Y);
  *end++ = ',';
  end = WriteInteger(end, pixel.Column);
  *end++ = ',';
  end = WriteInteger(end, pixel.Row);
  *end++ = '\n';
  const auto length = std::size_t(end - line);
  if (std::fwrite(line, 1, length, file_.get()) != length && errno_ == 0) errno_ = errno ? errno : EIO;
}

std::string TCsvFile::Close() {
  if (file_ && std::fclose(file_.release()) != 0 && errno_ == 0) errno_ = errno ? errno : EIO;
  return errno_ == 0 ? "" : Failure();
}

std::string TCsvFile::Failure() const {
  return CannotWrite("CSV", path_, errno_);
}

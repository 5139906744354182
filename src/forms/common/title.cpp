// The application's title from its file name, and the lower case of the
// common alphabets it needs.
#include "title.h"

#include "application.h"
#include "utf8.h"

namespace {

/// A run of capitals, each `Delta` before its small letter; with `Alternate`
/// only every other code point from `First` is a capital.
struct TCapitals {
  char32_t First, Last;
  int Delta;
  bool Alternate;
};
constexpr TCapitals Capitals[] = {
    {0x0041, 0x005A, 32, false},   {0x00C0, 0x00D6, 32, false},   {0x00D8, 0x00DE, 32, false},
    {0x0100, 0x012F, 1, true},     {0x0130, 0x0130, -199, false},  // dotted I to i
    {0x0132, 0x0137, 1, true},     {0x0139, 0x0148, 1, true},     {0x014A, 0x0177, 1, true},
    {0x0178, 0x0178, -121, false},  // Y with diaeresis to its small letter in Latin-1
    {0x0179, 0x017E, 1, true},     {0x0386, 0x0386, 38, false},   {0x0388, 0x038A, 37, false},
    {0x038C, 0x038C, 64, false},   {0x038E, 0x038F, 63, false},   {0x0391, 0x03A1, 32, false},
    {0x03A3, 0x03AB, 32, false},   {0x0400, 0x040F, 80, false},   {0x0410, 0x042F, 32, false},
    {0x0460, 0x0481, 1, true},     {0x048A, 0x04BF, 1, true},     {0x04C0, 0x04C0, 15, false},
    {0x04C1, 0x04CE, 1, true},     {0x04D0, 0x052F, 1, true},     {0x0531, 0x0556, 48, false},
    {0xFF21, 0xFF3A, 32, false},
};

}  // namespace

char32_t ToLower(char32_t c) {
  for (const TCapitals& run : Capitals) {
    if (c < run.First || c > run.Last) continue;
    if (run.Alternate && (c - run.First) % 2 != 0) return c;
    return char32_t(int(c) + run.Delta);
  }
  return c;
}

std::string TitleFromFileName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::u32string title = DecodeUtf8(name.substr(0, name.find('.')));
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = ToLower(title[i]);
  return EncodeUtf8(title);
}

// The tool's JSON written out: compact, keys in their order, numbers as
// JsonNumberText gives them.
#include "json_text.h"

#include "number_text.h"

namespace {

using nlohmann::json;

/// Writes `value` compactly, objects in their keys' order, numbers as JsonNumberText.
void Write(const json& value, std::string& out) {
  switch (value.type()) {
    case json::value_t::object: {
      out += '{';
      for (auto item = value.begin(); item != value.end(); ++item) {
        if (item != value.begin()) out += ',';
        out += json(item.key()).dump();
        out += ':';
        Write(item.value(), out);
      }
      out += '}';
      break;
    }
    case json::value_t::array: {
      out += '[';
      for (auto element = value.begin(); element != value.end(); ++element) {
        if (element != value.begin()) out += ',';
        Write(*element, out);
      }
      out += ']';
      break;
    }
    case json::value_t::number_float:
      out += JsonNumberText(value.get<double>());
      break;
    default:
      out += value.dump();
  }
}

}  // namespace

std::string JsonText(const json& value) {
  std::string text;
  Write(value, text);
  return text;
}

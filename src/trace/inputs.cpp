// The boxes' texts converted in the window's order.
#include "inputs.h"

#include "str_to_float.h"

const TBox* FindBox(std::string_view name) {
  for (const TBox& box : Boxes) {
    if (name == box.Name) return &box;
  }
  return nullptr;
}

TSimInput ConvertInputs(const TInputTexts& texts, std::string_view separator, const TBox* without) {
  TSimInput input;
  for (const TBox& box : Boxes) {
    // `without` is matched by address, so it must point into Boxes, as FindBox's result does; a
    // copy of a box would not be skipped.
    if (&box != without) input.*box.Value = StrToFloat(texts.*box.Text, separator);
  }
  return input;
}

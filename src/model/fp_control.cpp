// The x87 control word through the unit's own instructions.
#include "fp_control.h"

std::uint16_t UnitControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void SetUnitControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

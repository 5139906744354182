// A form's description as data: the window's entries and one row per
// control, read by one loop when the form is created.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "button.h"
#include "edit.h"
#include "form.h"
#include "label.h"
#include "paint_box.h"

/// The form's field that receives a control; the field's type is the
/// control's class.
template <class TF>
using TControlField = std::variant<TLabel* TF::*, TEdit* TF::*, TButton* TF::*, TPaintBox* TF::*>;

template <class TF>
struct TControlRow {
  TControlField<TF> Field;
  std::string_view Name;
  TBounds Bounds;              ///< in the window's client area, at design size
  std::string_view Text;       ///< caption or text
  std::optional<TFont> Font;   ///< none: the window's font
  int TabOrder = NoTabStop;
  void (TF::*OnClick)(TObject* Sender) = nullptr;
};

/// What every control kind reads from its row.
struct TControlDesc {
  std::string_view Name;
  TBounds Bounds;
  std::string_view Text;
  const TFont* Font;  ///< nullptr: the window's font
  int TabOrder;
};

/// Creates a control of kind TC (TLabel, TEdit, TButton or TPaintBox) from
/// its row: name, font, tab order, text and place the same way for each,
/// and what only the kind has.
template <class TC>
TC* CreateControl(TForm& form, const TControlDesc& desc);

template <class TF, class TC>
void LoadControl(TF& form, const TControlRow<TF>& row, TC* TF::*field) {
  const TControlDesc desc{row.Name, row.Bounds, row.Text, row.Font ? &*row.Font : nullptr, row.TabOrder};
  TC* control = CreateControl<TC>(form, desc);
  form.*field = control;
  if constexpr (std::is_same_v<TC, TButton>) {
    if (row.OnClick)
      control->OnClick = [&form, handler = row.OnClick](TObject* sender) { (form.*handler)(sender); };
  }
}

/// Builds `form` from its description, controls in the rows' order.
template <class TF>
void LoadForm(TF& form, const TFormProperties& properties, std::span<const TControlRow<TF>> rows) {
  form.LoadProperties(properties);
  for (const TControlRow<TF>& row : rows)
    std::visit([&](auto field) { LoadControl(form, row, field); }, row.Field);
  form.ApplyTabOrder();
}

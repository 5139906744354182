// The helpers that create each kind of control from its row.
#include "form_description.h"

#include <string>

namespace {

/// A control of kind TC from its row: name, font and tab order, which every
/// kind takes the same way; then `setUp`, what only its kind takes; then its
/// place.
template <class TC, class TSetUp>
TC* NewControl(TForm& form, const TControlDesc& desc, TSetUp setUp) {
  TC* control = form.Add<TC>(std::string(desc.Name));
  control->SetParentFont(desc.Font == nullptr);
  control->SetFont(desc.Font ? form.Scaled(*desc.Font) : form.Font());
  control->SetTabOrder(desc.TabOrder);
  setUp(*control);
  const TBounds& b = desc.Bounds;
  control->SetBounds(form.Scaled(b.Left), form.Scaled(b.Top), form.Scaled(b.Width), form.Scaled(b.Height));
  return control;
}

}  // namespace

TLabel* CreateControl(TForm& form, const TControlDesc& desc, TLabel*) {
  return NewControl<TLabel>(form, desc, [&](TLabel& label) { label.SetCaption(std::string(desc.Text)); });
}

TEdit* CreateControl(TForm& form, const TControlDesc& desc, TEdit*) {
  return NewControl<TEdit>(form, desc, [&](TEdit& edit) { edit.SetText(std::string(desc.Text)); });
}

TButton* CreateControl(TForm& form, const TControlDesc& desc, TButton*) {
  return NewControl<TButton>(form, desc, [&](TButton& button) { button.SetCaption(std::string(desc.Text)); });
}

TPaintBox* CreateControl(TForm& form, const TControlDesc& desc, TPaintBox*) {
  auto* box = NewControl<TPaintBox>(form, desc, [&](TPaintBox& area) {
    area.SetColor(form.Color());  // a paint box takes its colour from the window
    area.SetPictureSize(desc.Bounds.Width, desc.Bounds.Height);
  });
  box->Erase();
  return box;
}

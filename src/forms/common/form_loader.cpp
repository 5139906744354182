// The helpers that create each kind of control from its row.
#include "form_description.h"

#include <string>

namespace {

/// Name, font and tab order, which every kind takes the same way.
template <class TC>
TC* NewControl(TForm& form, const TControlDesc& desc) {
  TC* control = form.Add<TC>(std::string(desc.Name));
  control->SetParentFont(desc.Font == nullptr);
  control->SetFont(desc.Font ? form.Scaled(*desc.Font) : form.Font());
  control->SetTabOrder(desc.TabOrder);
  return control;
}

void Place(TForm& form, TControl& control, const TBounds& b) {
  control.SetBounds(form.Scaled(b.Left), form.Scaled(b.Top), form.Scaled(b.Width), form.Scaled(b.Height));
}

}  // namespace

TLabel* CreateControl(TForm& form, const TControlDesc& desc, TLabel*) {
  auto* label = NewControl<TLabel>(form, desc);
  label->SetCaption(std::string(desc.Text));
  Place(form, *label, desc.Bounds);
  return label;
}

TEdit* CreateControl(TForm& form, const TControlDesc& desc, TEdit*) {
  auto* edit = NewControl<TEdit>(form, desc);
  edit->SetText(std::string(desc.Text));
  Place(form, *edit, desc.Bounds);
  return edit;
}

TButton* CreateControl(TForm& form, const TControlDesc& desc, TButton*) {
  auto* button = NewControl<TButton>(form, desc);
  button->SetCaption(std::string(desc.Text));
  Place(form, *button, desc.Bounds);
  return button;
}

TPaintBox* CreateControl(TForm& form, const TControlDesc& desc, TPaintBox*) {
  auto* box = NewControl<TPaintBox>(form, desc);
  box->SetColor(form.Color());  // a paint box takes its colour from the window
  box->SetPictureSize(desc.Bounds.Width, desc.Bounds.Height);
  Place(form, *box, desc.Bounds);
  box->Erase();
  return box;
}

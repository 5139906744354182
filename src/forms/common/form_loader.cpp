// The one helper that creates each kind of control from its row.
#include "form_description.h"

#include <string>

namespace {

void Place(TForm& form, TControl& control, const TBounds& b) {
  control.SetBounds(form.Scaled(b.Left), form.Scaled(b.Top), form.Scaled(b.Width), form.Scaled(b.Height));
}

}  // namespace

template <class TC>
TC* CreateControl(TForm& form, const TControlDesc& desc) {
  TC* control = form.Add<TC>(std::string(desc.Name));
  control->SetParentFont(desc.Font == nullptr);
  control->SetFont(desc.Font ? form.Scaled(*desc.Font) : form.Font());
  control->SetTabOrder(desc.TabOrder);
  if constexpr (std::is_same_v<TC, TEdit>) control->SetText(std::string(desc.Text));
  if constexpr (std::is_same_v<TC, TLabel> || std::is_same_v<TC, TButton>) control->SetCaption(std::string(desc.Text));
  if constexpr (std::is_same_v<TC, TPaintBox>) {
    control->SetColor(form.Color());  // a paint box takes its colour from the window
    control->SetPictureSize(desc.Bounds.Width, desc.Bounds.Height);
  }
  Place(form, *control, desc.Bounds);
  if constexpr (std::is_same_v<TC, TPaintBox>) control->Erase();
  return control;
}

template TLabel* CreateControl<TLabel>(TForm&, const TControlDesc&);
template TEdit* CreateControl<TEdit>(TForm&, const TControlDesc&);
template TButton* CreateControl<TButton>(TForm&, const TControlDesc&);
template TPaintBox* CreateControl<TPaintBox>(TForm&, const TControlDesc&);

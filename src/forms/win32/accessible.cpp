// The controls' accessible name and description through the system's
// annotation service (IAccPropServices), which the standard accessible
// object of each window then reports: Edit's own name would otherwise be the
// label created before it, not its row's caption.
#include <initguid.h>

#include "control_impl.h"
#include "wide.h"

#include <oleacc.h>

namespace {

/// The service's class, which MinGW-w64's import libraries leave out.
constexpr CLSID AccPropServicesClass = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

/// The service, made once for the program's thread; nullptr where the
/// system offers none (then the names are kept only in the layer).
IAccPropServices* PropServices() {
  static IAccPropServices* services = [] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // S_FALSE when it was already
    IAccPropServices* made = nullptr;
    if (FAILED(CoCreateInstance(AccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&made))))
      made = nullptr;
    return made;
  }();
  return services;
}

bool Annotate(HWND handle, const MSAAPROPID& property, const std::string& text) {
  IAccPropServices* services = PropServices();
  return services &&
         SUCCEEDED(services->SetHwndPropStr(handle, DWORD(OBJID_CLIENT), CHILDID_SELF, property, Wide(text).c_str()));
}

}  // namespace

void TControl::SetAccessibleName(const std::string& name) {
  impl_->AccessibleName = name;
  impl_->Annotated = Annotate(impl_->Handle, PROPID_ACC_NAME, name);
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, impl_->Handle, OBJID_CLIENT, CHILDID_SELF);
}

void TControl::SetAccessibleDescription(const std::string& description) {
  impl_->AccessibleDescription = description;
  impl_->Annotated = Annotate(impl_->Handle, PROPID_ACC_DESCRIPTION, description) && impl_->Annotated;
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, impl_->Handle, OBJID_CLIENT, CHILDID_SELF);
}

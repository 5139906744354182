// The picture menu over TrackPopupMenu, and its keys read from the message
// loop before the dialog manager, which would pass them by.
#include "context_menu.h"

#include "button.h"
#include "control_impl.h"
#include "form.h"
#include "paint_box.h"
#include "picture_menu.h"
#include "wide.h"

namespace {

bool Held(int key) { return GetKeyState(key) < 0; }

/// The layer's button a key message is for, nullptr for any other window.
TControl* ButtonOf(HWND handle) {
  TControl* control = ControlOf(handle);
  return dynamic_cast<TButton*>(control);
}

}  // namespace

void ShowPictureMenu(TPaintBox& box, POINT where) {
  HMENU menu = CreatePopupMenu();
  for (const TPictureMenuItem& item : PictureMenu)
    AppendMenuW(menu,
                MF_STRING | (PictureCommandEnabled(box, item.Command) ? 0 : MF_GRAYED) |
                    (PictureCommandChecked(box, item.Command) ? MF_CHECKED : 0),
                UINT_PTR(item.Command) + 1, Wide(item.Caption).c_str());
  const HWND owner = GetAncestor(HandleOf(box), GA_ROOT);
  const int chosen = int(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, int(where.x),
                                        int(where.y), 0, owner, nullptr));
  DestroyMenu(menu);
  if (chosen > 0) RunPictureCommand(box, TPictureCommand(chosen - 1));
}

bool PictureKey(const MSG& message) {
  const bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  const bool keyUp = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
  if (!keyDown && !keyUp) return false;
  TControl* button = ButtonOf(message.hwnd);
  if (!button) return false;
  TPaintBox* box = PictureArea(*static_cast<TForm*>(ControlOf(GetParent(message.hwnd))));
  if (!box) return false;
  const bool control = Held(VK_CONTROL), shift = Held(VK_SHIFT), alt = Held(VK_MENU);
  const WPARAM key = message.wParam;
  const bool menuKey = (key == VK_APPS && !control && !shift && !alt) || (key == VK_F10 && shift && !control && !alt);
  // Their release is the menu's too: the system would take F10's for its
  // own menu, and the menu key's for a second context menu.
  if (keyUp) return menuKey;
  if (menuKey) {
    RECT r{};
    GetWindowRect(message.hwnd, &r);
    ShowPictureMenu(*box, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return true;
  }
  if (key == 'C' && control && !shift && !alt) {
    RunPictureCommand(*box, TPictureCommand::Copy);
    return true;
  }
  return false;
}

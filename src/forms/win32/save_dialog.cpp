// The save dialog over GetSaveFileNameW, the system's own.
#include <string>

#include "control_impl.h"
#include "picture_backend.h"
#include "picture_menu.h"
#include "wide.h"

#include <commdlg.h>

std::optional<std::string> AskPictureFileName() {
  // Room for the longest path the system takes.
  std::wstring name(32768, L'\0');
  const std::wstring title = Wide(SavePictureTitle);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = L"PNG image (*.png)\0*.png\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = DWORD(name.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"png";
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  name.resize(name.find(L'\0'));
  return Utf8(name);
}

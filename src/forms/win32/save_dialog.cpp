// The save dialog over GetSaveFileNameW, the system's own.
#include <string>

#include "control_impl.h"
#include "picture_backend.h"
#include "picture_menu.h"
#include "wide.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace {

/// "PNG image (*.png)\0*.png\0...\0": each type's description and pattern.
std::wstring Filter(std::span<const TPictureFileType> types) {
  std::wstring filter;
  for (const TPictureFileType& type : types) {
    filter += Wide(type.Description) + L'\0';
    filter += L"*." + Wide(type.Extension) + L'\0';
  }
  return filter;
}

}  // namespace

std::optional<TPictureFileChoice> AskPictureFileName(const std::string& folder, const std::string& proposed,
                                                     std::span<const TPictureFileType> types) {
  // Room for the longest path the system takes, the proposed name first.
  std::wstring name = Wide(proposed);
  name.resize(32768, L'\0');
  const std::wstring title = Wide(SavePictureTitle), filter = Filter(types), start = Wide(folder);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = DWORD(name.size());
  dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  dialog.lpstrTitle = title.c_str();
  // No default extension: the system would take "B=0.05 U=50" for a name
  // of type ".05 U=50"; the shared rule appends the chosen type's.
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  name.resize(name.find(L'\0'));
  const std::size_t chosen =
      dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= types.size() ? dialog.nFilterIndex - 1 : 0;
  return TPictureFileChoice{Utf8(name), types[chosen].Type};
}

std::string PicturesFolder() {
  wchar_t* path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &path))) folder = Utf8(path);
  CoTaskMemFree(path);
  return folder;
}

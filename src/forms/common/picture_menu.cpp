// The picture menu's commands, whatever toolkit shows the menu: the
// clipboard and the save dialog are the toolkit's, the PNG and the SVG the
// tool's, written whole or not at all.
#include "picture_menu.h"

#include <filesystem>

#include "application.h"
#include "backend.h"
#include "paint_box.h"
#include "picture_backend.h"
#include "png_file.h"

namespace {

namespace fs = std::filesystem;

fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

/// The folder the dialog opens in: the one last saved to while the program
/// runs, the Pictures folder before that.
std::string& SaveFolder() {
  static std::string folder = PicturesFolder();
  return folder;
}

/// The dialog names the file it asked about; a type appended after it makes
/// another name, which the user is asked about here.
bool MayWrite(const std::string& chosen, const std::string& path) {
  std::error_code error;
  if (path == chosen || !fs::exists(FromUtf8(path), error)) return true;
  return Application->Ask(Utf8Of(FromUtf8(path).filename()) + " already exists.\nDo you want to replace it?");
}

void Write(const TPaintBox& box, TPictureType type, const std::string& path) {
  if (type == TPictureType::Svg) {
    TOutputFile file(path, "SVG");
    file.Write(box.Notes().Svg.data(), box.Notes().Svg.size());
    file.Commit();
    return;
  }
  TOutputFile file(path, "PNG");
  SavePng(box.Canvas(), file);
}

/// Save Picture As: PNG always, SVG when the program gave the picture as one.
void SavePicture(const TPaintBox& box) {
  const std::size_t types = box.Notes().Svg.empty() ? 1 : PictureFileTypes.size();
  const std::optional<TPictureFileChoice> choice =
      AskPictureFileName(SaveFolder(), ProposedPictureName(box.Notes().FileStem, TPictureType::Png),
                         std::span(PictureFileTypes).first(types));
  if (!choice) return;
  const std::string path = WithExtension(choice->Path, PictureFileType(choice->Type).Extension);
  if (!MayWrite(choice->Path, path)) return;
  Write(box, choice->Type, path);
  SaveFolder() = Utf8Of(FromUtf8(path).parent_path());
}

}  // namespace

bool PictureCommandEnabled(const TPaintBox& box, TPictureCommand command) {
  return command != TPictureCommand::Details || !box.Notes().Details.empty();
}

bool PictureCommandChecked(const TPaintBox& box, TPictureCommand command) {
  return command == TPictureCommand::SlowMotion && box.SlowMotion();
}

void RunPictureCommand(TPaintBox& box, TPictureCommand command) {
  try {
    switch (command) {
      case TPictureCommand::Copy:
        PutPictureOnClipboard(box.Canvas(), box.Notes().Svg);
        break;
      case TPictureCommand::SaveAs:
        SavePicture(box);
        break;
      case TPictureCommand::Details:
        // Whole: the program's own text of a few lines, longer than an
        // error's that the display shortens.
        if (!box.Notes().Details.empty())
          ShowMessageBox(Application->Title(), box.Notes().Details, TBoxIcon::Information);
        break;
      case TPictureCommand::SlowMotion:
        box.SetSlowMotion(!box.SlowMotion());
        break;
    }
  } catch (...) {
    Application->HandleException(&box);
  }
}

TPaintBox* PictureArea(const TForm& form) {
  for (const auto& control : form.Components())
    if (auto* box = dynamic_cast<TPaintBox*>(control.get())) return box;
  return nullptr;
}

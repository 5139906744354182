// The picture menu's commands, whatever toolkit shows the menu: the
// clipboard and the save dialog are the toolkit's, the PNG is the tool's,
// written whole or not at all.
#include "picture_menu.h"

#include "application.h"
#include "paint_box.h"
#include "picture_backend.h"
#include "png_file.h"

void RunPictureCommand(TPaintBox& box, TPictureCommand command) {
  try {
    switch (command) {
      case TPictureCommand::Copy:
        PutPictureOnClipboard(box.Canvas());
        break;
      case TPictureCommand::SaveAs:
        if (const std::optional<std::string> path = AskPictureFileName()) {
          TOutputFile file(*path, "PNG");
          SavePng(box.Canvas(), file);
        }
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

// The drawing area's context menu, the same on every toolkit: "Copy" puts
// the picture on the clipboard, "Save Picture As…" writes it to a PNG or SVG
// file the user names, "Details…" tells what the last run did, "Slow
// Motion" has the next runs drawn slowly. The picture
// is taken in the design's pixels, as the tool's --png writes it, whatever
// the screen's scale.
#pragma once

#include <array>
#include <string_view>

class TForm;
class TPaintBox;

enum class TPictureCommand { Copy, SaveAs, Details, SlowMotion };

struct TPictureMenuItem {
  TPictureCommand Command;
  std::string_view Caption;  ///< "&" before the item's access key
  bool Check = false;        ///< a setting shown checked while on
};

/// The menu's items in their order.
inline constexpr std::array<TPictureMenuItem, 4> PictureMenu{{
    {TPictureCommand::Copy, "&Copy"},
    {TPictureCommand::SaveAs, "Save Picture &As\u2026"},
    {TPictureCommand::Details, "&Details\u2026"},
    {TPictureCommand::SlowMotion, "Slow &Motion", true},
}};

/// The save dialog's title.
inline constexpr std::string_view SavePictureTitle = "Save Picture As";

/// Whether the item can be chosen now: Details only while the picture has
/// them (after a Start, until a Clear).
bool PictureCommandEnabled(const TPaintBox& box, TPictureCommand command);
/// Whether a check item's setting is on.
bool PictureCommandChecked(const TPaintBox& box, TPictureCommand command);

/// Runs a command on the picture of `box`. An error (a file that cannot be
/// written, a clipboard that cannot be had) goes to the application's error
/// display; the picture stays as it is, and so does a file not written.
void RunPictureCommand(TPaintBox& box, TPictureCommand command);

/// The drawing area the keyboard's Copy and menu act on from a button of
/// `form`: its first; nullptr when it has none.
TPaintBox* PictureArea(const TForm& form);

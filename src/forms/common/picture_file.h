// The picture files the save dialog offers, and how a typed name becomes the
// file written: the rules both toolkits' dialogs follow.
#pragma once

#include <array>
#include <string>
#include <string_view>

enum class TPictureType { Png, Svg };

struct TPictureFileType {
  TPictureType Type;
  std::string_view Description;  ///< as the dialog lists it, with its pattern
  std::string_view Extension;    ///< without the dot
};

/// The dialog's types in their order; the first is chosen at first.
inline constexpr std::array<TPictureFileType, 2> PictureFileTypes{{
    {TPictureType::Png, "PNG image (*.png)", "png"},
    {TPictureType::Svg, "SVG image (*.svg)", "svg"},
}};

/// The file type of `type`.
const TPictureFileType& PictureFileType(TPictureType type);

/// `name` with ".extension" appended unless it ends with it already, in any
/// case: a dot inside the name ("B=0.05 U=50") is no type of its own.
std::string WithExtension(const std::string& name, std::string_view extension);

/// The name the dialog proposes for a picture of `stem` ("electron B=0,05
/// U=50 Vo=10 Angle=0"), or "electron" without one, with the type's extension.
std::string ProposedPictureName(const std::string& stem, TPictureType type);

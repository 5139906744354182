// A canvas as a PNG of 8-bit RGB: the picture the tool saves with --png and
// the window saves and puts on the clipboard, the same bytes in each.
#pragma once

#include <vector>

#include "canvas.h"
#include "output_file.h"

/// The canvas encoded as a PNG file's bytes; none when the encoder cannot
/// get memory.
std::vector<char> PngBytes(const TCanvas& canvas);

/// Writes the canvas as a PNG into `file`, for the caller to commit; throws
/// EFileError when the encoder has no memory.
void WritePng(const TCanvas& canvas, TOutputFile& file);
/// Writes the canvas as a PNG into `file` and commits it; throws EFileError.
void SavePng(const TCanvas& canvas, TOutputFile& file);

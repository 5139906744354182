// The stored description of the main window.
#pragma once

#include <span>

#include "Unit1.h"
#include "form_description.h"

extern const TFormProperties Form1Properties;
extern const std::span<const TControlRow<TForm1>> Form1Controls;

// The window needs a desktop session; without one the program says so in one
// line and exits with status 1, instead of Qt's abort and its advice to
// reinstall.
#pragma once

/// Exits (status 1) when nothing names a place for the window: no
/// QT_QPA_PLATFORM, no -platform argument, no DISPLAY and no WAYLAND_DISPLAY.
void RequireDesktopSession(int argc, char** argv);

/// While it lives, the toolkit's messages are held back; if the toolkit
/// cannot start (a display named but out of reach), the program exits with
/// status 1 and one line, otherwise the messages are passed on when it ends.
class TToolkitStart {
 public:
  explicit TToolkitStart(const char* program);
  ~TToolkitStart();
  TToolkitStart(const TToolkitStart&) = delete;
  TToolkitStart& operator=(const TToolkitStart&) = delete;
};

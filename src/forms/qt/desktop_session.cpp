// The check for a desktop session before the toolkit starts, and the one line
// said when there is none.
#include "desktop_session.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Ends the program with one line when no display is named or Qt cannot open it.
// RequireDesktopSession looks before QApplication exists; a TToolkitStart then surrounds its
// construction, queueing Qt's messages in held and replaying them afterwards. Qt's handler is a
// plain function without an object, so this state is file-wide and only one TToolkitStart may live
// at a time.
std::string program = "electron-capacitor";

[[noreturn]] void ExitWithoutDesktopSession(const char* why) {
  std::fprintf(stderr, "%s: needs a desktop session (%s)\n", program.c_str(), why);
  std::fflush(stderr);
  // Quick: the toolkit may be half made, and its statics must not be torn down.
  std::_Exit(1);
}

struct THeldMessage {
  QtMsgType Type;
  QByteArray Category;
  QString Text;
};
std::vector<THeldMessage> held;
QtMessageHandler passOn = nullptr;

// Exits on a fatal message itself, because Qt aborts once the handler returns. The category is
// copied, as the context's pointer may not outlive the call.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) ExitWithoutDesktopSession("the display could not be opened");
  held.push_back({type, context.category ? QByteArray(context.category) : QByteArray(), text});
}

// "/usr/bin/tool" gives "tool"; an empty path leaves the name as it was.
void SetProgram(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (*path) program = slash ? slash + 1 : path;
}

}  // namespace

void RequireDesktopSession(int argc, char** argv) {
  // A variable set to an empty string counts as not set.
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    if (!qEnvironmentVariableIsEmpty(name)) return;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return;
  if (argc > 0) SetProgram(argv[0]);
  ExitWithoutDesktopSession("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

TToolkitStart::TToolkitStart(const char* path) {
  SetProgram(path);
  passOn = qInstallMessageHandler(HoldMessage);
}

TToolkitStart::~TToolkitStart() {
  // Restored before the replay, so a message raised meanwhile cannot grow held during the loop.
  qInstallMessageHandler(passOn);
  for (const THeldMessage& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr,
                                     message.Category.isEmpty() ? nullptr : message.Category.data());
    if (passOn) passOn(message.Type, context, message.Text);
    else qt_message_output(message.Type, context, message.Text);
  }
  held.clear();
}

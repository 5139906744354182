// Running the built electron-trace as a script would, and reading its JSON.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

struct TToolRun {
  int Status = -1;
  std::string Out, Err;
};

/// Runs the program with `args` (and `environment` added to this one's).
inline TToolRun RunTool(const std::vector<std::string>& args, const QStringList& environment = {}) {
  QProcess process;
  QStringList arguments;
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& setting : environment) env.insert(setting.section('=', 0, 0), setting.section('=', 1));
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(ELECTRON_TRACE_PATH), arguments);
  if (!process.waitForFinished(120000)) return {};
  TToolRun run;
  run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Out = process.readAllStandardOutput().toStdString();
  run.Err = process.readAllStandardError().toStdString();
  return run;
}

inline const QJsonObject JsonObject(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

/// A folder for the files a test has the program write.
class ToolFiles : public testing::Test {
 protected:
  std::string File(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
  QTemporaryDir dir;
};

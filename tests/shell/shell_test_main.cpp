// Runs the shell tests on the offscreen platform with a private home, so no display is needed and
// the user's real settings are never touched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  // Two screens side by side, the primary one large enough for the design size: the window's
  // placement is tested on both.
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    const QString config = home.path() + "/screens.json";
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(R"({"screens": [
        {"name": "primary", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96},
        {"name": "second", "x": 1600, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96}]})");
      file.close();
      qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    }
  }
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    const QString folder = home.path() + "/" + variable;
    QDir().mkpath(folder);
    qputenv(variable, folder.toLocal8Bit());
  }
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

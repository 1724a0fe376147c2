// yarrowleaf: the desktop program. One window, Form1; the program ends when it closes.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <utility>

#include "app/window/WindowProgram.h"
#include "platform/sys/DataFiles.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  try {
    yl::TWindowServices services;
    services.DataFolder = yl::platform::UserDataFolder("yarrowleaf");
    yl::TWindowProgram program{std::move(services)};
    program.Window().Show();
    return qt.exec();
  } catch (const std::exception& e) {
    // Only a window that cannot be built gets here; handlers report through the window.
    std::fprintf(stderr, "yarrowleaf: %s\n", e.what());
    return 1;
  }
}

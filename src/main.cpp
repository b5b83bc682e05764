// Velkaro Chase: the program.
#include "platform/app/Program.h"

int main(int argc, char** argv) {
  platform::app::GameHooks hooks;
  hooks.firstScene = "Demo";
  return platform::app::RunProgram(argc, argv, hooks);
}

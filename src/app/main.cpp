/*
 * Runs the game unless parsing the arguments already yields an exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) {
  kagura::AppOptions options;
  if (auto code = kagura::ParseArguments(argc, argv, options)) return *code;
  return kagura::RunGame(options);
}

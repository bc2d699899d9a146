/*
 * Entry point: passes the arguments on and returns RunApplication's exit code.
 */
#include "app/application.h"

int main(int argc, char** argv) {
  return tw::app::RunApplication(argc, argv);
}

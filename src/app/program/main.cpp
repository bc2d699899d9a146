#include "app/program/application.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  // Before anything is written: a file-size limit fails a write (reported, its old file kept),
  // never ends the program midway through a load.
  tw::platform::SurviveFileSizeLimit();
  return tw::app::RunApplication(argc, argv);
}

// The window's entry point: no argument is read (Qt gets the program's name only); the exit code
// is 0.
#include "window/tobri_window.h"

int main(int argc, char** argv) {
  vcl::Application application(argc, argv, tobri::TobriWindow());
  return application.Run();
}

// screenshot_check <png> <width> <height> <r> <g> <b> <a> -- <program> [arguments]
// Runs the program, then checks that it wrote the PNG with that size and
// every pixel of that colour.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The old picture is deleted, the program run in a child process to its end, and only then the new
// picture decoded and compared. The exit status is 0 for a match, 1 for a failed run or picture, 2
// for wrong usage.
int main(int argc, char** argv)
{
  if (argc < 10 || std::strcmp(argv[8], "--") != 0) {
    std::fprintf(stderr, "usage: screenshot_check <png> <width> <height> <r> <g> <b> <a> -- <program> [args]\n");
    return 2;
  }
  const char* png = argv[1];
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  const unsigned char colour[4] = {(unsigned char)std::atoi(argv[4]), (unsigned char)std::atoi(argv[5]),
                                   (unsigned char)std::atoi(argv[6]), (unsigned char)std::atoi(argv[7])};
  // Without this, a picture left by an earlier run could pass for one the program never wrote.
  std::error_code error;
  std::filesystem::remove(png, error);

  const pid_t child = fork();
  if (child == 0) {
    // Returns only on failure; 127 then reaches the parent as a failed run.
    execv(argv[9], argv + 9);
    std::perror("screenshot_check: exec");
    _exit(127);
  }
  int status = 0;
  // A program killed by a signal fails too.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "screenshot_check: the program failed\n");
    return 1;
  }

  int w = 0, h = 0, channels = 0;
  // Four channels are forced, so each pixel takes 4 bytes whatever the file holds.
  unsigned char* pixels = stbi_load(png, &w, &h, &channels, 4);
  if (!pixels) {
    std::fprintf(stderr, "screenshot_check: no PNG at %s\n", png);
    return 1;
  }
  int wrong = 0;
  // Bounded by the decoded size, not the expected one.
  for (int i = 0; i < w * h; ++i)
    if (std::memcmp(pixels + 4 * i, colour, 4) != 0)
      ++wrong;
  stbi_image_free(pixels);
  if (w != width || h != height || wrong) {
    std::fprintf(stderr, "screenshot_check: %d x %d with %d pixels of another colour\n", w, h, wrong);
    return 1;
  }
  return 0;
}

#pragma once
// Permission bits of files and folders, read under a known umask, for the tests of private files.
#include <sys/stat.h>

#include <filesystem>

namespace testsupport {

// The permission bits of a path (0 when it does not exist).
inline unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

// Sets the usual 022 umask for a case and puts the previous one back.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask = 022) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t previous_;
};

}  // namespace testsupport

#pragma once
// A fresh folder for one case's files, removed with everything in it when the object goes.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace testsupport {

// Makes `<temp folder>/<stem>-XXXXXX` at construction; a folder that cannot be made throws, so the case
// fails there naming the pattern and the reason, instead of writing into a path that is not there.
class TempDir {
  public:
    explicit TempDir(std::string_view stem = "hexpop-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            const int error = errno;
            throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                                     std::strerror(error));
        }
        path_ = pattern;
    }
    ~TempDir() { remove(); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }
    operator const std::filesystem::path&() const { return path_; }

    // Removes the folder now (a fixture whose later steps must not find it); the destructor does nothing
    // more.
    void remove() {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
            path_.clear();
        }
    }

  private:
    std::filesystem::path path_;
};

}  // namespace testsupport

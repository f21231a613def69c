// Makes and signs hot-update packages and version indexes.
//   pkgsign keygen PRIVATE.pem PUBLIC.pem        a new Ed25519 key pair
//   pkgsign pack OUT.zip VERSION DIR              a package of the data files under DIR (data/, res/)
//                                                 with an UpdateConfig.json naming VERSION
//   pkgsign sign PRIVATE.pem FILE                 FILE.sig, the signature of FILE
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/native/PackageArchive.h"

namespace {

namespace fs = std::filesystem;

// Replaces the content of out, or leaves it alone when the file cannot be opened. An empty file is
// a success with an empty string.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Overwrites an existing file. A failed open needs no test of its own: the stream stays in its
// failed state and the result is false.
bool writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

int keygen(const std::string& privatePath, const std::string& publicPath) {
    const auto keys = platform::generateEd25519();
    // The checks stop at the first failure, so the public key is not written when the private one
    // could not be.
    if (!keys || !writeFile(privatePath, keys->first) || !writeFile(publicPath, keys->second)) {
        std::cerr << "pkgsign: the key pair cannot be made\n";
        return 1;
    }
    // Sets the mode to exactly 0600, whatever the umask gave; this overload throws if the mode
    // cannot be changed.
    fs::permissions(privatePath, fs::perms::owner_read | fs::perms::owner_write);
    return 0;
}

int pack(const std::string& out, const std::string& version, const std::string& dir) {
    std::vector<platform::ArchiveEntry> entries;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir, ec)) {
        // is_regular_file follows links, so a link to a file would pass without the second test.
        if (!entry.is_regular_file() || entry.is_symlink()) {
            continue;
        }
        // Entry names are relative to dir with forward slashes: DIR/data/a.json becomes
        // data/a.json, the form the prefixes below are matched against.
        const std::string name = fs::relative(entry.path(), dir).generic_string();
        // Only the one at the top of dir matches. It is skipped because a fresh one is appended
        // after the loop, and the package would otherwise hold two.
        if (name == "UpdateConfig.json") {
            continue;
        }
        // An empty result means the name is accepted. A refused name is reported and left out
        // while packing goes on; an unreadable file, by contrast, stops the whole package.
        if (const std::string why = platform::entryNameProblem(name, {"data/", "res/"}, {}); !why.empty()) {
            std::cerr << "pkgsign: " << name << " left out: " << why << "\n";
            continue;
        }
        std::string data;
        if (!readFile(entry.path().string(), data)) {
            std::cerr << "pkgsign: " << name << " cannot be read\n";
            return 1;
        }
        entries.push_back({name, std::move(data)});
    }
    // The version is put into the JSON text as given, so it must not contain quotes or
    // backslashes. 1.2.0 gives {"currentVersion": "1.2.0"}.
    entries.push_back({"UpdateConfig.json", "{\"currentVersion\": \"" + version + "\"}\n"});
    const std::optional<platform::Bytes> zip = platform::makeArchive(entries);
    if (!zip || !writeFile(out, std::string(zip->begin(), zip->end()))) {
        std::cerr << "pkgsign: the package cannot be written\n";
        return 1;
    }
    std::cout << out << " " << zip->size() << "\n";
    return 0;
}

int sign(const std::string& keyPath, const std::string& file) {
    std::string key;
    std::string data;
    if (!readFile(keyPath, key) || !readFile(file, data)) {
        std::cerr << "pkgsign: the key or the file cannot be read\n";
        return 1;
    }
    // The signature covers the exact bytes of the file, so a package has to be signed again after
    // each repack. It is stored as returned, with no text encoding added.
    const auto signature = platform::signEd25519(key, platform::Bytes(data.begin(), data.end()));
    if (!signature || !writeFile(file + ".sig", std::string(signature->begin(), signature->end()))) {
        std::cerr << "pkgsign: the file cannot be signed with that key\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // args leaves out the program name, so 3 means the command and two operands. A wrong command
    // or count falls through to the usage text and exit code 2.
    if (args.size() == 3 && args[0] == "keygen") {
        return keygen(args[1], args[2]);
    }
    if (args.size() == 4 && args[0] == "pack") {
        return pack(args[1], args[2], args[3]);
    }
    if (args.size() == 3 && args[0] == "sign") {
        return sign(args[1], args[2]);
    }
    std::cerr << "usage: pkgsign keygen PRIVATE.pem PUBLIC.pem | pack OUT.zip VERSION DIR | sign PRIVATE.pem "
                 "FILE\n";
    return 2;
}

#pragma once
// What the updater's attack and kill tests share: a temporary site of signed indexes and packages served
// on 127.0.0.1 by update_server.py (which can also answer as a broken or hostile server, by the rules file
// of the site), a writable directory for the installed content, and a picture of what is installed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/FileUtils.h"
#include "platform/native/PackageArchive.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TempDir.h"
#include "upgrade/UpdateModule.h"

namespace updatesite {

namespace fs = std::filesystem;
using platform::ArchiveEntry;
using platform::Bytes;

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A package of a version: its data files and its own UpdateConfig.
inline std::vector<ArchiveEntry> packageOf(const std::string& version, std::vector<ArchiveEntry> files) {
    files.push_back({"UpdateConfig.json", "{\"currentVersion\": \"" + version + "\"}"});
    return files;
}

inline Bytes zip(const std::vector<ArchiveEntry>& entries) {
    auto bytes = platform::makeArchive(entries);
    EXPECT_TRUE(bytes);
    return bytes.value_or(Bytes{});
}

// Every file and folder under `dir` (links as links) with its content: what a test compares before and
// after an attack.
inline std::map<std::string, std::string> picture(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return files;
    }
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = fs::relative(it->path(), dir).generic_string();
        const fs::file_status status = fs::symlink_status(it->path());
        if (fs::is_symlink(status)) {
            files[name] = "link:" + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(status)) {
            files[name + "/"] = "";
        } else {
            files[name] = readText(it->path());
        }
    }
    return files;
}

class Site {
  public:
    Site() {
        fs::create_directories(dir_ / "site");
        fs::create_directories(dir_ / "writable");
        rules({});
        auto keys = platform::generateEd25519();
        EXPECT_TRUE(keys);
        privateKey = keys->first;
        publicKey = keys->second;
    }
    ~Site() { stop(); }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    const fs::path& dir() const { return dir_; }
    fs::path site() const { return dir_ / "site"; }
    fs::path writable() const { return dir_ / "writable"; }
    fs::path updateRoot() const { return writable() / "update"; }

    void start() {
        server_.start([this](const std::string& port) {
            return std::vector<std::string>{
                PYTHON3_PROGRAM,
                std::string(HEXPOP_SOURCE_DIR) + "/tests/integration/update/update_server.py", port,
                (dir_ / "site").string(), (dir_ / "rules.json").string()};
        });
    }
    void stop() { server_.stop(); }
    std::string url(const std::string& file) const { return server_.url(file); }

    // The server's rules: file name -> JSON rule text (see update_server.py).
    void rules(const std::map<std::string, std::string>& byFile) {
        std::string text = "{";
        for (const auto& [file, rule] : byFile) {
            text += (text.size() > 1 ? ", \"" : "\"") + file + "\": " + rule;
        }
        std::ofstream(dir_ / "rules.json", std::ios::trunc) << text << "}";
    }

    void sign(const fs::path& file, const std::string& key = {}) {
        const std::string text = readText(file);
        auto signature =
            platform::signEd25519(key.empty() ? privateKey : key, Bytes(text.begin(), text.end()));
        ASSERT_TRUE(signature);
        writeBytes(file.string() + ".sig", *signature);
    }
    // Serves `bytes` as the package `name`, signed, and returns its index entry (with the size the index
    // gives, the package's own unless `indexSize`).
    std::string servePackage(const std::string& name, const Bytes& bytes, std::uint64_t indexSize = 0) {
        writeBytes(site() / name, bytes);
        sign(site() / name);
        return "\"package\": \"" + name +
               "\", \"size\": " + std::to_string(indexSize ? indexSize : bytes.size());
    }
    // The index: `chain` lists (version, package entry or "") in order; the last has no successor.
    void serveIndex(const std::string& newest,
                    const std::vector<std::pair<std::string, std::string>>& chain) {
        std::string versions;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const std::string next = i + 1 < chain.size() ? chain[i + 1].first : "";
            versions += (i ? ", " : "") + ("\"" + chain[i].first + "\": {\"next\": \"" + next + "\"") +
                        (chain[i].second.empty() ? "" : ", " + chain[i].second) + "}";
        }
        std::ofstream(site() / "index.json", std::ios::trunc)
            << "{\"newest\": \"" << newest << "\", \"versions\": {" << versions << "}}";
        sign(site() / "index.json");
    }

    std::string installedVersion() const {
        platform::InstalledContent content(updateRoot().string());
        return UpdateConfig::read(content.activeDir()).currentVersion;
    }
    std::string activeDir() const { return platform::InstalledContent(updateRoot().string()).activeDir(); }

    std::string privateKey, publicKey;

  private:
    testsupport::TempDir dir_{"hexpop-update-site"};
    testsupport::LocalServer server_;
};

// The run-wide state an updater run works on: the search paths and writable directory, the director
// with a scene, and the update run record, put back afterwards.
class UpdaterWorld {
  public:
    explicit UpdaterWorld(const Site& site) {
        auto& files = platform::FileUtils::instance();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(HEXPOP_SOURCE_DIR);
        files.setSearchPaths({"res/", ""});
        files.setWritablePath(site.writable().string());
        resetUpdateRun();
        platform::Director::instance().reset();
        platform::Director::instance().runWithScene(platform::Scene::create());
        platform::Director::instance().stepFrame(1.0f / 60);
    }
    ~UpdaterWorld() {
        platform::FileUtils::instance().setSearchPaths(savedPaths_);
        platform::Director::instance().reset();
        resetUpdateRun();
    }
    UpdaterWorld(const UpdaterWorld&) = delete;
    UpdaterWorld& operator=(const UpdaterWorld&) = delete;

  private:
    std::vector<std::string> savedPaths_;
};

// One start of the updater on headless frames, until it starts the game or `seconds` pass. `frame` runs
// after every frame (the kill test counts frames there).
struct UpdateRun {
    std::unique_ptr<UpdateModule> module;
    int gameStarts = 0;
    double seconds = 0;
};

inline UpdateRun runUpdate(const Site& site, long stallSeconds = 2, double seconds = 30,
                           const std::function<void()>& frame = nullptr) {
    resetUpdateRun();
    UpdateRun run;
    UpdateModule::Options options;
    options.indexUrl = site.url("index.json");
    options.publicKeyPem = site.publicKey;
    options.root = site.writable().string();
    options.stallSeconds = stallSeconds;
    options.totalTimeoutSeconds = 20;
    int* starts = &run.gameStarts;
    options.startGame = [starts] { ++*starts; };
    run.module = std::make_unique<UpdateModule>(options);
    const auto begin = std::chrono::steady_clock::now();
    run.module->run();
    const auto end = begin + std::chrono::duration<double>(seconds);
    while (run.gameStarts == 0 && std::chrono::steady_clock::now() < end) {
        platform::Director::instance().stepFrame(1.0f / 60);
        if (frame) {
            frame();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return run;
}

}  // namespace updatesite

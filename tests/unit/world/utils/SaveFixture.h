#pragma once
// A local save over a fresh store in a temporary directory, with a player record table of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "tests/support/TempDir.h"
#include "world/utils/userDefaultData.h"

class SaveFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        save_ = std::make_unique<userDefaultData>(data_);
        ASSERT_TRUE(save_->open(savePath()));
        save_->setStarThresholds([](std::int64_t) { return std::nullopt; });
    }
    void TearDown() override { save_.reset(); }

    std::string savePath() const { return (dir_ / "userDefault.sqlite").string(); }

    // Closes the save and opens it again with a new player record table, as a new run of the game does.
    void reopen() {
        save_.reset();
        // A named fresh table, not a temporary: GCC 12 at -O3 takes the moved-from temporary's vectors for
        // uninitialised when it destroys it (-Wmaybe-uninitialized).
        GameDataInfo fresh;
        data_ = std::move(fresh);
        save_ = std::make_unique<userDefaultData>(data_);
        ASSERT_TRUE(save_->open(savePath()));
    }

    // Writes one integer under `key`, as an earlier run would have left it.
    void seed(const std::string& key, std::int64_t value) {
        IntRecord record{key};
        save_->setInteger_Value(record, value);
    }

    const platform::KeyValueStore& store() const { return *save_->store(); }
    bool stored(const std::string& key) const { return store().has(key); }
    std::int64_t storedInt(const std::string& key) const { return store().getInteger(key); }

    testsupport::TempDir dir_{"hexpop-save"};
    GameDataInfo data_;
    std::unique_ptr<userDefaultData> save_;
};

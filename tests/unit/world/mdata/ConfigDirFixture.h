#pragma once
// A temporary resource root with a data/ folder, put in front of the platform's file search for one
// test and taken away afterwards, so config tables load from files the test writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framwork/mvc/mdataContainerBase.h"
#include "platform/base/Value.h"
#include "platform/files/FileUtils.h"
#include "tests/support/TempDir.h"

class ConfigDirFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = platform::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        root_ = folder_.path();
        std::filesystem::create_directories(root_ / "data");
        files.setResourceRoot(root_.string());
        files.setSearchPaths({""});
    }
    void TearDown() override {
        auto& files = platform::FileUtils::instance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
    }

    // Writes data/<table>.json and returns the path the tables load it by.
    std::string write(const std::string& table, const std::string& text) {
        std::ofstream(root_ / "data" / (table + ".json")) << text;
        platform::FileUtils::instance().purgeCache();
        return "data/" + table + ".json";
    }
    std::string write(const std::string& table, const platform::Value& rows) {
        return write(table, rows.dump());
    }
    // A row holding every column of the list (numbers 0, texts ""), then the given cells.
    static platform::Value rowOf(
        std::span<const ColumnSpec> columns,
        std::initializer_list<std::pair<const std::string, platform::Value>> cells = {}) {
        platform::Value row = platform::Value::record();
        for (const ColumnSpec& column : columns) {
            row.set(column.name, column.kind == ColumnKind::Text ? platform::Value("") : platform::Value(0));
        }
        for (const auto& [name, value] : cells) {
            row.set(name, value);
        }
        return row;
    }
    // Removes every table file written so far.
    void clearData() {
        std::filesystem::remove_all(root_ / "data");
        std::filesystem::create_directories(root_ / "data");
        platform::FileUtils::instance().purgeCache();
    }
    void remove(const std::string& table) {
        std::filesystem::remove(root_ / "data" / (table + ".json"));
        platform::FileUtils::instance().purgeCache();
    }

    testsupport::TempDir folder_{"hexpop-mdata"};
    std::filesystem::path root_;

  private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

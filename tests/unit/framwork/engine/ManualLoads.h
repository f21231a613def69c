#pragma once
// Installs an image loader for addImageAsync whose loads complete only when the test says so, in request
// order; the texture cache's loader comes back when it goes.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framwork/engine/addImageAsync.h"

class ManualLoads {
  public:
    ManualLoads() {
        previous_ = addImageAsync::setLoader([this](const std::string& path, std::function<void()> done) {
            requested.push_back(path);
            pending_.push_back(std::move(done));
        });
    }
    ~ManualLoads() { addImageAsync::setLoader(std::move(previous_)); }
    ManualLoads(const ManualLoads&) = delete;
    ManualLoads& operator=(const ManualLoads&) = delete;

    void completeNext() {
        ASSERT_FALSE(pending_.empty());
        std::function<void()> done = std::move(pending_.front());
        pending_.pop_front();
        done();
    }
    std::size_t pending() const { return pending_.size(); }

    std::vector<std::string> requested;

  private:
    std::deque<std::function<void()>> pending_;
    addImageAsync::Loader previous_;
};

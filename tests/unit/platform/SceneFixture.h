/*
 * Gives each test the one shared director, reset and running a new empty scene, and resets it
 * again afterwards so that no node or timer reaches the next test.
 */
#pragma once
// A fresh director with a running scene, stepped at a fixed 1/60 s.
#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

class SceneFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        director().reset();
        scene = platform::Scene::create();
        director().runWithScene(scene);
        // A step of zero seconds runs one frame without adding time, so tests count from their own
        // first frame.
        director().stepFrame(0);
    }
    void TearDown() override { director().reset(); }

    static platform::Director& director() { return platform::Director::instance(); }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            director().stepFrame(dt);
        }
    }

    platform::RefPtr<platform::Scene> scene;
};

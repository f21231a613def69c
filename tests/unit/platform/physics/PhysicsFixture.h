/*
 * Lends the physics tests a world beside the scene of SceneFixture. The static make functions
 * build pieces in whichever world they are given, for tests that create one per case, while the
 * add functions pass on the fixture's own world.
 */
#pragma once
// A running scene and a physics world with gravity (0, -1000) px/s², stepped at 1/60 s, plus builders
// for the usual pieces: a static ground whose top is at y 0, and balls.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/PhysicsWorld.h"
#include "unit/platform/SceneFixture.h"

class PhysicsFixture : public SceneFixture {
  protected:
    static constexpr float kGravity = -1000;
    static constexpr float kBallRadius = 20;

    static platform::RefPtr<platform::PhysicsBody> makeGround(platform::PhysicsWorld& w,
                                                              float restitution = 0,
                                                              platform::Vec2 centre = {0, -50},
                                                              platform::Size size = {1000, 100}) {
        // The default box is 100 px high around y -50, which puts its top at 0, so a ball at rest
        // on it has its centre at y 20. Another centre or size moves that top.
        auto ground = platform::PhysicsBody::createBox(size, {1, restitution, 0.5f});
        ground->setDynamic(false);
        ground->setPosition(centre);
        w.addBody(ground);
        return ground;
    }
    static platform::RefPtr<platform::PhysicsBody> makeBall(platform::PhysicsWorld& w, platform::Vec2 at,
                                                            float restitution = 0) {
        auto ball = platform::PhysicsBody::createCircle(kBallRadius, {1, restitution, 0.5f});
        ball->setPosition(at);
        w.addBody(ball);
        return ball;
    }

    platform::RefPtr<platform::PhysicsBody> addGround(float restitution = 0, platform::Vec2 centre = {0, -50},
                                                      platform::Size size = {1000, 100}) {
        return makeGround(world, restitution, centre, size);
    }
    platform::RefPtr<platform::PhysicsBody> addBall(platform::Vec2 at, float restitution = 0) {
        return makeBall(world, at, restitution);
    }
    // The callback's result decides whether the reported pair collides, so a test that just counts
    // contacts should return true. The listener is returned for tests that remove it later.
    platform::RefPtr<platform::EventListenerPhysicsContact> listen(
        std::function<bool(platform::PhysicsContact&)> onBegin) {
        auto listener = platform::EventListenerPhysicsContact::create();
        listener->onContactBegin = std::move(onBegin);
        world.addContactListener(listener);
        return listener;
    }
    void run(int steps, float dt = kDt) {
        for (int i = 0; i < steps; ++i) {
            world.step(dt);
        }
    }

    // As a member of the derived class, the world is destroyed before the members of SceneFixture.
    platform::PhysicsWorld world{{0, kGravity}};
};

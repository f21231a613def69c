#pragma once
// Node-backed framework objects. A scene, layer or screen of the framework is one object that is both an
// engine node and a framework class: NodeBacked<N, T> derives from the engine node kind N and from the
// class T, so the two share one reference count and one lifetime (in the scene tree, or while held).
// T itself is not a node. Its hooks (onEnter, onExit, ...) therefore never override the engine's own
// node hooks; the bases that want them call them from the node-event relay below.
#include <utility>

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

template <class N, class T>
class NodeBacked;

// The framework side of a node-backed object: knows the engine node it is.
template <class N>
class nodeBase {
  public:
    using EngineNode = N;

    virtual ~nodeBase() = default;
    nodeBase(const nodeBase&) = delete;
    nodeBase& operator=(const nodeBase&) = delete;

    // The engine node this object is. Set once the object is fully made, so constructors must not use it:
    // node work belongs in create and init.
    N* node() const { return node_; }
    platform::RefPtr<N> nodeRef() const { return platform::RefPtr<N>(node_); }

  protected:
    nodeBase() = default;

  private:
    template <class, class>
    friend class NodeBacked;

    N* node_ = nullptr;
};

// The one object that is the engine node N and the framework class T. Made only through the bases'
// create operations; held through NodePtr<T>.
template <class N, class T>
class NodeBacked final : public N, public T {
  public:
    template <class... A>
    explicit NodeBacked(A&&... args) : N(), T(std::forward<A>(args)...) {
        static_cast<nodeBase<N>&>(*this).node_ = this;
    }
};

// The handle to a node-backed object of class T: it is both a RefPtr to the engine node and a pointer to
// T, so `scene->addChild(screen)` and `screen->seekWidgetByName(...)` both work on it.
template <class T>
using NodePtr = platform::RefPtr<NodeBacked<typename T::EngineNode, T>>;

template <class T, class... A>
NodePtr<T> makeNodeBacked(A&&... args) {
    return platform::makeRef<NodeBacked<typename T::EngineNode, T>>(std::forward<A>(args)...);
}

// The five node-event hooks of screens, layers and physics scenes. relayNodeEvents registers the one
// handler on the node that calls them: entering the running scene (onEnter), the end of the transition
// that brought it in (onEnterTransitionFinish), the start of the one that takes it out
// (onExitTransitionStart), leaving (onExit) and the clean-up after removal (onCleanup). The engine calls
// them in its node-event order: parent before children on entering, children first on leaving.
class NodeEventHooks {
  public:
    virtual ~NodeEventHooks() = default;

    // Empty in the bases. They run inside the engine's node event; they may add and remove nodes,
    // including removing this one.
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void onEnterTransitionFinish() {}
    virtual void onExitTransitionStart() {}
    virtual void onCleanup() {}

  protected:
    NodeEventHooks() = default;
    // Installs the relay as the node's event handler (one per node).
    void relayNodeEvents(platform::Node* node);
    // Called on entering, just before onEnter; screens load their texts here.
    virtual void beforeEnter() {}
};

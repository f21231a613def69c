#include "platform/base/Ref.h"

#include "platform/base/BlockPool.h"

namespace platform {

Ref::~Ref() {
    if (weak_) {
        weak_->alive = false;
    }
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) {
        delete this;
    }
}

const std::shared_ptr<WeakControl>& Ref::weakControl() {
    if (!weak_) {
        // From the block pool: objects made all through play (bodies, bubbles, bursts) take weak handles.
        weak_ = std::allocate_shared<WeakControl>(BlockPoolAllocator<WeakControl>());
    }
    return weak_;
}

}  // namespace platform

#include "platform/base/Ref.h"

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
        weak_ = std::make_shared<WeakControl>();
    }
    return weak_;
}

}  // namespace platform

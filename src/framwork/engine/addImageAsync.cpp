#include "framwork/engine/addImageAsync.h"

#include <utility>
#include <vector>

#include "framwork/utils/assert.h"
#include "platform/render/TextureCache.h"

std::shared_ptr<addImageAsync> addImageAsync::create() {
    return std::shared_ptr<addImageAsync>(new addImageAsync());
}

addImageAsync::Loader addImageAsync::setLoader(Loader loader) {
    return std::exchange(installedLoader_, std::move(loader));
}

void addImageAsync::load(const std::string& path, std::function<void()> done) {
    if (installedLoader_) {
        installedLoader_(path, std::move(done));
        return;
    }
    platform::render::TextureCache::instance().addImageAsync(
        path, [done = std::move(done)](const platform::render::Texture&) { done(); });
}

void addImageAsync::addImage(std::string_view path) {
    fwAssert(!path.empty(), "addImageAsync: addImage needs an image path");
    _container.emplace_back(path);
}

void addImageAsync::startLoad() {
    step();
}

void addImageAsync::step() {
    if (!_container.empty()) {
        if (_step_call_back && _cur_load) {
            _step_call_back(*_cur_load);
        }
        _cur_load = _container.front();
        _container.pop_front();
        load(*_cur_load, [self = shared_from_this()] { self->step(); });
        return;
    }
    if (_callBack) {
        _cur_load.reset();
        _callBack();
    }
}

void addImageAsync::loadDirectly() {
    if (_container.empty()) {
        if (_callBack) {
            _callBack();
        }
        return;
    }
    const std::vector<std::string> paths(_container.begin(), _container.end());
    auto remaining = std::make_shared<std::size_t>(paths.size());
    for (const std::string& path : paths) {
        load(path, [self = shared_from_this(), remaining] {
            if (--*remaining == 0) {
                self->_container.clear();
                if (self->_callBack) {
                    self->_callBack();
                }
            }
        });
    }
}

#include "platform/render/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/ErrorGuard.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/SdlSupport.h"
#include "platform/scene/Director.h"

namespace platform::render {

struct TextureCache::Impl {
    struct Entry {
        Texture info;
        sdl::SurfacePtr surface;
        std::unordered_map<SDL_Renderer*, sdl::TexturePtr> textures;
        std::uint64_t lastDrawn = 0;  // the frame that last drew it; 0 before its first drawing
    };

    // One async request. The worker fills `surface` and sets `done` under the mutex.
    struct Request {
        std::string file;
        std::string path;  // "" when the file is missing (placeholder art on delivery)
        LoadCallback callback;
        sdl::SurfacePtr surface;
        bool done = false;
    };

    std::unordered_map<std::string, Entry> entries;
    std::vector<SDL_Renderer*> renderers;

    std::deque<std::shared_ptr<Request>> requests;  // main thread, in request order
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Request>> work;  // waiting for the worker
    std::thread worker;
    bool stopping = false;
    // Alive while our frame hook is registered; Director::reset drops hooks, so we check before relying
    // on it.
    std::weak_ptr<int> hookAlive;
    // The running scene the frame hook saw last; compared only, never followed.
    const Scene* lastScene = nullptr;
    std::uint64_t generation = 0;

    static std::uint64_t frameNow() { return Director::instance().getFrameCount(); }

    // When a scene replaces another, before it draws, the pictures drawn until then let their pixels and
    // textures go (the loading backdrop, the title's art, the map under a battle): what is known of them
    // stays, and one drawn again is read from its file then. Pictures loaded ahead and not drawn yet keep
    // theirs.
    void onFrame() {
        const Scene* running = Director::instance().getRunningScene();
        if (running == lastScene) {
            return;
        }
        const bool replaced = lastScene != nullptr;
        lastScene = running;
        if (!replaced) {
            return;
        }
        const std::uint64_t now = frameNow();
        for (auto& [file, entry] : entries) {
            if (entry.lastDrawn != 0 && entry.lastDrawn < now) {
                ++generation;
                entry.textures.clear();
                entry.surface.reset();
                entry.lastDrawn = 0;
            }
        }
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) {
            worker.join();
        }
    }

    void workerLoop() {
        for (;;) {
            std::shared_ptr<Request> request;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !work.empty(); });
                if (stopping) {
                    return;
                }
                request = std::move(work.front());
                work.pop_front();
            }
            sdl::SurfacePtr converted = sdl::loadRgba32(request->path);
            std::lock_guard lock(mutex);
            request->surface = std::move(converted);
            request->done = true;
        }
    }

    void ensureHook() {
        if (!hookAlive.expired()) {
            return;
        }
        auto token = std::make_shared<int>(0);
        hookAlive = token;
        lastScene = Director::instance().getRunningScene();
        Director::instance().addFrameHook(FramePhase::Input, [token](float) {
            TextureCache& cache = TextureCache::instance();
            cache.impl_->onFrame();
            cache.deliverFinished();
        });
    }

    // Placeholder art for a file that could not be read, logged once per name.
    static sdl::SurfacePtr placeholderFor(const std::string& file, bool unreadable) {
        PlaceholderStyle style = placeholderStyleFor(file);
        if (unreadable) {
            logOnce(LogLevel::Warning,
                    fmt::format("image {} cannot be decoded: drawing a placeholder", file));
        } else {
            // Every shipped picture is built with the game, so any missing one is a fault worth a line.
            logOnce(LogLevel::Warning, fmt::format("image {} is missing: drawing a placeholder", file));
        }
        return sdl::surfaceFromImage(drawPlaceholder(style));
    }

    // Stores a decoded surface (or placeholder art when it is null) and makes the attached renderers'
    // textures.
    Entry& install(const std::string& file, sdl::SurfacePtr surface, bool unreadable) {
        Entry entry;
        entry.info.file = file;
        if (!surface) {
            surface = placeholderFor(file, unreadable);
            entry.info.placeholder = true;
        }
        if (surface) {
            entry.info.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        }
        entry.surface = std::move(surface);
        // Sprites naming the file draw its picture from now on.
        markSceneChanged();
        ++generation;
        Entry& stored = entries.insert_or_assign(file, std::move(entry)).first->second;
        for (SDL_Renderer* renderer : renderers) {
            textureOf(stored, renderer);
        }
        return stored;
    }

    // The size a PNG file states in its header, without decoding it; nullopt for anything else.
    static std::optional<Size> pngHeaderSize(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        unsigned char head[24] = {};
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
            return std::nullopt;
        }
        static constexpr unsigned char kSignature[12] = {0x89, 'P',  'N', 'G', '\r', '\n',
                                                         0x1a, '\n', 0,   0,   0,    13};
        if (!std::equal(std::begin(kSignature), std::end(kSignature), head) ||
            !std::equal(head + 12, head + 16, "IHDR")) {
            return std::nullopt;
        }
        auto word = [&head](int at) {
            return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
                   (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
        };
        const std::uint32_t width = word(16);
        const std::uint32_t height = word(20);
        if (width == 0 || height == 0 || width > 1u << 16 || height > 1u << 16) {
            return std::nullopt;
        }
        return Size{static_cast<float>(width), static_cast<float>(height)};
    }

    // What a sprite naming the file needs: its size. A PNG is sized from its header and decoded when it is
    // first drawn, so pictures laid out but hidden (the story's later pages, closed panels) hold no pixels.
    Entry& loadSize(const std::string& file) {
        if (auto it = entries.find(file); it != entries.end()) {
            return it->second;
        }
        std::string path = FileUtils::instance().fullPathForFilename(file);
        if (path.empty()) {
            return install(file, nullptr, false);
        }
        const std::optional<Size> size = pngHeaderSize(path);
        if (!size) {
            return decode(file, path);
        }
        Entry entry;
        entry.info.file = file;
        entry.info.size = *size;
        markSceneChanged();
        return entries.insert_or_assign(file, std::move(entry)).first->second;
    }

    Entry& loadNow(const std::string& file) {
        if (auto it = entries.find(file); it != entries.end()) {
            return it->second;
        }
        std::string path = FileUtils::instance().fullPathForFilename(file);
        if (path.empty()) {
            return install(file, nullptr, false);
        }
        return decode(file, path);
    }

    // Decodes the file found at `path` and installs it under its name.
    Entry& decode(const std::string& file, const std::string& path) {
        sdl::SurfacePtr converted = sdl::loadRgba32(path);
        bool unreadable = !converted;
        return install(file, std::move(converted), unreadable);
    }

    // The picture again, for a renderer that attached after the decoded pixels were let go.
    // Sets `fellBack` when placeholder art stands in for it.
    static sdl::SurfacePtr reread(const Texture& info, bool& fellBack) {
        fellBack = false;
        if (!info.placeholder) {
            const std::string path = FileUtils::instance().fullPathForFilename(info.file);
            if (sdl::SurfacePtr converted = path.empty() ? nullptr : sdl::loadRgba32(path)) {
                return converted;
            }
        }
        fellBack = true;
        return placeholderFor(info.file, !info.placeholder);
    }

    SDL_Texture* textureOf(Entry& entry, SDL_Renderer* renderer) {
        if (!renderer) {
            return nullptr;
        }
        auto& slot = entry.textures[renderer];
        if (!slot) {
            if (!entry.surface) {
                bool fellBack = false;
                entry.surface = reread(entry.info, fellBack);
                if (entry.surface && fellBack && !entry.info.placeholder) {
                    // Sized from its header, the file then could not be decoded.
                    entry.info.placeholder = true;
                    entry.info.size = {static_cast<float>(entry.surface->w),
                                       static_cast<float>(entry.surface->h)};
                    markSceneChanged();
                    ++generation;
                }
            }
            if (!entry.surface) {
                return nullptr;
            }
            slot = sdl::textureFromSurface(renderer, entry.surface.get());
            if (!slot) {
                logOnce(LogLevel::Warning,
                        fmt::format("cannot make a texture of {}: {}", entry.info.file, SDL_GetError()));
            }
            dropPixelsOnceEveryRendererHasTheTexture(entry);
        }
        return slot.get();
    }

    // Decoded pixels are let go once every attached renderer holds the texture (the window's backdrop
    // alone is 8 MB); a renderer that attaches later has them read again.
    void dropPixelsOnceEveryRendererHasTheTexture(Entry& entry) {
        if (renderers.empty()) {
            return;
        }
        for (SDL_Renderer* r : renderers) {
            auto it = entry.textures.find(r);
            if (it == entry.textures.end() || !it->second) {
                return;
            }
        }
        entry.surface.reset();
    }
};

TextureCache& TextureCache::instance() {
    // Never destroyed: textures must not outlive SDL, and sprites may ask for sizes during static teardown.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {}

TextureCache::~TextureCache() = default;

Texture TextureCache::getTexture(const std::string& file) {
    if (file.empty()) {
        return {};
    }
    return impl_->loadNow(file).info;
}

bool TextureCache::hasTexture(const std::string& file) const {
    return impl_->entries.count(file) != 0;
}

void TextureCache::addImageAsync(const std::string& file, LoadCallback callback) {
    auto request = std::make_shared<Impl::Request>();
    request->file = file;
    request->callback = std::move(callback);
    if (auto it = impl_->entries.find(file); file.empty() || it != impl_->entries.end()) {
        request->done = true;
    } else {
        request->path = FileUtils::instance().fullPathForFilename(file);
        request->done = request->path.empty();
    }
    impl_->requests.push_back(request);
    if (!request->done) {
        std::lock_guard lock(impl_->mutex);
        impl_->work.push_back(request);
        if (!impl_->worker.joinable()) {
            impl_->worker = std::thread([impl = impl_.get()] { impl->workerLoop(); });
        }
    }
    impl_->wake.notify_one();
    impl_->ensureHook();
}

std::size_t TextureCache::pendingCount() const {
    return impl_->requests.size();
}

void TextureCache::deliverFinished() {
    // Only the requests queued before this call: a callback that asks for more waits for the next frame.
    std::size_t budget = impl_->requests.size();
    while (budget-- > 0 && !impl_->requests.empty()) {
        std::shared_ptr<Impl::Request> request = impl_->requests.front();
        {
            std::lock_guard lock(impl_->mutex);
            if (!request->done) {
                break;
            }
        }
        impl_->requests.pop_front();
        Texture info;
        if (!request->file.empty()) {
            auto it = impl_->entries.find(request->file);
            if (it == impl_->entries.end()) {
                bool unreadable = !request->path.empty() && !request->surface;
                info = impl_->install(request->file, std::move(request->surface), unreadable).info;
            } else {
                info = it->second.info;
            }
        }
        if (request->callback) {
            guardedCall([&] { request->callback(info); });
        }
    }
}

void TextureCache::removeTexture(const std::string& file) {
    impl_->entries.erase(file);
    ++impl_->generation;
    markSceneChanged();
}

void TextureCache::removeAllTextures() {
    impl_->entries.clear();
    ++impl_->generation;
    markSceneChanged();
}

std::size_t TextureCache::size() const {
    return impl_->entries.size();
}

TextureRegistry::Resolver TextureCache::installSizeResolver() {
    return TextureRegistry::setResolver([](const std::string& file) -> std::optional<Size> {
        // Read in place: sprites ask for sizes whenever their picture changes (armatures every step).
        const Size size = file.empty() ? Size{} : TextureCache::instance().impl_->loadSize(file).info.size;
        if (size.width <= 0 || size.height <= 0) {
            return std::nullopt;
        }
        return size;
    });
}

void TextureCache::attachRenderer(SDL_Renderer* renderer) {
    if (renderer &&
        std::find(impl_->renderers.begin(), impl_->renderers.end(), renderer) == impl_->renderers.end()) {
        impl_->renderers.push_back(renderer);
    }
}

void TextureCache::forgetRenderer(SDL_Renderer* renderer) {
    ++impl_->generation;
    std::erase(impl_->renderers, renderer);
    for (auto& [file, entry] : impl_->entries) {
        entry.textures.erase(renderer);
    }
}

SDL_Texture* TextureCache::sdlTexture(const std::string& file, SDL_Renderer* renderer, const Texture** info) {
    if (file.empty()) {
        return nullptr;
    }
    impl_->ensureHook();
    Impl::Entry& entry = impl_->loadNow(file);
    entry.lastDrawn = Impl::frameNow();
    if (info) {
        *info = &entry.info;
    }
    return impl_->textureOf(entry, renderer);
}

std::uint64_t TextureCache::generation() const {
    return impl_->generation;
}

}  // namespace platform::render

#include "platform/render/SdlRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/FetchAhead.h"
#include "platform/base/Log.h"
#include "platform/render/ClipProvider.h"
#include "platform/render/Fonts.h"
#include "platform/render/RasterCopies.h"
#include "platform/render/Rects.h"
#include "platform/render/SdlSupport.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TriangleSpans.h"
#include "platform/render/WordPrint.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/GridNode.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

namespace platform::render {
namespace {

constexpr int kMaxTextPixels = 1024;

// Numbers the surveys of every renderer. A survey clears the changed marks of the nodes it walks, so a
// renderer takes nothing from its last survey when another one surveyed since.
std::uint64_t g_walks = 0;

// No note of the node in the last survey.
constexpr std::uint32_t kNoNote = std::numeric_limits<std::uint32_t>::max();

bool sameTransform(const AffineTransform& x, const AffineTransform& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

Color4B modulate(Color4B a, Color4B b) {
    auto m = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Color4B tintOf(const Node& node) {
    return {node.getDisplayedColor(), node.getDisplayedOpacity()};
}

// The node's displayed colour and opacity from its parent's (`parent`: tintOf the node's parent), as
// tintOf works them out, without going up the parents again where it can: under a white parent the
// colour is the node's own, cascaded or not (c * 255 / 255 = c).
Color4B tintUnder(const Node& node, const Color4B& parent) {
    const Node* up = node.getParent();
    const bool white = parent.r == 255 && parent.g == 255 && parent.b == 255;
    const Color3B c = up == nullptr || white ? node.getColor() : node.getDisplayedColor();
    std::uint8_t a = node.getOpacity();
    if (up != nullptr && up->isCascadeOpacityEnabled()) {
        a = static_cast<std::uint8_t>(a * parent.a / 255);
    }
    return {c, a};
}

// Pixels per node unit, averaged over the axes.
float pixelScale(const AffineTransform& m) {
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

SDL_Vertex vertex(Vec2 p, Color4B c, Vec2 uv = {}) {
    return {{p.x, p.y}, sdl::toSdl(c), {uv.x, uv.y}};
}

// Triangles of a simple polygon (any winding, convex or not) by ear clipping into `out`; a fan when
// clipping stalls on a degenerate outline. `idx` is working space; both keep their storage.
void triangulate(const std::vector<Vec2>& pts, std::vector<int>& out, std::vector<int>& idx) {
    const int n = static_cast<int>(pts.size());
    out.clear();
    if (n < 3) {
        return;
    }
    float area = 0;
    for (int i = 0; i < n; ++i) {
        area += pts[i].cross(pts[(i + 1) % n]);
    }
    const float sign = area >= 0 ? 1.0f : -1.0f;
    idx.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        idx[i] = i;
    }
    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        return !(neg && pos);
    };
    int guard = 0;
    while (idx.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        const int m = static_cast<int>(idx.size());
        for (int i = 0; i < m; ++i) {
            int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
            if ((b - a).cross(c - b) * sign <= 0) {
                continue;  // reflex or flat corner
            }
            bool empty = true;
            for (int j : idx) {
                if (j != ia && j != ib && j != ic && inside(pts[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) {
                continue;
            }
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            break;
        }
    }
    for (std::size_t i = 1; i + 1 < idx.size(); ++i) {
        out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    }
}

int segmentsFor(float pixelRadius) {
    return std::clamp(static_cast<int>(pixelRadius * 0.5f) + 8, 12, 96);
}

// The cosine and sine of each corner of a circle of `segments` corners (as segmentsFor gives), worked out
// once: a screen of particles builds hundreds of dots a frame, the same few circles moved and sized.
std::span<const Vec2> unitCircle(int segments) {
    static constexpr int kFewest = 12, kMost = 96;
    static const std::vector<std::vector<Vec2>> circles = [] {
        std::vector<std::vector<Vec2>> made(kMost - kFewest + 1);
        for (int n = kFewest; n <= kMost; ++n) {
            std::vector<Vec2>& corners = made[static_cast<std::size_t>(n - kFewest)];
            for (int i = 0; i < n; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
                corners.push_back({std::cos(a), std::sin(a)});
            }
        }
        return made;
    }();
    return circles[static_cast<std::size_t>(std::clamp(segments, kFewest, kMost) - kFewest)];
}

// The outlines below are written into `pts`, which keeps its storage from shape to shape.
void ellipse(Vec2 centre, float radius, int segments, std::vector<Vec2>& pts) {
    const std::span<const Vec2> corners = unitCircle(segments);
    pts.resize(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        pts[i] = {centre.x + radius * corners[i].x, centre.y + radius * corners[i].y};
    }
}

// A segment with round ends, as one convex outline.
void capsule(Vec2 from, Vec2 to, float radius, int segments, std::vector<Vec2>& pts) {
    Vec2 dir = (to - from).normalized();
    if (dir == Vec2{}) {
        ellipse(from, radius, segments, pts);
        return;
    }
    float base = dir.angle();
    pts.clear();
    int half = std::max(3, segments / 2);
    for (int i = 0; i <= half; ++i) {
        float a = base - kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(half);
        pts.push_back(to + Vec2::forAngle(a) * radius);
    }
    for (int i = 0; i <= half; ++i) {
        float a = base + kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(half);
        pts.push_back(from + Vec2::forAngle(a) * radius);
    }
}

// The text cache's key, written into `key` (which keeps its storage from label to label).
void textKey(const std::string& text, const std::string& file, int pixels, int wrap, TextHAlignment align,
             std::string& key) {
    key.assign(text);
    key += '\x1f';
    key += file;
    fmt::format_to(std::back_inserter(key), "\x1f{}\x1f{}\x1f{}", pixels, wrap, static_cast<int>(align));
}

}  // namespace

ViewMapping ViewMapping::fromDirector() {
    const Director& d = Director::instance();
    return {d.getScaleX(), d.getScaleY(), d.getViewportOffset(), d.getFrameSize().height};
}

ViewMapping ViewMapping::fit(Size scene, Size target) {
    if (scene.width <= 0 || scene.height <= 0) {
        return pixels(target.height);
    }
    float s = std::min(target.width / scene.width, target.height / scene.height);
    return {
        s, s, {(target.width - scene.width * s) / 2, (target.height - scene.height * s) / 2}, target.height};
}

struct SdlRenderer::Impl {
    struct TextEntry {
        sdl::TexturePtr texture;
        int width = 0, height = 0;  // pixels of the rendered block
        std::list<std::string>::iterator use;
    };

    // What one label asks to draw as text.
    struct TextRequest {
        const std::string* text;
        const std::string* font;  // null: the default font
        float size;
        float wrapWidth;  // node units, 0: none
        TextHAlignment h;
        TextVAlignment v;
        Size box;
        Color4B colour;
    };

    SDL_Renderer* target;
    SDL_Surface* surface = nullptr;  // what a software renderer on a surface draws into; null otherwise
    std::optional<ViewMapping> mapping;
    AffineTransform view;
    Color4B clearColour{0, 0, 0, 255};
    std::optional<SDL_Rect> clip;

    using TextMap = std::unordered_map<std::string, TextEntry>;
    TextMap texts;
    std::list<std::string> recentTexts;  // most recent first
    std::size_t textCapacity = kDefaultTextCacheCapacity;
    // Entries and places in the order of texts let go, kept for the next new texts: a text drawn for the
    // first time takes one with its key's storage instead of allocating. Made for the whole capacity at
    // the first text, so a battle's new texts (scores, counters) allocate nothing.
    std::vector<TextMap::node_type> spareTexts;
    std::list<std::string> spareUses;
    bool textsReserved = false;

    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    // Textured vertices in rows (see drawLattice), and the same cut finer for the software rasteriser.
    std::vector<SDL_Vertex> lattice;
    std::vector<SDL_Vertex> refined;
    bool softwareRaster = false;
    // Working space of the frame's shapes and text lookups, kept so drawing does not allocate.
    std::vector<Vec2> outline;
    // The indices are a fan from the first corner over all of them (a convex outline's): its print and
    // bounds are taken without reading them.
    bool fanned = false;
    // The triangles being drawn or noted: `indices`, or while surveying a fan of up to kFanCorners corners
    // the start of kFanIndices (a map's hundreds of sparks a frame keep no indices of their own).
    std::span<const int> triangles;
    std::vector<int> corners;
    std::string key;
    std::string fontFile;

    // The offscreen layer of a grid node being drawn. Drawing into it leaves colours multiplied by
    // their alpha; renderers that cannot compose them that way get a copy with the alpha divided out.
    struct GridLayer {
        sdl::TexturePtr texture;
        bool premultipliedBlend = false;
        sdl::TexturePtr straight;
        std::vector<std::uint8_t> pixels;
    };
    // Drawing only what changed, on a target that keeps its pixels: each frame is first surveyed (every
    // piece it would draw noted as a fingerprint of its texture, blend, clip and vertices, with its
    // bounds), then drawn only inside the bounds of pieces that differ from the last frame's.
    // The survey keeps each piece's triangles, so the regions are drawn from it without walking the
    // scene again.
    struct Piece {
        std::uint64_t print = 0;
        SDL_Rect bounds{};
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::optional<SDL_Rect> clip;
        std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        RasterCopies::Shape shape;
        // A piece drawn from its shape's copy has a second fingerprint of what its pixels are made of (the
        // shape, its whole-pixel place, colour, blend and clip; 0: none), so a picture moved by less than
        // a pixel counts as the same where its pixels showing came from the copy too (fromCopy).
        std::uint64_t wholePrint = 0;
        bool fromCopy = false;
        // An outline of one colour fanned from its first corner, in the fills' reach and with no triangle
        // half of a rectangle (the survey found so), which its fill need not check again.
        bool checkedFan = false;
        // Its indices are the start of kFanIndices, not kept in the frame's (`firstIndex` is where they
        // would be).
        bool fanIndices = false;
    };
    bool retainsFrame = false;
    bool surveying = false;
    bool wholeChanged = true;
    bool gridSeen = false;
    std::vector<Piece> pieces, lastPieces;
    std::vector<SDL_Vertex> pieceVertices, lastPieceVertices;
    std::vector<int> pieceIndices, lastPieceIndices;
    // Where a subtree's pictures lie that were out of sight (outside the clip or the target), in pixels: a
    // subtree with no pieces whose pictures all lay so draws nothing moved by less than keeps them out of
    // sight, so a board's rows above the view are not walked again as it scrolls. `plain`: it holds nothing
    // but pictures and nodes that draw nothing (no text, shape, clip or grid, which are always walked).
    struct OutOfSight {
        float left = std::numeric_limits<float>::infinity(), top = left;
        float right = -left, bottom = -left;
        bool plain = true;

        void add(float x0, float y0, float x1, float y1) {
            // Not numbers: the subtree is walked.
            plain = plain && x0 <= x1 && y0 <= y1;
            left = std::min(left, x0);
            top = std::min(top, y0);
            right = std::max(right, x1);
            bottom = std::max(bottom, y1);
        }
        void add(const OutOfSight& o) {
            plain = plain && o.plain;
            left = std::min(left, o.left);
            top = std::min(top, o.top);
            right = std::max(right, o.right);
            bottom = std::max(bottom, o.bottom);
        }
        void move(float dx, float dy) {
            left += dx;
            right += dx;
            top += dy;
            bottom += dy;
        }
        // Whether all of it stays out of the limit, with room for the bounds' margins and whole pixels.
        bool outside(const SDL_Rect& limit) const {
            constexpr float kRoom = 4;
            return plain && (left > right || right + kRoom < static_cast<float>(limit.x) ||
                             bottom + kRoom < static_cast<float>(limit.y) ||
                             left - kRoom > static_cast<float>(limit.x + limit.w) ||
                             top - kRoom > static_cast<float>(limit.y + limit.h));
        }
    };
    // What the survey notes of each node it passes, in the order it passes them, so the next survey can
    // take a subtree nothing in changed (under the same transform, clip and tint) as it was, pieces and
    // notes of the nodes under it, without walking it. A node's children's notes follow its own, in the
    // children's order, so the next survey finds a child's note from its parent's (see childNotes); the
    // nodes themselves are not written to (the memo writes of a large board were most of a taken frame).
    struct WalkNote {
        Node* node = nullptr;
        AffineTransform parentWorld;
        SDL_Rect clip{};
        bool clipped = false;
        std::uint32_t tint = 0;
        std::uint32_t firstPiece = 0, endPiece = 0;
        std::uint32_t endNote = 0;  // past the notes of the nodes under it
        OutOfSight outOfSight;      // of the subtree's pictures, when it has no pieces
    };
    std::vector<WalkNote> notes, lastNotes;
    // What the survey found out of sight in the subtree being walked (see OutOfSight).
    OutOfSight outOfSight;
    // This survey's number and the last one's whose notes may be taken (0: none may).
    std::uint64_t walk = 0, lastWalk = 0;
    // What the last survey was made under; a change to any of them takes nothing from it.
    std::uint64_t texturesSeen = 0;
    AffineTransform lastView;
    bool textsDropped = false;
    // Text textures let go during a frame, kept to its end: pieces taken from the last survey may use them.
    std::vector<sdl::TexturePtr> droppedTexts;
    std::vector<SDL_Rect> changed, joined;
    std::vector<std::uint32_t> met;  // of the region being drawn (findMet)
    RectLanes edges;                 // of this frame's pieces' bounds, in their order
    // The frame's still bottom: its first pieces, the same frame after frame (a backdrop, a board's frame),
    // composed once over the clear colour into pixels of the target's format, so a region is drawn from a
    // copy of them and the pieces above them only (see planBottom).
    struct Bottom {
        std::vector<std::uint8_t> pixels;   // rows of width * 4 bytes
        std::vector<std::uint64_t> prints;  // of the pieces composed in it
        int width = 0, height = 0;
    };
    Bottom bottom;
    std::size_t bottomToMake = 0;  // pieces composed into a new bottom this frame (0: none)
    std::size_t stillLeading = std::numeric_limits<std::size_t>::max();
    int stillFrames = 0;
    std::vector<SDL_Rect> drawn;
    std::uintptr_t nextTextureSerial = 1;
    int lastWidth = 0, lastHeight = 0;
    // Pictures redrawn by the software rasteriser on a target that keeps its pixels come from copies.
    std::unique_ptr<RasterCopies> copies;

    // One layer per nesting depth, reused across frames.
    std::vector<GridLayer> gridLayers;
    std::size_t gridDepth = 0;
    bool gridUnsupportedLogged = false;

    // What the drawing needs to know of a node's class, found once per class by casts and kept on each
    // node (the walk of a large scene spent a good part of its time in casts, then in finding the class).
    struct NodeKind {
        enum class Self : std::uint8_t { Nothing, Sprite, Label, Layer, Shapes };
        Self self = Self::Nothing;
        bool grid = false;
        bool clips = false;
    };
    struct ClassKind {
        NodeKind kind;
        // From the node to its ClipProvider base: the same for every object of the class.
        std::ptrdiff_t clipOffset = 0;
    };
    // By the class's type_info object (its address, hashed cheaply; a class seen under two addresses is
    // only looked at twice).
    std::unordered_map<const std::type_info*, ClassKind> kinds;

    // The kind packed into the node's memo: bit 0 says it is known, then the drawing, grid and clips.
    static constexpr std::uint8_t kKnown = 1, kGrid = 1 << 4, kClips = 1 << 5;

    const ClassKind& classKindOf(Node& node) {
        auto [it, added] = kinds.try_emplace(&typeid(node));
        if (added) {
            ClassKind& found = it->second;
            NodeKind& kind = found.kind;
            kind.grid = dynamic_cast<GridNode*>(&node) != nullptr;
            if (const auto* provider = dynamic_cast<const ClipProvider*>(&node)) {
                kind.clips = true;
                found.clipOffset =
                    reinterpret_cast<const char*>(provider) - reinterpret_cast<const char*>(&node);
            }
            if (dynamic_cast<Sprite*>(&node) != nullptr) {
                kind.self = NodeKind::Self::Sprite;
            } else if (dynamic_cast<Label*>(&node) != nullptr) {
                kind.self = NodeKind::Self::Label;
            } else if (dynamic_cast<LayerColor*>(&node) != nullptr) {
                kind.self = NodeKind::Self::Layer;
            } else if (dynamic_cast<DrawNode*>(&node) != nullptr) {
                kind.self = NodeKind::Self::Shapes;
            }
        }
        return it->second;
    }

    NodeKind kindOf(Node& node) {
        std::uint8_t& packed = node.drawMemo().kind;
        if ((packed & kKnown) == 0) {
            const NodeKind kind = classKindOf(node).kind;
            packed = static_cast<std::uint8_t>(kKnown | static_cast<unsigned>(kind.self) << 1 |
                                               (kind.grid ? kGrid : 0) | (kind.clips ? kClips : 0));
        }
        return {static_cast<NodeKind::Self>((packed >> 1) & 7), (packed & kGrid) != 0,
                (packed & kClips) != 0};
    }

    // The node as a ClipProvider; only for nodes whose kind clips.
    const ClipProvider& clipProviderOf(Node& node) {
        return *reinterpret_cast<const ClipProvider*>(reinterpret_cast<const char*>(&node) +
                                                      classKindOf(node).clipOffset);
    }

    // The survey meets the nodes it walks in the order the last one noted them. Walking a node, it asks for
    // the memory of the node noted this many after it, without waiting: a board that moved has every node
    // under it walked again, and each one's fields came from main memory in turn (the frame's drawing
    // pushes them out of the caches).
    static constexpr std::uint32_t kFetchAhead = 16;

    // `last`: the node's note in the last survey (kNoNote: none), while surveying. `parentTint`: the
    // parent's displayed colour and opacity, when the walk came from it (null: worked out here).
    void drawSubtree(Node* node, const AffineTransform& parentWorld, std::uint32_t last = kNoNote,
                     const Color4B* parentTint = nullptr) {
        if (surveying && last != kNoNote && lastNotes.size() - last > kFetchAhead) {
            fetchAhead(lastNotes[last + kFetchAhead].node);
        }
        if (!node->isVisible()) {
            return;
        }
        const NodeKind kind = kindOf(*node);
        const Color4B shown = parentTint != nullptr ? tintUnder(*node, *parentTint) : tintOf(*node);
        std::size_t note = 0;
        if (surveying) {
            const std::uint32_t tint = packed(shown);
            // A node that clips is always walked: its clip is worked out from its ancestors' too. One whose
            // clipping is off is taken as any other (turning it on marks the node changed): the battle's
            // panels are such nodes.
            if (last != kNoNote && (!kind.clips || !clipProviderOf(*node).clipsChildren()) &&
                takeLastWalk(*node, parentWorld, tint, last)) {
                return;
            }
            note = noteWalk(*node, parentWorld, tint);
        } else {
            last = kNoNote;
        }
        const OutOfSight outer = std::exchange(outOfSight, OutOfSight{});
        if (kind.self != NodeKind::Self::Nothing && kind.self != NodeKind::Self::Sprite) {
            outOfSight.plain = false;
        }
        const AffineTransform world = parentWorld * node->getNodeToParentTransform();
        auto* gridNode = kind.grid ? static_cast<GridNode*>(node) : nullptr;
        if (gridNode == nullptr || !gridNode->isGridActive() || !drawThroughGrid(*gridNode, world)) {
            drawContents(node, world, kind, shown, last);
        } else {
            outOfSight.plain = false;
        }
        if (surveying) {
            notes[note].endPiece = static_cast<std::uint32_t>(pieces.size());
            notes[note].endNote = static_cast<std::uint32_t>(notes.size());
            notes[note].outOfSight = outOfSight;
        }
        outOfSight.add(std::exchange(outOfSight, outer));
    }

    static std::uint32_t packed(const Color4B& c) {
        return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 |
               std::uint32_t{c.a} << 24;
    }

    // Notes the node as walked by this survey; its changes from now on show in the next one.
    std::size_t noteWalk(Node& node, const AffineTransform& parentWorld, std::uint32_t tint) {
        node.drawMemo().changed = false;
        const std::size_t entry = notes.size();
        WalkNote& note = notes.emplace_back();
        note.node = &node;
        note.parentWorld = parentWorld;
        note.clipped = clip.has_value();
        note.clip = clip.value_or(SDL_Rect{});
        note.tint = tint;
        note.firstPiece = static_cast<std::uint32_t>(pieces.size());
        return entry;
    }

    // Finds the last survey's notes of a node's children, in their order: each child's note follows the
    // one before's subtree. A child not found there (added, or moved in from elsewhere) is walked; the
    // look ahead steps over the notes of children gone since (a burst bubble, a bullet landed).
    class ChildNotes {
      public:
        ChildNotes(const std::vector<WalkNote>& notes, std::uint32_t parent)
            : notes_(notes),
              next_(parent == kNoNote ? kNoNote : parent + 1),
              end_(parent == kNoNote ? 0 : notes[parent].endNote) {}

        std::uint32_t of(const Node* child) {
            constexpr int kLookAhead = 16;
            std::uint32_t at = next_;
            for (int step = 0; at < end_ && step < kLookAhead; ++step) {
                if (notes_[at].node == child) {
                    next_ = notes_[at].endNote;
                    return at;
                }
                at = notes_[at].endNote;
            }
            return kNoNote;
        }

      private:
        const std::vector<WalkNote>& notes_;
        std::uint32_t next_, end_;
    };

    // A piece's indices, and how many of them the frame's keep.
    const int* indicesOf(const Piece& piece) const {
        return piece.fanIndices ? kFanIndices.data() : pieceIndices.data() + piece.firstIndex;
    }
    static std::size_t keptIndices(const Piece& piece) { return piece.fanIndices ? 0 : piece.indexCount; }

    // Takes the node's pieces from the last survey (its note `from` there) when nothing under it changed
    // since and it is drawn under the same transform, clip and tint; the nodes under it are noted as taken
    // with it. Every node noted under it is still there: removing or hiding one marks its parents.
    bool takeLastWalk(Node& node, const AffineTransform& parentWorld, std::uint32_t tint,
                      std::uint32_t from) {
        if (node.drawMemo().changed || lastWalk == 0) {
            return false;
        }
        const WalkNote& was = lastNotes[from];
        if (was.node != &node || was.tint != tint || was.clipped != clip.has_value() ||
            (clip && !SDL_RectEquals(&was.clip, &*clip))) {
            return false;
        }
        if (!sameTransform(was.parentWorld, parentWorld)) {
            return takeMovedOutOfSight(parentWorld, from);
        }
        outOfSight.add(was.outOfSight);
        const auto pieceBase = static_cast<std::uint32_t>(pieces.size());
        if (was.endPiece > was.firstPiece) {
            const Piece& first = lastPieces[was.firstPiece];
            const Piece& last = lastPieces[was.endPiece - 1];
            const std::size_t v0 = first.firstVertex, v1 = last.firstVertex + last.vertexCount;
            const std::size_t i0 = first.firstIndex, i1 = last.firstIndex + keptIndices(last);
            const std::size_t vertexBase = pieceVertices.size(), indexBase = pieceIndices.size();
            pieceVertices.insert(pieceVertices.end(),
                                 lastPieceVertices.begin() + static_cast<std::ptrdiff_t>(v0),
                                 lastPieceVertices.begin() + static_cast<std::ptrdiff_t>(v1));
            pieceIndices.insert(pieceIndices.end(),
                                lastPieceIndices.begin() + static_cast<std::ptrdiff_t>(i0),
                                lastPieceIndices.begin() + static_cast<std::ptrdiff_t>(i1));
            pieces.insert(pieces.end(), lastPieces.begin() + was.firstPiece,
                          lastPieces.begin() + was.endPiece);
            for (std::size_t k = pieceBase; k < pieces.size(); ++k) {
                Piece& piece = pieces[k];
                piece.firstVertex = piece.firstVertex - v0 + vertexBase;
                piece.firstIndex = piece.firstIndex - i0 + indexBase;
            }
        }
        takeNotes(from, pieceBase);
        return true;
    }

    // Appends the last survey's notes of the subtree noted at `from`, the nodes under it with it, their
    // pieces counted from `pieceBase`; returns where they start.
    std::uint32_t takeNotes(std::uint32_t from, std::uint32_t pieceBase) {
        const auto noteBase = static_cast<std::uint32_t>(notes.size());
        const std::uint32_t firstPiece = lastNotes[from].firstPiece, endNote = lastNotes[from].endNote;
        notes.insert(notes.end(), lastNotes.begin() + from, lastNotes.begin() + endNote);
        for (std::size_t k = noteBase; k < notes.size(); ++k) {
            WalkNote& note = notes[k];
            note.firstPiece = note.firstPiece - firstPiece + pieceBase;
            note.endPiece = note.endPiece - firstPiece + pieceBase;
            note.endNote = note.endNote - from + noteBase;
        }
        return noteBase;
    }

    // Takes the notes of a subtree with no pieces, nothing under it changed, that moved with its parent
    // (turned and scaled as before) and whose pictures stay out of sight moved so: it still draws nothing.
    bool takeMovedOutOfSight(const AffineTransform& parentWorld, std::uint32_t from) {
        const WalkNote& was = lastNotes[from];
        const AffineTransform& before = was.parentWorld;
        if (was.endPiece != was.firstPiece || before.a != parentWorld.a || before.b != parentWorld.b ||
            before.c != parentWorld.c || before.d != parentWorld.d) {
            return false;
        }
        const float wx = parentWorld.tx - before.tx, wy = parentWorld.ty - before.ty;
        const float dx = view.a * wx + view.c * wy, dy = view.b * wx + view.d * wy;
        OutOfSight moved = was.outOfSight;
        moved.move(dx, dy);
        if (!moved.outside(clip ? *clip : SDL_Rect{0, 0, lastWidth, lastHeight})) {
            return false;
        }
        const std::uint32_t noteBase = takeNotes(from, static_cast<std::uint32_t>(pieces.size()));
        for (std::size_t k = noteBase; k < notes.size(); ++k) {
            WalkNote& note = notes[k];
            note.parentWorld.tx += wx;
            note.parentWorld.ty += wy;
            note.outOfSight.move(dx, dy);
        }
        notes[noteBase].parentWorld = parentWorld;
        outOfSight.add(moved);
        return true;
    }

    // The size in pixels of what is drawn into now.
    bool currentTargetSize(int& width, int& height) const {
        if (SDL_Texture* current = SDL_GetRenderTarget(target)) {
            return SDL_QueryTexture(current, nullptr, nullptr, &width, &height) == 0;
        }
        return SDL_GetRendererOutputSize(target, &width, &height) == 0;
    }

    // The layer of this depth at the target's size; null when the renderer cannot draw into textures.
    GridLayer* gridLayer(int width, int height) {
        if (gridLayers.size() <= gridDepth) {
            gridLayers.resize(gridDepth + 1);
        }
        GridLayer& layer = gridLayers[gridDepth];
        int w = 0, h = 0;
        if (!layer.texture || SDL_QueryTexture(layer.texture.get(), nullptr, nullptr, &w, &h) != 0 ||
            w != width || h != height) {
            layer = GridLayer{};
            layer.texture.reset(
                SDL_CreateTexture(target, sdl::kPixelFormat, SDL_TEXTUREACCESS_TARGET, width, height));
            if (!layer.texture) {
                return nullptr;
            }
            const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
            layer.premultipliedBlend = SDL_SetTextureBlendMode(layer.texture.get(), premultiplied) == 0;
            if (!layer.premultipliedBlend) {
                layer.straight.reset(
                    SDL_CreateTexture(target, sdl::kPixelFormat, SDL_TEXTUREACCESS_STREAMING, width, height));
                if (!layer.straight) {
                    layer = GridLayer{};
                    return nullptr;
                }
                SDL_SetTextureBlendMode(layer.straight.get(), SDL_BLENDMODE_BLEND);
            }
        }
        return &layer;
    }

    // Copies the layer just drawn (the current target) into its straight-alpha texture.
    bool straightenLayer(GridLayer& layer, int width, int height) {
        layer.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        if (SDL_RenderReadPixels(target, nullptr, sdl::kPixelFormat, layer.pixels.data(), width * 4) != 0) {
            return false;
        }
        for (std::size_t k = 0; k < layer.pixels.size(); k += 4) {
            const unsigned alpha = layer.pixels[k + 3];
            if (alpha != 0 && alpha != 255) {
                for (std::size_t c = 0; c < 3; ++c) {
                    layer.pixels[k + c] = static_cast<std::uint8_t>(
                        std::min(255u, (layer.pixels[k + c] * 255u + alpha / 2) / alpha));
                }
            }
        }
        return SDL_UpdateTexture(layer.straight.get(), nullptr, layer.pixels.data(), width * 4) == 0;
    }

    // Draws the grid node's own drawing and its children into a layer, then the layer through the grid:
    // each grid vertex takes the picture from its original place to its current one. Only what lies
    // in the grid's area shows. False (the subtree is then drawn plainly) when the renderer has no
    // layers.
    bool drawThroughGrid(GridNode& node, const AffineTransform& world) {
        if (surveying) {
            // Its picture is made while drawing, so it cannot be noted: the frame is drawn as a whole.
            gridSeen = true;
            return true;
        }
        int width = 0, height = 0;
        GridLayer* layer = currentTargetSize(width, height) ? gridLayer(width, height) : nullptr;
        SDL_Texture* previous = SDL_GetRenderTarget(target);
        if (layer == nullptr || SDL_SetRenderTarget(target, layer->texture.get()) != 0) {
            if (!gridUnsupportedLogged) {
                gridUnsupportedLogged = true;
                logf(LogLevel::Warning, "grid nodes are drawn without their grid: {}", SDL_GetError());
            }
            return false;
        }
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, 0, 0, 0, 0);
        SDL_RenderSetClipRect(target, nullptr);
        SDL_RenderClear(target);
        SDL_RenderSetClipRect(target, clip ? &*clip : nullptr);
        ++gridDepth;
        drawContents(&node, world, kindOf(node), tintOf(node));
        --gridDepth;
        SDL_Texture* picture = layer->texture.get();
        if (!layer->premultipliedBlend) {
            picture = straightenLayer(*layer, width, height) ? layer->straight.get() : nullptr;
        }
        SDL_SetRenderTarget(target, previous);
        SDL_RenderSetClipRect(target, clip ? &*clip : nullptr);
        if (picture == nullptr) {
            return true;
        }

        const Grid& grid = *node.getGrid();
        const AffineTransform m = view * world;
        const int columns = grid.columns(), rows = grid.rows();
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        lattice.clear();
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= columns; ++i) {
                const Vec2 source = m.apply(grid.originalVertex(i, j));
                lattice.push_back(
                    vertex(m.apply(grid.vertex(i, j)), {255, 255, 255, 255}, {source.x / w, source.y / h}));
            }
        }
        drawLattice(picture, columns, rows);
        return true;
    }

    // Draws `lattice`, (rows + 1) rows of (columns + 1) vertices, as two triangles per cell. SDL's
    // software rasteriser (2.26) multiplies a corner's texel coordinate by the triangle's doubled area in
    // 32 bits, so a large picture over a large triangle overflows and samples the wrong rows (the picture
    // wraps or reads past its end). There every cell is cut into k x k smaller ones, k chosen so the
    // product stays well inside 32 bits; the cuts share their vertices, so no seams open.
    void drawLattice(SDL_Texture* texture, int columns, int rows) {
        const int k = softwareRaster ? softwareSplits(texture, columns, rows) : 1;
        const std::vector<SDL_Vertex>* drawn = &lattice;
        if (k > 1) {
            refineLattice(columns, rows, k);
            columns *= k;
            rows *= k;
            drawn = &refined;
        }
        indices.clear();
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                const int first = j * (columns + 1) + i, next = first + columns + 1;
                indices.insert(indices.end(), {first, first + 1, next, next, first + 1, next + 1});
            }
        }
        emit(texture, drawn->data(), static_cast<int>(drawn->size()));
    }

    // How many cuts per cell side keep every triangle of the lattice small enough for the texture.
    int softwareSplits(SDL_Texture* texture, int columns, int rows) const {
        int tw = 0, th = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) {
            return 1;
        }
        // The rasteriser works in half pixels: a triangle's doubled area there is four times the
        // parallelogram in pixels. Half of what 32 bits hold leaves room for rounding.
        const double limit = static_cast<double>(1u << 28) / (std::max(tw, th) + 1);
        auto at = [&](int i, int j) {
            const SDL_FPoint p = lattice[static_cast<std::size_t>(j * (columns + 1) + i)].position;
            return Vec2{p.x, p.y};
        };
        double largest = 0;
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                const Vec2 a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
                largest = std::max({largest, std::abs(static_cast<double>((b - a).cross(c - a))),
                                    std::abs(static_cast<double>((b - c).cross(d - c)))});
            }
        }
        // Bounded, so a picture blown up far past the screen costs at most that many cells.
        constexpr double kMostSplits = 64;
        return largest <= limit
                   ? 1
                   : static_cast<int>(std::min(kMostSplits, std::ceil(std::sqrt(largest / limit))));
    }

    // `refined`: the lattice with every cell cut into k x k, each new vertex placed bilinearly in its cell.
    void refineLattice(int columns, int rows, int k) {
        const int fineColumns = columns * k, fineRows = rows * k;
        refined.clear();
        refined.reserve(static_cast<std::size_t>(fineColumns + 1) * static_cast<std::size_t>(fineRows + 1));
        auto at = [&](int i, int j) -> const SDL_Vertex& {
            return lattice[static_cast<std::size_t>(j * (columns + 1) + i)];
        };
        for (int fj = 0; fj <= fineRows; ++fj) {
            const int j = std::min(fj / k, rows - 1);
            const float t = static_cast<float>(fj - j * k) / static_cast<float>(k);
            for (int fi = 0; fi <= fineColumns; ++fi) {
                const int i = std::min(fi / k, columns - 1);
                const float s = static_cast<float>(fi - i * k) / static_cast<float>(k);
                refined.push_back(
                    blend(blend(at(i, j), at(i + 1, j), s), blend(at(i, j + 1), at(i + 1, j + 1), s), t));
            }
        }
    }

    static SDL_Vertex blend(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
        if (t == 0) {
            return a;
        }
        if (t == 1) {
            return b;
        }
        auto mix = [t](float x, float y) { return x + (y - x) * t; };
        auto mixByte = [&](Uint8 x, Uint8 y) {
            return static_cast<Uint8>(std::lround(mix(static_cast<float>(x), static_cast<float>(y))));
        };
        return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
                {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g), mixByte(a.color.b, b.color.b),
                 mixByte(a.color.a, b.color.a)},
                {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
    }

    // `tint`: the node's displayed colour and opacity. `last`: the node's note in the last survey (kNoNote:
    // none), while surveying.
    void drawContents(Node* node, const AffineTransform& world, NodeKind kind, const Color4B& tint,
                      std::uint32_t last = kNoNote) {
        std::optional<SDL_Rect> outerClip = clip;
        bool clipped = false;
        if (const ClipProvider* provider = kind.clips ? &clipProviderOf(*node) : nullptr;
            provider != nullptr && provider->clipsChildren()) {
            outOfSight.plain = false;
            if (!pushClip(provider->clipRectWorld())) {
                clip = outerClip;
                return;
            }
            clipped = true;
        }
        const auto& children = node->getChildren();
        ChildNotes lastOf(lastNotes, last);
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
            drawSubtree(children[i].get(), world, lastOf.of(children[i].get()), &tint);
        }
        drawSelf(node, kind.self, view * world, tint);
        for (; i < children.size(); ++i) {
            drawSubtree(children[i].get(), world, lastOf.of(children[i].get()), &tint);
        }
        if (clipped) {
            clip = outerClip;
            SDL_RenderSetClipRect(target, clip ? &*clip : nullptr);
        }
    }

    // Narrows the clip to the world rect; false when nothing would show.
    bool pushClip(const Rect& worldRect) {
        Rect px = view.applyToRect(worldRect);
        int x0 = static_cast<int>(std::floor(px.minX() + 0.5f)),
            y0 = static_cast<int>(std::floor(px.minY() + 0.5f));
        int x1 = static_cast<int>(std::floor(px.maxX() + 0.5f)),
            y1 = static_cast<int>(std::floor(px.maxY() + 0.5f));
        if (clip) {
            x0 = std::max(x0, clip->x);
            y0 = std::max(y0, clip->y);
            x1 = std::min(x1, clip->x + clip->w);
            y1 = std::min(y1, clip->y + clip->h);
        }
        if (x1 <= x0 || y1 <= y0) {
            return false;
        }
        clip = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(target, &*clip);
        return true;
    }

    void drawSelf(Node* node, NodeKind::Self self, const AffineTransform& m, const Color4B& tint) {
        switch (self) {
            case NodeKind::Self::Sprite:
                drawSprite(static_cast<Sprite&>(*node), m, tint);
                break;
            case NodeKind::Self::Label:
                drawLabel(static_cast<Label&>(*node), m, tint);
                break;
            case NodeKind::Self::Layer: {
                const Size s = node->getContentSize();
                const std::array<Vec2, 4> box{{{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}}};
                fillConvex(m, box, tint);
                break;
            }
            case NodeKind::Self::Shapes:
                drawShapes(static_cast<DrawNode&>(*node), m, tint);
                break;
            case NodeKind::Self::Nothing:
                break;
        }
    }

    // One textured quad: node-space rect, texture-pixel corners in the order TL, TR, BL, BR.
    void drawQuad(SDL_Texture* texture, const AffineTransform& m, const Rect& quad,
                  const std::array<Vec2, 4>& uv, Color4B colour) {
        lattice.clear();
        lattice.push_back(vertex(m.apply({quad.minX(), quad.maxY()}), colour, uv[0]));
        lattice.push_back(vertex(m.apply({quad.maxX(), quad.maxY()}), colour, uv[1]));
        lattice.push_back(vertex(m.apply({quad.minX(), quad.minY()}), colour, uv[2]));
        lattice.push_back(vertex(m.apply({quad.maxX(), quad.minY()}), colour, uv[3]));
        drawLattice(texture, 1, 1);
    }

    static std::array<Vec2, 4> wholeUv() { return {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}; }

    // `tint`: the sprite's displayed colour and opacity (see tintOf), and so for the other kinds.
    void drawSprite(Sprite& sprite, const AffineTransform& m, const Color4B& tint) {
        Rect quad = sprite.getQuadRect();
        if (quad.size.width == 0 || quad.size.height == 0) {
            return;
        }
        TextureCache& cache = TextureCache::instance();
        const std::string& file = sprite.getTextureFile();
        const Texture* info = nullptr;
        SDL_Texture* texture = nullptr;
        bool whole = true;
        if (file.empty()) {
            if (!sprite.isFrameMissing()) {
                return;
            }
            texture = cache.sdlTexture(sprite.getSpriteFrameName(), target, &info);
        } else {
            texture = cache.sdlTexture(file, target, &info);
            if (info->placeholder && !sprite.getSpriteFrameName().empty()) {
                // The atlas image is missing: the frame's own name says best what to draw.
                texture = cache.sdlTexture(sprite.getSpriteFrameName(), target, &info);
            }
            whole = info->placeholder || sprite.getTextureRect().size.width <= 0 ||
                    sprite.getTextureRect().size.height <= 0;
        }
        if (!texture || info->size.width <= 0 || info->size.height <= 0) {
            return;
        }
        const Size pictureSize = info->size;
        // Corners of the upright picture in texture pixels (y down): TL, TR, BL, BR.
        std::array<Vec2, 4> uv;
        if (whole) {
            uv = wholeUv();
            for (Vec2& p : uv) {
                p = {p.x * pictureSize.width, p.y * pictureSize.height};
            }
        } else {
            const Rect& r = sprite.getTextureRect();
            float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
            if (sprite.isTextureRectRotated()) {
                // Stored turned 90 degrees clockwise: upright (u, v) sits at (x + h - v, y + u).
                uv = {Vec2{x + h, y}, Vec2{x + h, y + w}, Vec2{x, y}, Vec2{x, y + w}};
            } else {
                uv = {Vec2{x, y}, Vec2{x + w, y}, Vec2{x, y + h}, Vec2{x + w, y + h}};
            }
        }
        if (sprite.isFlippedX()) {
            std::swap(uv[0], uv[1]);
            std::swap(uv[2], uv[3]);
        }
        if (sprite.isFlippedY()) {
            std::swap(uv[0], uv[2]);
            std::swap(uv[1], uv[3]);
        }
        for (Vec2& p : uv) {
            p = {p.x / pictureSize.width, p.y / pictureSize.height};
        }
        SDL_SetTextureBlendMode(texture, sprite.isBlendAdditive() ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        drawQuad(texture, m, quad, uv, tint);
    }

    void drawLabel(Label& label, const AffineTransform& m, const Color4B& tint) {
        const std::string& text = label.getString();
        if (text.empty()) {
            return;
        }
        Size box = label.getContentSize();
        if (label.getKind() == Label::Kind::CharMap) {
            drawCharMap(label, m, tint);
            return;
        }
        float size = label.getKind() == Label::Kind::BMFont ? 0 : label.getSystemFontSize();
        drawText({&text, label.getKind() == Label::Kind::BMFont ? nullptr : &label.getSystemFontName(), size,
                  label.getDimensions().width, label.getHorizontalAlignment(), label.getVerticalAlignment(),
                  box, modulate(label.getTextColor(), tint)},
                 m);
    }

    void drawCharMap(Label& label, const AffineTransform& m, Color4B tint) {
        const Texture* found = nullptr;
        SDL_Texture* texture = TextureCache::instance().sdlTexture(label.getCharMapFile(), target, &found);
        const Texture info = found != nullptr ? Texture{{}, found->size, found->placeholder} : Texture{};
        const int iw = label.getItemWidth(), ih = label.getItemHeight();
        if (iw <= 0 || ih <= 0) {
            return;
        }
        if (!texture || info.placeholder) {
            // No atlas: the characters in the system font, centred in the label's box.
            drawText({&label.getString(), nullptr, ih * 0.8f, 0, TextHAlignment::Center,
                      TextVAlignment::Center, label.getContentSize(), tint},
                     m);
            return;
        }
        const int cols = static_cast<int>(info.size.width) / iw;
        const int rows = static_cast<int>(info.size.height) / ih;
        verts.clear();
        indices.clear();
        int i = 0;
        for (char32_t c : utf8Decode(label.getString())) {
            int cell = static_cast<int>(c) - label.getStartChar();
            float x0 = static_cast<float>(i++ * iw);
            if (cell < 0 || cols <= 0 || cell >= cols * rows) {
                continue;
            }
            float u0 = static_cast<float>(cell % cols * iw) / info.size.width;
            float v0 = static_cast<float>(cell / cols * ih) / info.size.height;
            float u1 = u0 + iw / info.size.width, v1 = v0 + ih / info.size.height;
            int base = static_cast<int>(verts.size());
            verts.push_back(vertex(m.apply({x0, static_cast<float>(ih)}), tint, {u0, v0}));
            verts.push_back(vertex(m.apply({x0 + iw, static_cast<float>(ih)}), tint, {u1, v0}));
            verts.push_back(vertex(m.apply({x0, 0}), tint, {u0, v1}));
            verts.push_back(vertex(m.apply({x0 + iw, 0}), tint, {u1, v1}));
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        }
        if (!indices.empty()) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            emit(texture, verts.data(), static_cast<int>(verts.size()));
        }
    }

    void drawText(const TextRequest& request, const AffineTransform& m) {
        Fonts& fonts = Fonts::instance();
        const int nominal = Fonts::pixelSize(request.size);
        // Rasterised at the size it shows on screen, so scaled text stays sharp.
        // The scale goes in steps of 1/16: a label that pulses or zooms reuses a few rasters instead of
        // drawing a new one every frame, and whole and half scales stay exact.
        const float scale = std::round(pixelScale(m) * 16) / 16;
        const int pixels = std::clamp(static_cast<int>(std::lround(nominal * std::max(scale, 1.0f / 16))), 1,
                                      kMaxTextPixels);
        const float raster = static_cast<float>(pixels) / static_cast<float>(nominal);
        fonts.fileFor(request.font != nullptr ? *request.font : std::string(), *request.text, fontFile);
        const std::string& file = fontFile;
        const int wrap = request.wrapWidth > 0
                             ? std::max(1, static_cast<int>(std::lround(request.wrapWidth * raster)))
                             : 0;
        textKey(*request.text, file, pixels, wrap, request.h, key);
        TextEntry* entry = textTexture(key, [&] {
            return sdl::renderTextBlock(
                fonts.layoutRows(*request.text, file, pixels, static_cast<float>(wrap)), file, pixels,
                request.h);
        });
        if (!entry) {
            return;
        }
        const float bw = entry->width / raster, bh = entry->height / raster;
        float bx = 0, by = request.box.height - bh;
        if (request.h == TextHAlignment::Center) {
            bx = (request.box.width - bw) / 2;
        } else if (request.h == TextHAlignment::Right) {
            bx = request.box.width - bw;
        }
        if (request.v == TextVAlignment::Center) {
            by = (request.box.height - bh) / 2;
        } else if (request.v == TextVAlignment::Bottom) {
            by = 0;
        }
        drawQuad(entry->texture.get(), m, {bx, by, bw, bh}, wholeUv(), request.colour);
    }

    template <typename Make>
    TextEntry* textTexture(const std::string& key, Make&& make) {
        if (auto it = texts.find(key); it != texts.end()) {
            recentTexts.splice(recentTexts.begin(), recentTexts, it->second.use);
            return &it->second;
        }
        sdl::SurfacePtr surface = make();
        if (!surface) {
            return nullptr;
        }
        sdl::TexturePtr texture = sdl::textureFromSurface(target, surface.get());
        if (!texture) {
            logOnce(LogLevel::Warning, fmt::format("cannot make a text texture: {}", SDL_GetError()));
            return nullptr;
        }
        reserveTexts();
        // The least recently drawn text makes room first, so its entry can take the new one.
        trimTexts(1);
        if (spareUses.empty()) {
            recentTexts.push_front(key);
        } else {
            recentTexts.splice(recentTexts.begin(), spareUses, spareUses.begin());
            recentTexts.front().assign(key);
        }
        TextEntry made{std::move(texture), surface->w, surface->h, recentTexts.begin()};
        if (spareTexts.empty()) {
            return &texts.insert_or_assign(key, std::move(made)).first->second;
        }
        TextMap::node_type node = std::move(spareTexts.back());
        spareTexts.pop_back();
        node.key().assign(key);
        node.mapped() = std::move(made);
        return &texts.insert(std::move(node)).position->second;
    }

    // Lets go of the least recently drawn texts until `room` more fit; their entries wait for new texts.
    void trimTexts(std::size_t room = 0) {
        const std::size_t capacity = std::max<std::size_t>(textCapacity, 1);
        while (!texts.empty() && texts.size() + room > capacity) {
            TextMap::node_type node = texts.extract(recentTexts.back());
            droppedTexts.push_back(std::move(node.mapped().texture));
            textsDropped = true;
            spareTexts.push_back(std::move(node));
            spareUses.splice(spareUses.begin(), recentTexts, std::prev(recentTexts.end()));
        }
    }

    // Entries for the whole capacity, with room for keys of a usual length, made once.
    void reserveTexts() {
        if (textsReserved) {
            return;
        }
        textsReserved = true;
        constexpr std::size_t kKeyRoom = 96;
        const std::size_t count = std::max<std::size_t>(textCapacity, 1);
        texts.reserve(count);
        spareTexts.reserve(count);
        std::string room;
        room.reserve(kKeyRoom);
        for (std::size_t i = spareTexts.size() + texts.size(); i < count; ++i) {
            // A key no text has (texts hold no NUL), unique per entry.
            room.assign(1, '\0').append(std::to_string(i));
            auto made = texts.try_emplace(room);
            spareTexts.push_back(texts.extract(made.first));
            spareTexts.back().key().reserve(kKeyRoom);
            spareUses.emplace_back().reserve(kKeyRoom);
        }
    }

    void drawShapes(DrawNode& node, const AffineTransform& m, const Color4B& tint) {
        const float scale = pixelScale(m);
        for (const DrawItem& item : node.getItems()) {
            const Color4B colour = modulate(item.color.toColor4B(), tint);
            switch (item.kind) {
                case DrawKind::Dot:
                    if (!item.points.empty()) {
                        fillDot(m, item.points[0], item.radius, segmentsFor(item.radius * scale), colour);
                    }
                    break;
                case DrawKind::Segment:
                    if (item.points.size() >= 2) {
                        capsule(item.points[0], item.points[1], item.radius, segmentsFor(item.radius * scale),
                                outline);
                        fillConvex(m, outline, colour);
                    }
                    break;
                default:
                    if (item.filled) {
                        fillPolygon(m, item.points, colour);
                        if (item.borderWidth > 0) {
                            stroke(m, item.points, true, item.borderWidth * scale,
                                   modulate(item.borderColor.toColor4B(), tint));
                        }
                    } else {
                        stroke(m, item.points, item.closed, item.lineWidth * scale, colour);
                    }
                    break;
            }
        }
    }

    // A convex outline as a fan of triangles; the points are read in place (a colour layer's four corners
    // come from the stack, so drawing one allocates nothing).
    void fillConvex(const AffineTransform& m, std::span<const Vec2> pts, Color4B colour) {
        if (pts.size() < 3 || colour.a == 0) {
            return;
        }
        // Written in place: a map's hundreds of sparks come here every frame.
        const int n = static_cast<int>(pts.size());
        verts.resize(pts.size());
        const SDL_Color c = sdl::toSdl(colour);
        for (int i = 0; i < n; ++i) {
            const Vec2 p = m.apply(pts[static_cast<std::size_t>(i)]);
            verts[static_cast<std::size_t>(i)] = {{p.x, p.y}, c, {0, 0}};
        }
        fillFan();
    }

    // A dot's outline, as ellipse then fillConvex would draw it (the same sums in the same order), its
    // corners worked out straight into the vertices from the circle's.
    void fillDot(const AffineTransform& m, Vec2 centre, float radius, int segments, Color4B colour) {
        if (colour.a == 0) {
            return;
        }
        const std::span<const Vec2> circle = unitCircle(segments);
        verts.resize(circle.size());
        const SDL_Color c = sdl::toSdl(colour);
        for (std::size_t i = 0; i < circle.size(); ++i) {
            const Vec2 p = m.apply({centre.x + radius * circle[i].x, centre.y + radius * circle[i].y});
            verts[i] = {{p.x, p.y}, c, {0, 0}};
        }
        fillFan();
    }

    // The vertices, an outline's corners of one colour, filled as a fan from the first.
    void fillFan() {
        const int n = static_cast<int>(verts.size());
        fanned = true;
        if (surveying && n <= kFanCorners) {
            emit(nullptr, verts.data(), n,
                 std::span(kFanIndices.data(), static_cast<std::size_t>(3 * (n - 2))));
        } else {
            if (n <= kFanCorners) {
                indices.assign(kFanIndices.begin(), kFanIndices.begin() + 3 * (n - 2));
            } else {
                indices.resize(static_cast<std::size_t>(3 * (n - 2)));
                int* fan = indices.data();
                for (int i = 1; i + 1 < n; ++i, fan += 3) {
                    fan[0] = 0;
                    fan[1] = i;
                    fan[2] = i + 1;
                }
            }
            flushUntextured();
        }
        fanned = false;
    }

    void fillPolygon(const AffineTransform& m, const std::vector<Vec2>& pts, Color4B colour) {
        if (pts.size() < 3 || colour.a == 0) {
            return;
        }
        verts.clear();
        for (Vec2 p : pts) {
            verts.push_back(vertex(m.apply(p), colour));
        }
        triangulate(pts, indices, corners);
        flushUntextured();
    }

    // Lines `width` pixels thick (at least one) through the points, as quads in pixel space.
    void stroke(const AffineTransform& m, const std::vector<Vec2>& pts, bool closed, float width,
                Color4B colour) {
        if (pts.size() < 2 || colour.a == 0) {
            return;
        }
        const float half = std::max(width, 1.0f) / 2;
        verts.clear();
        indices.clear();
        const std::size_t edges = closed ? pts.size() : pts.size() - 1;
        for (std::size_t i = 0; i < edges; ++i) {
            Vec2 a = m.apply(pts[i]), b = m.apply(pts[(i + 1) % pts.size()]);
            Vec2 dir = (b - a).normalized();
            if (dir == Vec2{}) {
                continue;
            }
            // Each end pushed out by half the width too, so corners close.
            Vec2 n{-dir.y * half, dir.x * half};
            Vec2 e = dir * half;
            int base = static_cast<int>(verts.size());
            verts.push_back(vertex(a - e + n, colour));
            verts.push_back(vertex(b + e + n, colour));
            verts.push_back(vertex(a - e - n, colour));
            verts.push_back(vertex(b + e - n, colour));
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        }
        flushUntextured();
    }

    // Draws the triangles `indices` names, or notes them while surveying. `fanIndices`, when given, are the
    // start of kFanIndices, named instead (none are kept with the piece).
    void emit(SDL_Texture* texture, const SDL_Vertex* vertices, int count,
              std::span<const int> fanIndices = {}) {
        triangles = fanIndices.empty() ? std::span<const int>(indices) : fanIndices;
        if (surveying) {
            // fillConvex's outlines: one colour, fanned from the first corner, read once for their bounds
            // and their fill's checks.
            std::optional<FanFacts> facts;
            if (fanned) {
                facts = factsOfFan(vertices, count);
            }
            const std::optional<SDL_Rect> bounds =
                boundsOf(vertices, texture != nullptr, facts ? &*facts : nullptr);
            if (!bounds) {
                return;
            }
            Piece piece;
            piece.bounds = *bounds;
            piece.checkedFan = facts && facts->inReach && !facts->halfOfARectangle;
            piece.texture = texture;
            if (texture != nullptr) {
                SDL_GetTextureBlendMode(texture, &piece.blend);
                if (copies) {
                    tightenToVisibleTexels(texture, piece.blend, vertices, count, piece.bounds);
                }
            }
            piece.print = fingerprint(texture, piece.blend, vertices, count);
            piece.clip = clip;
            if (copies && texture != nullptr) {
                piece.shape = copies->shapeOf(serialOf(texture), vertices, count, triangles.data(),
                                              static_cast<int>(triangles.size()));
                SDL_Point origin;
                if (copies->drawsFromCopy(piece.shape, serialOf(texture), piece.blend, vertices, count,
                                          triangles.data(), static_cast<int>(triangles.size()), origin)) {
                    piece.wholePrint = wholeFingerprint(piece.shape, piece.blend, origin);
                }
            }
            piece.firstVertex = pieceVertices.size();
            piece.vertexCount = static_cast<std::size_t>(count);
            piece.firstIndex = pieceIndices.size();
            piece.indexCount = triangles.size();
            piece.fanIndices = !fanIndices.empty();
            pieceVertices.insert(pieceVertices.end(), vertices, vertices + count);
            if (!piece.fanIndices) {
                pieceIndices.insert(pieceIndices.end(), indices.begin(), indices.end());
            }
            pieces.push_back(piece);
            return;
        }
        SDL_RenderGeometry(target, texture, vertices, count, indices.data(),
                           static_cast<int>(indices.size()));
    }

    // A picture blended or added changes nothing where its texels are clear, so a quad (one picture drawn
    // upright, turned or scaled) reaches only as far as its visible texels: a soft glow of a large clear
    // picture, turning, marks and redraws the box of its glow, not of its picture. Bounds are cut to the
    // image of those texels (one texel wider, for the texel picks' rounding) and two pixels more, for
    // the rasteriser's whole-pixel corners.
    void tightenToVisibleTexels(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v, int count,
                                SDL_Rect& bounds) {
        if ((blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) || count != 4 ||
            triangles.size() != 6) {
            return;
        }
        int tw = 0, th = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) {
            return;
        }
        // Texel space to the screen, from three corners; the fourth must agree (a parallelogram).
        auto texel = [&](int i) {
            return Vec2{v[i].tex_coord.x * static_cast<float>(tw), v[i].tex_coord.y * static_cast<float>(th)};
        };
        auto at = [&](int i) { return Vec2{v[i].position.x, v[i].position.y}; };
        const Vec2 t0 = texel(0), dt1 = texel(1) - t0, dt2 = texel(2) - t0;
        const Vec2 p0 = at(0), dp1 = at(1) - p0, dp2 = at(2) - p0;
        const float det = dt1.x * dt2.y - dt2.x * dt1.y;
        if (!(std::abs(det) > 1e-3f)) {
            return;
        }
        // M = [dp1 dp2] [dt1 dt2]^-1
        const float ia = dt2.y / det, ib = -dt2.x / det, ic = -dt1.y / det, id = dt1.x / det;
        const float m00 = dp1.x * ia + dp2.x * ic, m01 = dp1.x * ib + dp2.x * id;
        const float m10 = dp1.y * ia + dp2.y * ic, m11 = dp1.y * ib + dp2.y * id;
        auto toScreen = [&](Vec2 t) {
            const Vec2 d = t - t0;
            return Vec2{p0.x + m00 * d.x + m01 * d.y, p0.y + m10 * d.x + m11 * d.y};
        };
        const Vec2 fourth = toScreen(texel(3));
        if (!(std::abs(fourth.x - v[3].position.x) < 0.5f && std::abs(fourth.y - v[3].position.y) < 0.5f)) {
            return;
        }
        // With its corners on two columns and two rows, SDL draws the quad as a rectangle copy, which places
        // a picture its own way (upright or mirrored, never turned): such quads are left as they are.
        if ((v[0].position.x == v[1].position.x || v[0].position.x == v[2].position.x) &&
            (v[0].position.y == v[1].position.y || v[0].position.y == v[2].position.y)) {
            return;
        }
        float u0 = t0.x, u1 = t0.x, w0 = t0.y, w1 = t0.y;
        for (int i = 1; i < 4; ++i) {
            const Vec2 t = texel(i);
            u0 = std::min(u0, t.x);
            u1 = std::max(u1, t.x);
            w0 = std::min(w0, t.y);
            w1 = std::max(w1, t.y);
        }
        const int x0 = static_cast<int>(std::floor(u0)), y0 = static_cast<int>(std::floor(w0));
        const SDL_Rect texels{x0, y0, static_cast<int>(std::ceil(u1)) - x0,
                              static_cast<int>(std::ceil(w1)) - y0};
        const ClearRound* round = nullptr;
        const std::optional<SDL_Rect> visible = copies->visibleTexels(serialOf(texture), texels, &round);
        const bool roundRim = round != nullptr && std::isfinite(round->outer);
        if (!visible || visible->w <= 0 || visible->h <= 0 ||
            (visible->w >= texels.w && visible->h >= texels.h && !roundRim)) {
            return;  // unknown, nothing to draw (left as it is) or all of it may show
        }
        const float vx0 = static_cast<float>(visible->x - 1), vy0 = static_cast<float>(visible->y - 1);
        const float vx1 = static_cast<float>(visible->x + visible->w + 1);
        const float vy1 = static_cast<float>(visible->y + visible->h + 1);
        const Vec2 corners[] = {toScreen({vx0, vy0}), toScreen({vx1, vy0}), toScreen({vx0, vy1}),
                                toScreen({vx1, vy1})};
        float x1 = corners[0].x, x2 = x1, y1 = corners[0].y, y2 = y1;
        for (const Vec2& c : corners) {
            x1 = std::min(x1, c.x);
            x2 = std::max(x2, c.x);
            y1 = std::min(y1, c.y);
            y2 = std::max(y2, c.y);
        }
        // A round picture's texels that are not clear lie within its rim: turned, it reaches no farther than
        // the box of the rim's ellipse on the screen (one texel wider too), where the turned box of its
        // texels reaches up to two fifths farther each way (a turning ring).
        if (roundRim) {
            const double rim = round->outer + 1;
            const Vec2 middle = toScreen({static_cast<float>(round->x), static_cast<float>(round->y)});
            const double halfWidth = rim * std::hypot(m00, m01), halfHeight = rim * std::hypot(m10, m11);
            x1 = std::max(x1, static_cast<float>(middle.x - halfWidth));
            x2 = std::min(x2, static_cast<float>(middle.x + halfWidth));
            y1 = std::max(y1, static_cast<float>(middle.y - halfHeight));
            y2 = std::min(y2, static_cast<float>(middle.y + halfHeight));
        }
        const int left = static_cast<int>(std::floor(x1)) - 2, top = static_cast<int>(std::floor(y1)) - 2;
        const SDL_Rect reach{left, top, static_cast<int>(std::ceil(x2)) + 2 - left,
                             static_cast<int>(std::ceil(y2)) + 2 - top};
        SDL_Rect cut;
        if (intersectRects(bounds, reach, cut)) {
            bounds = cut;
        }
    }

    // Draws the surveyed pieces that reach into the region, cut to it, after filling it with the clear
    // colour; from the last piece that replaces all of it on, when one does (what lies under it would
    // not show), and then without the fill; from a copy of the kept bottom and the pieces above it, when
    // one is kept and no piece above it replaces all of the region.
    void drawRegion(const SDL_Rect& area) {
        SDL_RenderSetClipRect(target, &area);
        findMet(area);
        const std::size_t none = pieces.size(), kept = bottom.prints.size();
        const std::size_t first = lastReplacingAll(area);
        std::size_t start = 0;
        if (kept > 0 && (first == none || first < kept) && putBottom(area)) {
            start = kept;
        } else if (first != none) {
            start = first;
        } else {
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(target, clearColour.r, clearColour.g, clearColour.b, clearColour.a);
            SDL_RenderFillRect(target, &area);
        }
        if (bottomToMake > start) {
            // The bottom is composed here (the whole target): its pieces, then a copy of what they drew.
            drawPieces(area, start, bottomToMake);
            start = bottomToMake;
            if (!takeBottom(area)) {
                bottomToMake = 0;
            }
        } else {
            bottomToMake = 0;
        }
        drawPieces(area, start, none);
        SDL_RenderSetClipRect(target, nullptr);
    }

    // The pieces whose bounds reach into the region, in drawing order (`met`), in one pass with the
    // overlaps worked out in place: the region's look for a piece replacing all of it and its drawing then
    // pass over those only, not over every piece with a call to SDL for each (a map's hundreds of sparks
    // in a dozen regions a frame).
    void findMet(const SDL_Rect& area) {
        met.clear();
        edges.meeting(area, met);
    }

    // The pieces' bounds as edges, side by side, for findMet's passes (one a region).
    void noteEdges() {
        edges.assign(pieces.size(), [this](std::size_t k) -> const SDL_Rect& { return pieces[k].bounds; });
    }

    static SDL_Rect overlap(const SDL_Rect& a, const SDL_Rect& b) {
        const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
        return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
    }

    // Draws the pieces [from, to) that reach into the region (found by findMet), cut to it.
    void drawPieces(const SDL_Rect& area, std::size_t from, std::size_t to) {
        const auto first = std::lower_bound(met.begin(), met.end(), static_cast<std::uint32_t>(from));
        // The surface shapes are filled into, taken again after anything else is drawn.
        SDL_Surface* fillInto = nullptr;
        bool taken = false;
        for (auto at = first; at != met.end() && *at < to; ++at) {
            const Piece& piece = pieces[*at];
            const SDL_Rect cut = overlap(piece.bounds, area);
            const SDL_Vertex* vertices = pieceVertices.data() + piece.firstVertex;
            const int* pieceIndexes = indicesOf(piece);
            // A shape of one colour is filled straight into the surface: SDL's fill makes and blits an
            // intermediate surface for every triangle. The cut is given, not set on the renderer.
            if (copies && piece.texture == nullptr) {
                if (!taken) {
                    fillInto = copies->oneToOneSurface();
                    taken = true;
                }
                if (copies->fill(fillInto, cut, piece.blend, vertices, static_cast<int>(piece.vertexCount),
                                 pieceIndexes, static_cast<int>(piece.indexCount), piece.checkedFan)) {
                    continue;
                }
            }
            taken = false;
            SDL_RenderSetClipRect(target, &cut);
            // A picture comes from its raster copy where it can: the texels the triangles would pick.
            if (copies && piece.shape.key != 0 &&
                copies->draw(piece.shape, serialOf(piece.texture), piece.texture, piece.blend, vertices,
                             static_cast<int>(piece.vertexCount), pieceIndexes,
                             static_cast<int>(piece.indexCount))) {
                continue;
            }
            if (piece.texture != nullptr) {
                SDL_SetTextureBlendMode(piece.texture, piece.blend);
            } else {
                SDL_SetRenderDrawBlendMode(target, piece.blend);
            }
            // Triangles, not rectangle copies: a triangle samples its picture the same way however it is
            // cut, so a region drawn again meets the pixels around it without a seam.
            SDL_RenderGeometry(target, piece.texture, vertices, static_cast<int>(piece.vertexCount),
                               pieceIndexes, static_cast<int>(piece.indexCount));
        }
    }

    // The surface the bottom is copied from and into (the target's own, 4 bytes a pixel, of the size the
    // pieces were surveyed for), locked; null when there is none.
    SDL_Surface* bottomSurface() {
        SDL_Rect unused;
        SDL_Surface* drawn = copies ? copies->writableSurface(unused) : nullptr;
        if (drawn == nullptr || drawn->format->BytesPerPixel != 4 || drawn->w != lastWidth ||
            drawn->h != lastHeight || (SDL_MUSTLOCK(drawn) && SDL_LockSurface(drawn) != 0)) {
            return nullptr;
        }
        return drawn;
    }

    static void unlock(SDL_Surface* drawn) {
        if (SDL_MUSTLOCK(drawn)) {
            SDL_UnlockSurface(drawn);
        }
    }

    // Keeps the pixels of the whole target as the bottom.
    bool takeBottom(const SDL_Rect& area) {
        SDL_Surface* drawn = bottomSurface();
        if (drawn == nullptr || area.x != 0 || area.y != 0 || area.w != drawn->w || area.h != drawn->h) {
            if (drawn != nullptr) {
                unlock(drawn);
            }
            return false;
        }
        const std::size_t row = static_cast<std::size_t>(drawn->w) * 4;
        bottom.pixels.resize(row * static_cast<std::size_t>(drawn->h));
        for (int y = 0; y < drawn->h; ++y) {
            std::memcpy(bottom.pixels.data() + row * static_cast<std::size_t>(y),
                        static_cast<const std::uint8_t*>(drawn->pixels) +
                            static_cast<std::ptrdiff_t>(y) * drawn->pitch,
                        row);
        }
        bottom.width = drawn->w;
        bottom.height = drawn->h;
        unlock(drawn);
        return true;
    }

    // Copies the bottom's pixels of the region into the target.
    bool putBottom(const SDL_Rect& area) {
        SDL_Surface* drawn = bottomSurface();
        if (drawn == nullptr) {
            return false;
        }
        const SDL_Rect all{0, 0, bottom.width, bottom.height};
        SDL_Rect cut;
        if (bottom.width == drawn->w && bottom.height == drawn->h && intersectRects(area, all, cut)) {
            const std::size_t row = static_cast<std::size_t>(bottom.width) * 4;
            for (int y = cut.y; y < cut.y + cut.h; ++y) {
                std::memcpy(static_cast<std::uint8_t*>(drawn->pixels) +
                                static_cast<std::ptrdiff_t>(y) * drawn->pitch +
                                static_cast<std::ptrdiff_t>(cut.x) * 4,
                            bottom.pixels.data() + row * static_cast<std::size_t>(y) +
                                static_cast<std::size_t>(cut.x) * 4,
                            static_cast<std::size_t>(cut.w) * 4);
            }
        }
        unlock(drawn);
        return true;
    }

    // Before a frame's regions are drawn: lets the bottom go when its pieces are no longer the frame's first
    // ones, and after kStillFrames frames whose first pieces stayed the same (kStillLeading), plans to
    // compose the still ones, up to the last large one, into a new bottom (bottomToMake) when that keeps more
    // pieces. Smaller pieces after the last large one cost little to draw; kept in the bottom, they would
    // make it go whenever one of them changed.
    void planBottom(bool whole) {
        constexpr int kStillFrames = 120;
        bottomToMake = 0;
        bool holds = copies != nullptr && !bottom.prints.empty() && pieces.size() >= bottom.prints.size() &&
                     bottom.width == lastWidth && bottom.height == lastHeight;
        for (std::size_t k = 0; holds && k < bottom.prints.size(); ++k) {
            holds = pieces[k].print == bottom.prints[k];
        }
        if (!holds) {
            dropBottom();
        }
        if (copies == nullptr) {
            return;
        }
        std::size_t same = 0;
        while (!whole && same < pieces.size() && same < lastPieces.size() &&
               pieces[same].print == lastPieces[same].print) {
            ++same;
        }
        stillLeading = std::min(stillLeading, same);
        if (++stillFrames < kStillFrames) {
            return;
        }
        const long long large = static_cast<long long>(lastWidth) * lastHeight / 4;
        std::size_t count = 0;
        for (std::size_t k = 0; k < stillLeading && k < pieces.size(); ++k) {
            if (static_cast<long long>(pieces[k].bounds.w) * pieces[k].bounds.h >= large) {
                count = k + 1;
            }
        }
        if (count > bottom.prints.size()) {
            bottomToMake = count;
        }
        stillFrames = 0;
        stillLeading = std::numeric_limits<std::size_t>::max();
    }

    void dropBottom() {
        bottom.prints.clear();
        bottom.pixels = {};
        bottom.width = bottom.height = 0;
    }

    // The last piece drawn in the region that replaces all of it (an opaque backdrop drawn from its copy, an
    // opaque rectangle filled), from which the region is drawn: nothing under it shows, so neither the clear
    // nor the pieces before it are drawn. The count of pieces when none does.
    std::size_t lastReplacingAll(const SDL_Rect& area) {
        std::size_t found = pieces.size();
        if (!copies) {
            return found;
        }
        for (const std::uint32_t k : met) {
            const Piece& piece = pieces[k];
            if (piece.bounds.x > area.x || piece.bounds.y > area.y ||
                piece.bounds.x + piece.bounds.w < area.x + area.w ||
                piece.bounds.y + piece.bounds.h < area.y + area.h) {
                continue;  // it does not hold the region
            }
            const SDL_Vertex* vertices = pieceVertices.data() + piece.firstVertex;
            const int* indexes = indicesOf(piece);
            const int vertexCount = static_cast<int>(piece.vertexCount);
            const int indexCount = static_cast<int>(piece.indexCount);
            const bool replaces =
                piece.texture == nullptr
                    ? RasterCopies::fillReplacesAll(piece.blend, vertices, vertexCount, indexes, indexCount,
                                                    area)
                    : piece.shape.key != 0 &&
                          copies->replacesAll(piece.shape, serialOf(piece.texture), piece.blend, vertices,
                                              vertexCount, indexes, indexCount, area);
            found = replaces ? k : found;
        }
        return found;
    }

    // The pixels the triangles may touch, inside the clip; none when nothing shows. Most get a pixel's
    // margin (filtering, and SDL's rectangles: a triangle with an edge along each axis may be half of one,
    // filled at least a pixel wide). Untextured triangles of which none has an edge along each axis are
    // filled as triangles from their corners cut to whole pixels toward zero, each between the floor and
    // the ceiling of the float, and a pixel only where its centre lies inside: none past the corners'
    // floors and ceilings (a map's spark of four pixels then marks 16, not 36). Triangles out of sight are
    // added to `outOfSight`.
    // `fan`: what factsOfFan found of the corners, for a fanned outline.
    std::optional<SDL_Rect> boundsOf(const SDL_Vertex* vertices, bool textured, const FanFacts* fan) {
        if (triangles.empty()) {
            return std::nullopt;
        }
        float x0 = vertices[triangles[0]].position.x, x1 = x0;
        float y0 = vertices[triangles[0]].position.y, y1 = y0;
        if (fan != nullptr) {
            x0 = fan->left;
            x1 = fan->right;
            y0 = fan->top;
            y1 = fan->bottom;
        } else {
            for (int index : triangles) {
                const SDL_FPoint p = vertices[index].position;
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
        }
        // Far outside the target (or not a number): clamped before converting.
        static constexpr float kFar = 1 << 20;
        auto clampF = [](float v) { return std::clamp(v, -kFar, kFar); };
        const bool half = fan != nullptr ? fan->halfOfARectangle : anyHalfOfARectangle(vertices);
        const int margin = textured || half ? 1 : 0;
        // Floor and ceiling in whole numbers, inside the clamp (every such int a float holds exactly).
        auto floorOf = [](float v) {
            const int i = static_cast<int>(v);
            return static_cast<float>(i) > v ? i - 1 : i;
        };
        auto ceilOf = [](float v) {
            const int i = static_cast<int>(v);
            return static_cast<float>(i) < v ? i + 1 : i;
        };
        const int left = floorOf(clampF(x0)) - margin;
        const int top = floorOf(clampF(y0)) - margin;
        const int right = ceilOf(clampF(x1)) + margin;
        const int bottom = ceilOf(clampF(y1)) + margin;
        SDL_Rect box{left, top, right - left, bottom - top};
        SDL_Rect limit = clip ? *clip : SDL_Rect{0, 0, lastWidth, lastHeight};
        SDL_Rect shown;
        if (!intersectRects(box, limit, shown)) {
            outOfSight.add(x0, y0, x1, y1);
            return std::nullopt;
        }
        return shown;
    }

    // Whether a triangle has an edge along each axis (which SDL may fill as half of a rectangle).
    bool anyHalfOfARectangle(const SDL_Vertex* vertices) const {
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            if (halfOfARectangle(vertices[triangles[i]].position, vertices[triangles[i + 1]].position,
                                 vertices[triangles[i + 2]].position)) {
                return true;
            }
        }
        return false;
    }

    // Tells one texture from any other the renderer has seen, also one made later at the same address.
    std::uintptr_t serialOf(SDL_Texture* texture) {
        if (texture == nullptr) {
            return 0;
        }
        auto serial = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
        if (serial == 0) {
            serial = nextTextureSerial++;
            SDL_SetTextureUserData(texture, reinterpret_cast<void*>(serial));
        }
        return serial;
    }

    static constexpr std::uint64_t kFanPrint = std::uint64_t{0xfa} << 56;

    std::uint64_t fingerprint(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices,
                              int count) {
        WordPrint print;
        print.add(serialOf(texture));
        const SDL_Rect area = clip ? *clip : SDL_Rect{};
        print.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(blend)) << 32 | (clip ? 1u : 0u));
        print.addBytes(&area, sizeof area);
        if (fanned) {
            // A fan's corners share one colour and no texture (fillConvex makes them so): that colour and
            // their places tell it, in fewer words than whole vertices (a map's sparks are hundreds a frame).
            std::uint32_t colour = 0;
            std::memcpy(&colour, &vertices[0].color, sizeof colour);
            print.add(kFanPrint | std::uint64_t{colour} << 24 | triangles.size());
            for (int i = 0; i < count; ++i) {
                std::uint64_t place = 0;
                std::memcpy(&place, &vertices[i].position, sizeof place);
                print.add(place);
            }
        } else {
            print.addBytes(vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(count));
            print.addBytes(triangles.data(), sizeof(int) * triangles.size());
        }
        return print.value();
    }

    std::uint64_t wholeFingerprint(const RasterCopies::Shape& shape, SDL_BlendMode blend, SDL_Point origin) {
        WordPrint print;
        print.add(shape.key);
        print.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(origin.x)) << 32 |
                  static_cast<std::uint32_t>(origin.y));
        print.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(blend)) << 32 |
                  std::uint32_t{shape.colour.r} | std::uint32_t{shape.colour.g} << 8 |
                  std::uint32_t{shape.colour.b} << 16 | std::uint32_t{shape.colour.a} << 24);
        const SDL_Rect area = clip ? *clip : SDL_Rect{};
        print.add(clip ? 1u : 0u);
        print.addBytes(&area, sizeof area);
        const std::uint64_t value = print.value();
        return value == 0 ? 1 : value;
    }

    // What sameAsLast reads of a piece, side by side: a frame's moving sparks each look ahead in both
    // frames' pieces, which would otherwise load two lines of memory for every piece looked at. A last
    // frame's piece keeps its second fingerprint only when its showing came from the copy.
    struct Sameness {
        std::uint64_t print = 0, wholePrint = 0;
    };
    std::vector<Sameness> nowSameness, lastSameness;

    // The prints a frame's pieces have, as bits of a filter: a piece none of whose prints is in the other
    // frame's filter has nothing there to look ahead for. In a frame of hundreds of moving sparks, every
    // spark's look-ahead ends so at once.
    struct PrintFilter {
        static constexpr std::size_t kBits = std::size_t{1} << 14;
        std::array<std::uint64_t, kBits / 64> words{};

        void clear() { words.fill(0); }
        void add(std::uint64_t print) {
            const std::size_t bit = print & (kBits - 1);
            words[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        }
        bool mayHold(std::uint64_t print) const {
            const std::size_t bit = print & (kBits - 1);
            return ((words[bit >> 6] >> (bit & 63)) & 1) != 0;
        }
        void add(const Sameness& s) {
            add(s.print);
            if (s.wholePrint != 0) {
                add(s.wholePrint);
            }
        }
        bool mayMatch(const Sameness& s) const {
            return mayHold(s.print) || (s.wholePrint != 0 && mayHold(s.wholePrint));
        }
    };
    PrintFilter nowPrints, lastPrints;

    // Whether a piece shows as the last frame's did: the same fingerprint, or pixels from the same copy at
    // the same place where the last one's showing came from that copy too.
    static bool sameAsLast(const Sameness& now, const Sameness& last) {
        return now.print == last.print || (now.wholePrint != 0 && now.wholePrint == last.wholePrint);
    }

    // `changed`: the bounds of this frame's pieces and the last frame's that are not common to both in
    // the same order. Outside them every pixel is covered by the same pieces drawn in the same order,
    // so it stays as it was. Pieces in `changed` are drawn whole, from their copy where they have one;
    // a common one keeps what showed, redrawn in part from its copy where another changed over it.
    void compareWithLastFrame() {
        changed.clear();
        constexpr std::size_t kLookAhead = 16;
        auto redrawn = [&](std::size_t k) {
            pieces[k].fromCopy = pieces[k].wholePrint != 0;
            changed.push_back(pieces[k].bounds);
        };
        nowSameness.resize(pieces.size());
        nowPrints.clear();
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            nowSameness[k] = {pieces[k].print, pieces[k].wholePrint};
            nowPrints.add(nowSameness[k]);
        }
        lastSameness.resize(lastPieces.size());
        lastPrints.clear();
        for (std::size_t k = 0; k < lastPieces.size(); ++k) {
            const Piece& last = lastPieces[k];
            lastSameness[k] = {last.print, last.fromCopy ? last.wholePrint : 0};
            lastPrints.add(lastSameness[k]);
        }
        std::size_t i = 0, j = 0;
        while (i < pieces.size() && j < lastPieces.size()) {
            if (sameAsLast(nowSameness[i], lastSameness[j])) {
                pieces[i].fromCopy = pieces[i].wholePrint != 0 && lastPieces[j].fromCopy;
                if (pieces[i].print != lastPieces[j].print) {
                    copies->touchCopy(pieces[i].shape);  // as drawing it again would have
                }
                ++i;
                ++j;
                continue;
            }
            std::size_t added = 0, removed = 0;
            const bool mayBeAdded = nowPrints.mayMatch(lastSameness[j]);
            for (std::size_t k = 1; mayBeAdded && k <= kLookAhead && added == 0 && i + k < pieces.size();
                 ++k) {
                added = sameAsLast(nowSameness[i + k], lastSameness[j]) ? k : 0;
            }
            const bool mayBeRemoved = lastPrints.mayMatch(nowSameness[i]);
            for (std::size_t k = 1;
                 mayBeRemoved && k <= kLookAhead && removed == 0 && j + k < lastPieces.size(); ++k) {
                removed = sameAsLast(nowSameness[i], lastSameness[j + k]) ? k : 0;
            }
            if (added != 0 && (removed == 0 || added <= removed)) {
                for (; added > 0; --added) {
                    redrawn(i++);
                }
            } else if (removed != 0) {
                for (; removed > 0; --removed) {
                    changed.push_back(lastPieces[j++].bounds);
                }
            } else {
                redrawn(i++);
                changed.push_back(lastPieces[j++].bounds);
            }
        }
        for (; i < pieces.size(); ++i) {
            redrawn(i);
        }
        for (; j < lastPieces.size(); ++j) {
            changed.push_back(lastPieces[j].bounds);
        }
        mergeChanged();
    }

    // Joins the changed bounds into regions that do not overlap. A region costs its pixels plus a fixed
    // kRegionCost (a pass over the pieces and a draw call for each piece it meets), so two regions are
    // joined when they overlap or when their union adds fewer pixels than that; small changes far apart
    // (the aiming line's dots, a bullet, a counter) stay apart instead of joining into one box over the
    // screen between them. Past kMostRegions the cost is raised until they are that few. Many bounds
    // (particles all over a screen) are first gathered by the cell of a grid their centre falls in, as
    // the joins cost about the square of the count.
    void mergeChanged() {
        constexpr long long kRegionCost = 1024;
        constexpr std::size_t kMostRegions = 32;
        constexpr std::size_t kGatherAbove = 128;
        if (changed.size() > kGatherAbove) {
            gatherByGrid();
        }
        long long cost = kRegionCost;
        joinCheaperTogether(cost);
        while (changed.size() > kMostRegions) {
            cost *= 4;
            joinCheaperTogether(cost);
        }
    }

    // One pass of the joins of mergeChanged at that cost: each region is joined with the kept ones it
    // overlaps or is cheaper drawn with, again after each join, then kept; so the kept ones never overlap.
    void joinCheaperTogether(long long cost) {
        auto area = [](const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; };
        joined.clear();
        for (SDL_Rect region : changed) {
            for (std::size_t k = 0; k < joined.size();) {
                SDL_Rect both;
                uniteRects(region, joined[k], both);
                if (rectsMeet(region, joined[k]) || area(both) - area(region) - area(joined[k]) < cost) {
                    region = both;
                    joined[k] = joined.back();
                    joined.pop_back();
                    k = 0;  // the region grew: those passed may meet it now
                } else {
                    ++k;
                }
            }
            joined.push_back(region);
        }
        std::swap(changed, joined);
    }

    // One region per cell of an 8 x 12 grid over the target, in the order the cells were first met.
    void gatherByGrid() {
        constexpr int kColumns = 8, kRows = 12;
        std::array<SDL_Rect, kColumns * kRows> cells{};
        std::array<bool, kColumns * kRows> used{};
        std::array<int, kColumns * kRows> order{};
        std::size_t count = 0;
        const int cellWidth = std::max(1, (lastWidth + kColumns - 1) / kColumns);
        const int cellHeight = std::max(1, (lastHeight + kRows - 1) / kRows);
        for (const SDL_Rect& r : changed) {
            const int column = std::clamp((r.x + r.w / 2) / cellWidth, 0, kColumns - 1);
            const int row = std::clamp((r.y + r.h / 2) / cellHeight, 0, kRows - 1);
            const int cell = row * kColumns + column;
            if (!used[cell]) {
                used[cell] = true;
                cells[cell] = r;
                order[count++] = cell;
            } else {
                uniteRects(cells[cell], r, cells[cell]);
            }
        }
        changed.clear();
        for (std::size_t i = 0; i < count; ++i) {
            changed.push_back(cells[order[i]]);
        }
    }

    void flushUntextured() {
        if (indices.empty()) {
            return;
        }
        if (!surveying) {
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);  // a survey notes the blend of its own
        }
        emit(nullptr, verts.data(), static_cast<int>(verts.size()));
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* target, SDL_Surface* surface)
    : impl_(std::make_unique<Impl>()),
      previousMeasurer_(Fonts::installMeasurer()),
      previousResolver_(TextureCache::installSizeResolver()) {
    impl_->target = target;
    impl_->surface = surface;
    SDL_RendererInfo info;
    impl_->softwareRaster =
        SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    TextureCache::instance().attachRenderer(target);
}

SdlRenderer::~SdlRenderer() {
    impl_->copies.reset();
    impl_->texts.clear();
    impl_->droppedTexts.clear();
    TextureCache::instance().forgetRenderer(impl_->target);
    Label::setTextMeasurer(std::move(previousMeasurer_));
    TextureRegistry::setResolver(std::move(previousResolver_));
}

void SdlRenderer::render(Scene* scene) {
    Impl& d = *impl_;
    d.drawn.clear();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(d.target, &width, &height);
    const SDL_Rect whole{0, 0, width, height};
    if (!d.retainsFrame) {
        clear();
        if (scene) {
            drawTree(scene);
        }
        d.drawn.push_back(whole);
        d.droppedTexts.clear();
        return;
    }
    const bool resized = width != d.lastWidth || height != d.lastHeight;
    d.lastWidth = width;
    d.lastHeight = height;
    // Nothing is taken from the last survey across a change of the target, the view or the textures.
    const AffineTransform view = viewMapping().toPixels();
    const std::uint64_t textures = TextureCache::instance().generation();
    if (resized || !sameTransform(view, d.lastView) || textures != d.texturesSeen || d.textsDropped ||
        g_walks != d.walk) {
        d.lastWalk = 0;
    }
    d.lastView = view;
    d.texturesSeen = textures;
    d.textsDropped = false;
    d.walk = ++g_walks;
    d.pieces.clear();
    d.pieceVertices.clear();
    d.pieceIndices.clear();
    d.notes.clear();
    d.gridSeen = false;
    d.surveying = true;
    if (d.copies) {
        d.copies->warmFills();  // fetched while the survey runs
    }
    if (scene) {
        drawTree(scene);
    }
    d.surveying = false;
    if (d.gridSeen) {
        // Drawn as a whole by walking the scene; the next frame too, as this one's pieces are not known.
        clear();
        drawTree(scene);
        d.lastPieces.clear();
        d.lastWalk = 0;
        d.wholeChanged = true;
        d.drawn.push_back(whole);
        d.droppedTexts.clear();
        return;
    }
    d.planBottom(d.wholeChanged || resized);
    if (d.wholeChanged || resized || d.bottomToMake > 0) {
        d.changed.assign(1, whole);
        for (Impl::Piece& piece : d.pieces) {
            piece.fromCopy = piece.wholePrint != 0;
        }
    } else {
        d.compareWithLastFrame();
    }
    d.wholeChanged = false;
    const std::size_t toMake = d.bottomToMake;
    d.noteEdges();
    for (const SDL_Rect& area : d.changed) {
        d.drawRegion(area);
        d.drawn.push_back(area);
    }
    if (toMake > 0 && d.bottomToMake == toMake) {
        d.bottom.prints.clear();
        for (std::size_t k = 0; k < toMake; ++k) {
            d.bottom.prints.push_back(d.pieces[k].print);
        }
    }
    d.bottomToMake = 0;
    if (d.copies) {
        d.copies->endFrame();
    }
    std::swap(d.pieces, d.lastPieces);
    std::swap(d.pieceVertices, d.lastPieceVertices);
    std::swap(d.pieceIndices, d.lastPieceIndices);
    std::swap(d.notes, d.lastNotes);
    d.lastWalk = d.walk;
    d.droppedTexts.clear();
}

void SdlRenderer::clear() {
    const Color4B c = impl_->clearColour;
    SDL_RenderSetClipRect(impl_->target, nullptr);
    SDL_SetRenderDrawBlendMode(impl_->target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(impl_->target, c.r, c.g, c.b, c.a);
    SDL_RenderClear(impl_->target);
}

void SdlRenderer::drawTree(Node* node) {
    if (!node) {
        return;
    }
    impl_->view = viewMapping().toPixels();
    impl_->clip.reset();
    SDL_RenderSetClipRect(impl_->target, nullptr);
    Node* parent = node->getParent();
    // While surveying, the last survey's first note is its root's.
    const Impl& d = *impl_;
    const bool known = d.surveying && d.lastWalk != 0 && !d.lastNotes.empty() && d.lastNotes[0].node == node;
    impl_->drawSubtree(node, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity(),
                       known ? 0 : kNoNote);
    SDL_RenderSetClipRect(impl_->target, nullptr);
}

void SdlRenderer::setRetainsFrame(bool retains, std::uint32_t windowFormat) {
    impl_->retainsFrame = retains;
    impl_->dropBottom();
    impl_->wholeChanged = true;
    impl_->copies.reset();
    if (retains && impl_->softwareRaster) {
        const Uint32 solid = windowFormat != 0 ? windowFormat : RasterCopies::windowFormat(impl_->target);
        impl_->copies = std::make_unique<RasterCopies>(impl_->target, solid, impl_->surface);
    }
}

void SdlRenderer::invalidate() {
    impl_->wholeChanged = true;
}

const std::vector<SDL_Rect>& SdlRenderer::drawnRegions() const {
    return impl_->drawn;
}

long long SdlRenderer::drawnArea() const {
    long long area = 0;
    for (const SDL_Rect& r : impl_->drawn) {
        area += static_cast<long long>(r.w) * r.h;
    }
    return area;
}

void SdlRenderer::setViewMapping(std::optional<ViewMapping> mapping) {
    impl_->mapping = mapping;
    markSceneChanged();
}

ViewMapping SdlRenderer::viewMapping() const {
    return impl_->mapping ? *impl_->mapping : ViewMapping::fromDirector();
}

void SdlRenderer::setClearColor(Color4B color) {
    // What shows the clear colour is not known: the next frame is drawn whole.
    impl_->wholeChanged = impl_->wholeChanged || color != impl_->clearColour;
    impl_->clearColour = color;
    impl_->dropBottom();
    markSceneChanged();
}

void SdlRenderer::setTextCacheCapacity(std::size_t capacity) {
    impl_->textCapacity = capacity;
    impl_->trimTexts();
}

std::size_t SdlRenderer::rasterCopyCount() const {
    return impl_->copies ? impl_->copies->size() : 0;
}

std::size_t SdlRenderer::directWriteCount() const {
    return impl_->copies ? impl_->copies->directWrites() : 0;
}

std::size_t SdlRenderer::textCacheSize() const {
    return impl_->texts.size();
}

SDL_Renderer* SdlRenderer::sdlRenderer() const {
    return impl_->target;
}

}  // namespace platform::render

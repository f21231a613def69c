#pragma once
// How text lines sit in their box. Labels, text widgets, the renderer and the notice markup share these
// without needing the label node itself.

namespace platform {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

}  // namespace platform

// Fuzz target of the `--script` file reader and the player that runs its steps. The input is a script
// file's text. Whatever the text:
// - it is read, or refused with a reason naming a line of the text;
// - a read script's steps keep the order of their lines, each with its line as written, finite points
//   and finite, non-negative times, and the steps' own lines read again give the same steps;
// - the steps then run on an empty scene for a few seconds of frames without fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "tests/fuzz/readerFuzz.h"

namespace {

using platform::ScriptStep;
using readerFuzz::require;

constexpr int kFrames = 120;

bool finite(platform::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool same(const ScriptStep& a, const ScriptStep& b) {
    return a.kind == b.kind && a.text == b.text && a.typed == b.typed && a.from.x == b.from.x &&
           a.from.y == b.from.y && a.to.x == b.to.x && a.to.y == b.to.y && a.seconds == b.seconds &&
           a.source == b.source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readerFuzz::logLines().clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto steps = platform::parseInputScript(text, error);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!steps) {
        require(error.starts_with("line "));
        const int line = std::atoi(error.c_str() + 5);
        require(line >= 1 && line <= lines);
        return 0;
    }
    int lastLine = 0;
    std::string again;
    for (const ScriptStep& step : *steps) {
        require(step.line > lastLine && step.line <= lines);
        lastLine = step.line;
        require(!step.source.empty() && step.source.find('\n') == std::string::npos);
        require(finite(step.from) && finite(step.to));
        require(std::isfinite(step.seconds) && step.seconds >= 0);
        again += step.source + "\n";
    }
    std::string againError;
    const auto reread = platform::parseInputScript(again, againError);
    require(reread && reread->size() == steps->size());
    for (std::size_t i = 0; i < steps->size(); ++i) {
        require(same((*steps)[i], (*reread)[i]));
    }

    platform::Director& director = platform::Director::instance();
    director.reset();
    director.runWithScene(platform::Scene::create());
    std::ostringstream out;
    platform::InputScript::Hooks hooks;
    hooks.sceneName = [] { return std::string("fuzz"); };
    hooks.screenshot = [](const std::string&) { return false; };
    platform::InputScript script(*steps, hooks, out);
    script.start();
    for (int frame = 0; frame < kFrames && !script.finished(); ++frame) {
        director.stepFrame(1.0f / 60);
    }
    script.stop();
    director.reset();
    return 0;
}

#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The battle's sound-effect throttle: for each kind of sound only a few plays may run at once, and a new play
// of a kind needs a short gap since the kind's last start. Requests that break a rule are dropped; sounds of
// no kind play at once.
class AudioUtilModule {
  public:
    enum class Type {
        BUCKET_HIT = 0,
        BUCKET_ENTER = 1,
        LEAF_HIT = 2,
        BLACKHOLE_BOOM = 3,
        BAT_FLYING = 4,
        LEAF_HIT_LONG = 5
    };
    static constexpr int typeCount = 6;
    // The plays of each type that may run at once, by type value.
    static constexpr std::array<int, typeCount> maxTable = {3, 3, 2, 3, 1, 5};
    // A new start of a type needs more than this many seconds since its last one.
    static constexpr double minGap = 0.02;

    // Plays a sound once; receives the sound's file name.
    using Player = std::function<void(std::string_view)>;

    AudioUtilModule();

    // Asks for one play of `name` (a sound-name constant's value); it plays through the player or is dropped.
    void playEffect(std::string_view name);
    // Counts the running plays down by the frame time; plays at 0 or less end.
    void update(double dt);
    // Forgets all running plays and last starts.
    void clear();

    // The sound's type, none for a sound the throttle does not know.
    static std::optional<Type> typeOf(std::string_view name);
    // Seconds a play of the sound counts as running; 0 for a sound of no type.
    static double durationOf(std::string_view name);
    // The remaining times of the type's running plays, oldest first.
    const std::vector<double>& running(Type type) const { return timeTable_[static_cast<int>(type)]; }

    // Replaces the player (tests record plays); an empty one restores the engine's audio. Returns the
    // previous.
    Player setPlayer(Player player);

  private:
    void play(std::string_view name);

    std::array<std::vector<double>, typeCount> timeTable_;
    std::array<std::optional<double>, typeCount> lastTable_;
    Player player_;
    std::string file_;  // the name of the sound being played, kept so a play builds no string
};

extern AudioUtilModule AudioUtil;

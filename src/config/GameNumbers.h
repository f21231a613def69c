#pragma once
// The game's numbers by name: the bubble table's kinds (its type column) and trigger kinds (its trigger
// column), the stage types (the stage table's type column), the bubble-table ids of the kinds and props the
// code names, and the layout marks.
// Bubble kinds carry the names of their bubble classes. The enumerations are plain, so an int from a table
// compares with them without a cast.

// Bubble kinds: the type column of the bubble table; BubbleFactory and TriggerManager pick the classes.
namespace BubbleType {
enum Kind : int {
    NormalBubble = 1,
    FogBubble = 2,
    ClearRowBubble = 3,
    BlackBubble = 4,
    BlackHoleBubble = 5,
    ScreamBubble = 6,
    ThreeEyesBubble = 7,
    BatBubble = 8,
    InfectBubble = 9,
    AddBubble = 10,
    ColorChangeBubble = 11,
    RevolveRight = 12,  // RevolveBubble turning clockwise
    RevolveLeft = 13,   // RevolveBubble turning anticlockwise
    Mouse = 14,
    Frog = 15,
    Owl = 16,
    AirBubble = 17,
    Ghost = 18,
    Morgana = 19,
    FillBubble = 20,
    RainbowBubble = 21,
    FireBubble = 22,
    MagicBubble = 23,
    LavaBubble = 24,
    TenStepBubble = 25,
    FirstChangeVortex = 27,  // ChangeVortexBubble, 27 to 34
    LastChangeVortex = 34,
    Gift = 35,
    SublineProp = 37,
    FireGragonBubble = 38,
    VineFillBubble = 39,
    MutiScore = 40,
    Impact = 41,
    Shield = 42,
    RebindBubble = 43,
    PauseBubble = 44,
    MeteorBubble = 45,
};
}  // namespace BubbleType

// Trigger kinds: the trigger column of the bubble table, which says when the turn driver calls a bubble's
// trigger during a shot; any other number is never called.
namespace TriggerKind {
enum Kind : int {
    OnHit = 1,            // a bullet hits it (not the fire ball or the lava ball)
    BeforeEliminate = 2,  // next to the landed bubble, before elimination
    InEliminate = 3,      // next to the landed bubble, during elimination
    OnNoMatch = 4,        // next to a landed bubble that matched no group, until one reacts
    AfterDrop = 5,        // after the drop step, wherever it stands
};
}  // namespace TriggerKind

// Stage types: the type column of the stage table; SceneManager picks the scene, the judge follows.
namespace StageType {
enum Kind : int {
    Classic = 1,
    Release = 2,
    Save = 3,
    Defeat = 4,
    Endless = 5,
};
}  // namespace StageType

// Stage-table ids the code names: the endless mode's row.
namespace StageId {
enum Id : int {
    Endless = 10001,
};
}  // namespace StageId

// Bubble-table ids of single kinds the code names (the id column, one row per kind and colour otherwise).
namespace BubbleId {
enum Id : int {
    BlackHoleBubble = 114,
    InfectBubble = 123,
    Mouse = 133,
    Frog = 134,
    Owl = 135,
    AirBubble = 136,
    Ghost = 137,
    SleepingMorgana = 138,
    FillBubble = 144,
    Gift = 159,
    FireGragonBubble = 162,
    VineFillBubble = 163,
};
}  // namespace BubbleId

// Prop ids (bubble-table ids): tapped during a stage, chosen before play, tapped during endless mode.
namespace PropId {
enum Id : int {
    Rainbow = 145,
    Fire = 146,
    Magic = 147,
    Lava = 148,
    TenMoves = 149,
    Fairy = 150,
    LongLine = 161,
    Score = 164,
    Impact = 165,
    Shield = 166,
    Rebind = 167,
    Pause = 168,
    Meteor = 169,
};
}  // namespace PropId

// Marks of a stage layout's property cells: frozen bubbles, vine cores and vine branches.
namespace CellMark {
enum Id : int {
    Ice = 1001,
    VineCore = 1002,
    VineBranch = 1003,
};
}  // namespace CellMark

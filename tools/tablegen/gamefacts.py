"""Facts of the game that both the table generator and the checker rely on.

They restate what the game's code and its stage set fix: the stage types of the 75 layouts, the
ids the code looks up in each table, the item numbers and the product codes. Everything here is a
constraint on the data, not a choice of it.
"""

MAX_LEVEL = 75  # highest playable stage
MAX_CHAPTER = 6  # chapters on the map; the sixth stays locked
STAGES_PER_CHAPTER = 15
MAP_STAGES = MAX_CHAPTER * STAGES_PER_CHAPTER  # 90 rows on the map
ENDLESS_STAGE_ID = 10001
BEGINNER_PRESENT_ID = 108  # task id of the newcomer task's final gift
UNLOCK_ENDLESS_STAGE = 16  # endless mode opens once this stage is reached

LEAVES = 2001
ENERGY = 2000
ENERGY_BOTTLE = 2002
GIFT_PACKS = (2003, 2004, 2005)
ENDLESS_TICKET = 2006
EXTRA_SHOTS_ITEM = 100  # the continue offer's shot item (shares the number of Bubble id 100)

# Stage types of the layouts Stage_001 .. Stage_075: 1 classic, 2 release, 3 save, 4 defeat.
STAGE_GROUPS = {
    1: [1, 2, 3, 4, 7, 8, 9, 12, 14, 16, 22, 24, 29, 31, 34, 39, 40, 44, 46, 49, 54, 55, 59, 61,
        62, 66, 68, 72, 74],
    2: [5, 6, 13, 17, 20, 27, 33, 35, 41, 50, 53, 56, 64, 70],
    3: [10, 11, 18, 21, 23, 25, 28, 32, 37, 38, 42, 47, 48, 51, 57, 65, 67, 71, 73],
    4: [15, 19, 26, 30, 36, 43, 45, 52, 58, 60, 63, 69, 75],
}
STAGE_TYPE = {stage: kind for kind, stages in STAGE_GROUPS.items() for stage in stages}
assert sorted(STAGE_TYPE) == list(range(1, MAX_LEVEL + 1))

# Bosses per defeat layout (nine layouts hold 3, one 4, two 5, one 7) and animals in all save
# layouts together (47 small, 35 middle, 45 big).
DEFEAT_BOSS_COUNTS = sorted([3] * 9 + [4] + [5] * 2 + [7])
SAVE_ANIMALS_TOTAL = 47 + 35 + 45

# The board width of classic, save and defeat layouts, and the goal cells around the ghost.
CLASSIC_ROW_CELLS = 11
RELEASE_GOAL = 6

# Bubble ids the stage layouts use, with the (type, colour) each must have; None: any colour.
LAYOUT_IDS = {
    100: (1, 99), 101: (1, 1), 102: (1, 2), 103: (1, 3), 104: (1, 4),
    106: (2, 99), 107: (2, 1), 108: (2, 2), 109: (2, 3), 110: (2, 4),
    112: (3, None), 114: (5, None), 115: (6, None), 123: (9, None), 124: (10, None),
    133: (14, None), 134: (15, None), 135: (16, None), 136: (17, None), 137: (18, None),
    138: (19, 99), 144: (20, None),
}
# Further ids the code names: plain and fog colour 5, the coloured bosses, the gift chest, the
# countdown bombs, the fire dragon, the empty vine cell and every prop.
NAMED_IDS = {
    105: (1, 5), 111: (2, 5),
    139: (19, 1), 140: (19, 2), 141: (19, 3), 142: (19, 4), 143: (19, 5),
    145: (21, 0), 146: (22, 0), 147: (23, 0), 148: (24, 0), 149: (25, 0),
    159: (35, None), 162: (38, None), 163: (39, None),
    161: (37, None), 164: (40, None), 165: (41, None), 166: (42, None), 167: (43, None),
    168: (44, None), 169: (45, None), 150: (None, None),
}
NAMED_IDS.update({150 + n: (26 + n, None) for n in range(1, 9)})  # countdown bombs 151..158

# Trigger kinds that the turn driver's calling points need per bubble type.
REQUIRED_TRIGGER = {5: 1, 2: 2, 3: 3, 6: 3, 10: 3, 20: 3, 35: 3, 38: 3, 9: 4,
                    7: 5, 11: 5, 12: 5, 13: 5, 18: 5}
REQUIRED_TRIGGER.update({t: 5 for t in range(27, 35)})

PROPS = [145, 146, 147, 148, 149, 150, 161, 164, 165, 166, 167, 168, 169]
HUD_PROPS = [145, 146, 147]  # props with a slot on the stage HUD (stage gifts fly there)
BONUS_BULLETS = [145, 146, 148]  # prop bullets the launcher can fire in a bonus stage

# Offers bought with leaves that the buying screens name.
PURCHASE_IDS = ([100 + n for n in range(1, 6)] + list(range(201, 214)) + [301, 303]
                + [401, 402, 403] + list(range(501, 506)) + list(range(601, 613)) + [701])
PURCHASE_RESULT_TEXTS = [101, 103, 107, 109]
# Base offer of each prop (three-size offers read the next two rows too) and its recharge pack.
PROP_OFFERS = {145: 201, 146: 204, 147: 207, 148: 210, 149: 211, 150: 212, 161: 213,
               164: 610, 165: 611, 166: 612, 167: 601, 168: 604, 169: 607}
THREE_SIZE_OFFERS = {145: 201, 146: 204, 147: 207, 167: 601, 168: 604, 169: 607}
GIFT_PACK_OFFERS = {2003: 401, 2004: 402, 2005: 403}
PROP_RECHARGE = {148: 10, 149: 11, 145: 12, 146: 13, 147: 14}
RECHARGE_IDS = list(range(1, 15))
RECHARGE_ITEMS = [LEAVES, 145, 146, 147, 148, 149]


def product_code(recharge_id):
    return f"hexpop.recharge.{recharge_id}"


def ranges(*pairs):
    ids = []
    for first, last in pairs:
        ids.extend(range(first, last + 1))
    return ids


# Text ids the code names in each text table (the data-dependent ones, such as the captions of
# the achievements, are added by the checker from the tables that refer to them).
TEXT_IDS = {
    "c_uitext": ranges((101, 117), (119, 145)),
    "c_errortext": ranges((101, 113), (115, 139), (201, 219)),
    "c_languagetext": ranges((101, 105), (202, 202), (301, 308), (401, 408), (502, 502),
                             (601, 607), (701, 705), (801, 804), (901, 905), (2002, 2003),
                             (2005, 2008), (2101, 2101)),
    "c_logintext": [206, 207],
    "c_purchasetext": PURCHASE_RESULT_TEXTS,
    "c_randomname": ranges((10001, 10499), (20001, 20499)),
    "c_startasktext": [201],
    "c_tipstext": ranges((101, 111)),
    "c_tutorialtext": ranges((1001, 1004)),
    "c_activitytext": ranges((1, 1), (101, 103), (201, 203), (301, 303), (401, 403)),
}

# Texts that the code formats with one number; all other texts must hold no printf directive.
ONE_NUMBER_TEXTS = {
    "c_languagetext": [402, 602, 603, 605, 606, 701, 702, 703, 2003, 2005],
}
# Texts formatted with one number that may leave it out, and plain texts allowed to hold a '%'.
OPTIONAL_NUMBER_TEXTS = {"c_languagetext": [2008]}
PERCENT_TEXTS = {"c_uitext": [128]}

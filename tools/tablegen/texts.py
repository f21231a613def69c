"""Texts of the eleven text tables, in English.

Placeholders: "%d" where the code formats the text with one number, "@" where the achievement and
star-reward screens put their threshold or count.
"""

UI = {
    101: "Start",
    102: "Friends",
    103: "National",
    104: "Continue",
    105: "Quit",
    106: "Replay",
    107: "Music",
    108: "Sound",
    109: "Reminders",
    110: "OK",
    111: "Redeem",
    112: "Stage",
    113: "Stars",
    114: "ID",
    115: "Claim",
    116: "Completed",
    117: "Ask Friends",
    119: "Requests",
    120: "Energy",
    121: "Unlock Help",
    122: "Ignore",
    123: "OK",
    124: "Select All",
    125: "Do you really want to quit the game?",
    126: "Out of shots! Keep playing with extra shots and a prop?",
    127: "Original price",
    128: "% of price",
    129: "My rank",
    130: "My score",
    131: "Choose your name",
    132: "Cancel",
    133: "Come back tomorrow for the next gift",
    134: ("A mischievous witch has trapped the friends of the Hex Forest in bubbles. "
          "Pop your way through the forest and set them all free!"),
    135: "Progress",
    136: "Ask friends for energy",
    137: ("The next chapter opens when the countdown ends. Ask friends for help, "
          "or open it now with leaves."),
    138: "Ask for Help",
    139: ":",
    140: "Buy",
    141: "Gift Packs",
    142: "Top Up",
    143: "Leaves buy energy, props and chapter unlocks.",
    144: "Continue",
    145: "Watch Video",
}

ERRORS = {
    101: "Connection failed. Please check your network and try again.",
    102: "This player does not exist.",
    103: "This mail cannot be sent.",
    104: "Your friend list is full.",
    105: "This player's friend list is full.",
    106: "Adding the friend failed.",
    107: "You are already friends.",
    108: "This mail could not be found.",
    109: "This mail is being handled. Please try again later.",
    110: "The server could not read the request.",
    111: "The server timed out. Please try again.",
    112: "This account is already logged in.",
    113: "The game server is not ready yet. Please try again later.",
    115: "This account is locked.",
    116: "The server lost a connection. Please try again later.",
    117: "The server could not prepare its answer.",
    118: "The server could not send its answer.",
    119: "This item is not for sale.",
    120: "Not enough leaves.",
    121: "This chapter does not exist.",
    122: "Your energy is full!",
    123: "You have helped enough friends unlock chapters today.",
    124: "You have accepted enough energy gifts today.",
    125: "The server data is faulty.",
    126: "This achievement reward can no longer be claimed.",
    127: "This name is not allowed. Please choose another one.",
    128: "No game account was found for this login.",
    129: "Logging in with your Quelvar account failed.",
    130: "This feature is not open yet.",
    131: "Your account has logged in on another device.",
    132: "Account check failed. You are playing offline.",
    133: "Sharing is not available right now.",
    134: "WeChat is not installed.",
    135: "Your WeChat version is too old to share to Moments.",
    136: "The picture to share could not be found.",
    137: "WeChat is not installed.",
    138: "The invitation picture could not be found.",
    139: "Reach stage 16 to open endless mode.",
    201: "The network failed. You are playing offline.",
    202: "This task does not exist.",
    203: "Guests cannot make purchases.",
    204: "This reward cannot be claimed.",
    205: "Confirming your inviter failed.",
    206: "No player has this id.",
    207: "You have already confirmed an inviter.",
    208: "You cannot invite yourself.",
    209: "You have already claimed the invitation reward.",
    210: "Invite more friends to claim this reward.",
    211: "This task has not started yet.",
    212: "You have already claimed this reward.",
    213: "You have sent enough energy today.",
    214: "Your energy is full. Keep the energy bottle for later!",
    215: "The energy bottle cannot be used now.",
    216: "Energy added for watching the video!",
    217: "Leaves added for watching the video!",
    218: "Watch the whole video to get the reward.",
    219: "No more videos today. Come back tomorrow!",
}

LANGUAGE = {
    101: "Clear every bubble from the top row!",
    102: "Free the little ghost in the wheel!",
    103: "Rescue all the trapped animals!",
    104: "Defeat the bosses!",
    105: "Pop the boss bubbles before the wall reaches you!",
    202: "Leave this stage? The energy you spent on it is lost.",
    301: "wants to be your friend.",
    302: "sent you energy!",
    303: "asks you for energy.",
    304: "asks for your help to open a chapter.",
    305: "sent you a gift.",
    306: "asks you for an endless ticket.",
    307: "Unlimited energy",
    308: "Next energy in",
    401: "Me",
    402: "Stage %d",
    403: "Say hello and make a new friend!",
    404: "Your friend list is full.",
    405: "Adding the friend failed. Check the id and try again.",
    406: "No player has this id.",
    407: "This player's friend list is full.",
    408: "You are already friends.",
    502: "Sign in every day to collect a gift!",
    601: "Reach a goal every day for seven days to win the grand prize!",
    602: "Clear %d stages",
    603: "Drop %d more bubbles into the pots",
    604: "A new goal opens tomorrow",
    605: "Rescue %d more animals",
    606: "Defeat %d more bosses",
    607: "Goal reached! Tap the reward to claim it.",
    701: "Drop %d bubbles into the pots",
    702: "Rescue %d animals",
    703: "Defeat %d bosses",
    704: "Task complete! Claim your reward.",
    705: "Time is up. The task has ended.",
    801: "Number one!",
    802: "New high score!",
    803: "Last-shot hero!",
    804: "Play with me!",
    901: "I just took first place among my friends in Hexpop. Can you beat me?",
    902: "I just set a new high score in Hexpop!",
    903: "I cleared a Hexpop stage with my very last shot!",
    904: "Come and pop bubbles with me in Hexpop!",
    905: "Watch a video for free leaves",
    2002: "Reach the endless stage shown under a chest today to open it.",
    2003: "Last week you ranked No. %d nationwide.",
    2005: "Last week you ranked No. %d nationwide. Your reward was sent to you.",
    2006: "Open the chest to claim your weekly reward!",
    2007: "Climb the endless ranking this week to win next week's reward!",
    2008: "You had no national rank last week.",
    2101: "Rewards for your run",
}

LOGIN = {
    206: "Bind your account to keep your progress safe on every device.",
    207: "Binding the account failed. Please try again.",
}

# Offer descriptions (ids from 1100 up, clear of the purchase results 101 to 109).
PURCHASE_ENERGY_TEXT = 1100
PROP_DESCRIPTIONS = {
    145: "Rainbow Ball: matches the colour of every bubble it touches.",
    146: "Fire Ball: burns a path straight through the bubbles.",
    147: "Magic Wand: turns a whole kind of bubble into one colour.",
    148: "Lava Ball: melts up to three nearby bubbles off the board.",
    149: "Ten More Shots: starts the stage with ten extra shots.",
    150: "Fairy: a bee turns bubbles into helpful ones.",
    161: "Long Aim: shows the whole path of every shot.",
    164: "Score Multiplier: every score of the run counts 1.25 times.",
    165: "Impact: a rush at the start clears the first rows.",
    166: "Shield: saves your run once when the bubbles reach the line.",
    167: "Rebound: pushes the bubbles back up.",
    168: "Pause: stops the bubbles for seven seconds.",
    169: "Meteor Shower: meteors burn bubbles all over the board.",
}
CONTINUE_TEXTS = {301: 1301, 303: 1303}
GIFT_PACK_TEXTS = {401: 1401, 402: 1402, 403: 1403}
REVIVE_TEXT = 1501
TICKET_TEXT = 1701


def prop_text_id(prop):
    return 1000 + prop


PURCHASE = {
    101: "Purchase successful!",
    103: "Purchase failed. Please try again.",
    107: "Payment successful! Your leaves are on the way.",
    109: "Payment failed.",
    PURCHASE_ENERGY_TEXT: "Refill your energy and keep playing!",
    1301: "Keep playing with 5 extra shots and a rainbow ball!",
    1303: "Keep playing with 5 extra shots and a lava ball!",
    1401: "Fun Pack: 3 rainbow balls and 3 fire balls.",
    1402: "Challenger Pack: 3 magic wands and 3 lava balls.",
    1403: "Deluxe Pack: 5 rainbow balls, 5 fire balls and 5 magic wands.",
    REVIVE_TEXT: "Revive and keep your endless run going!",
    TICKET_TEXT: "Buy an endless ticket and start a run right now.",
}
PURCHASE.update({prop_text_id(prop): text for prop, text in PROP_DESCRIPTIONS.items()})

# Star-reward descriptions by reward item; "@" takes the count.
STAR_REWARD_INFO = {2001: 101, 145: 102, 146: 103, 147: 104, 148: 105, 149: 106, 150: 107,
                    2002: 108, 2006: 109}
STAR_REWARD = {
    101: "Claim @ leaves!",
    102: "Claim @ rainbow balls!",
    103: "Claim @ fire balls!",
    104: "Claim @ magic wands!",
    105: "Claim @ lava balls!",
    106: "Claim @ ten-shot boosters!",
    107: "Claim @ fairies!",
    108: "Claim @ energy bottles!",
    109: "Claim @ endless tickets!",
    201: "Collect more stars to claim this reward.",
}

TIPS = {
    101: "Log in with Google Play to keep your progress safe.",
    102: "Purchases are made through Google Play.",
    103: "Bubbles that fall into the middle pot score the most.",
    104: "Tap the launcher to swap the current and the next bubble.",
    105: "Bank a shot off the wall to reach tricky spots.",
    106: "Keep your combo going: from six in a row, falling bubbles score double.",
    107: "Green leaves above the pots copy the bubbles that bounce off them.",
    108: "A black hole swallows three shots before it bursts.",
    109: "Frozen bubbles thaw when a bubble next to them pops.",
    110: "Shots you have left when you win drop into the pots for extra points.",
    111: "Energy refills over time. Ask your friends for more!",
}

TUTORIAL = {
    1: "Shoot bubbles to make groups of three or more of one colour. Clear the top row to win!",
    2: "The little ghost is stuck in the spinning wheel. Clear the six bubbles around it!",
    3: "Animals are trapped in bubbles! Pop them or make them fall to rescue them.",
    4: "Hit a boss's shield with a bubble of its colour. Any other colour makes it change!",
    1001: "Tap Start to begin your endless run!",
    1002: "The bubbles are getting close! Tap the rebound prop to push them back.",
    1003: "Take props into your run. Tap the impact prop to choose it!",
    1004: "Bonus time! Pop as many bubbles as you can before the clock runs out.",
}

ACTIVITY = {
    1: "Spring Festival Events",
    101: "Daily Sign-in Gifts",
    102: "Endless Challenge Week",
    103: "Friends Bonus",
    201: "Every day during the festival",
    202: "Monday to Sunday",
    203: "While the festival lasts",
    301: "Sign in each day for leaves and props.",
    302: "Top the national endless ranking for big rewards.",
    303: "Send energy to friends and get some back.",
    401: ("Sign in on the stage map every day of the festival. Each day brings a new gift, "
          "and the seventh day brings the biggest one."),
    402: ("Play endless mode this week. The best players of the national ranking win leaves "
          "and endless props next week."),
    403: ("Send energy to your friends every day. Each friend who sends energy back makes "
          "your next stages easier."),
}

ACHIEVEMENT_NAMES = {
    1: ("Chapter Explorer", "Complete @ chapters"),
    2: ("Score Collector", "Score @ points in won stages"),
    3: ("Combo Master", "Reach a combo of @ in one stage"),
    4: ("Big Pop", "Pop @ bubbles with one shot"),
    5: ("Avalanche", "Drop @ bubbles with one shot"),
    6: ("Bomb Squad", "Blow up @ bombs"),
    7: ("Colour Chaser", "Pop @ colour-changing bubbles"),
    8: ("Stone Breaker", "Drop or pop @ black bubbles"),
    9: ("Hole Plugger", "Destroy @ black holes"),
    10: ("Line Blaster", "Set off @ line blasts"),
    11: ("Cure Finder", "Pop @ infecting bubbles"),
    12: ("Extra Shots", "Win extra shots @ times"),
    13: ("Spin Stopper", "Drop @ revolving bubbles"),
    14: ("Eye Closer", "Drop @ three-eyed bubbles"),
    15: ("Bat Catcher", "Pop @ bats"),
    16: ("Fog Lifter", "Clear @ fog bubbles"),
    17: ("Good Friend", "Give @ energy to friends"),
    18: ("Well Loved", "Accept @ energy gifts"),
    19: ("Helping Hand", "Help friends open @ chapters"),
    20: ("Shopper", "Make @ purchases with leaves"),
    21: ("Regular", "Play on @ days"),
    22: ("Never Give Up", "Fail @ stages"),
    23: ("Perfectionist", "Win @ stages with three stars"),
    24: ("Endless Learner", "Finish @ steps of the endless tutorial"),
}


def achievement_texts(achievements):
    rows = {}
    for ach_id, *_ in achievements:
        name, caption = ACHIEVEMENT_NAMES[ach_id]
        rows[100 + ach_id] = name
        rows[200 + ach_id] = caption
    return rows


# Random names: one range per sex, each row a whole name of 4 to 12 characters.
_ADJECTIVES = ["Brave", "Lucky", "Happy", "Swift", "Sunny", "Jolly", "Clever", "Mighty",
               "Witty", "Bold", "Calm", "Cool", "Daring", "Eager", "Gentle", "Keen", "Merry",
               "Noble", "Proud", "Quick", "Royal", "Tiny", "Wild", "Bright", "Cosy", "Dizzy",
               "Fuzzy", "Shy", "Zippy", "Bouncy"]
_BOYS = ["Leo", "Max", "Sam", "Tom", "Ben", "Jack", "Finn", "Oscar", "Noah", "Hugo", "Ethan",
         "Luke", "Adam", "Theo", "Owen", "Ryan", "Kai", "Eli", "Ivan", "Mark", "Paul", "Otto",
         "Felix", "Dan"]
_GIRLS = ["Amy", "Lily", "Emma", "Mia", "Zoe", "Ruby", "Ella", "Lucy", "Anna", "Ivy",
          "Grace", "Rose", "Nora", "Luna", "Cleo", "Jade", "Eva", "Maya", "Iris", "Lena",
          "Alice", "Sara", "Daisy", "Hazel"]
NAMES_PER_RANGE = 499


def _names(first_names):
    # Walk the adjective-name grid diagonally so that neighbouring ids differ in both parts.
    names = []
    count = len(_ADJECTIVES) * len(first_names)
    for k in range(count):
        adjective = _ADJECTIVES[k % len(_ADJECTIVES)]
        first = first_names[(k // len(_ADJECTIVES) + k) % len(first_names)]
        name = adjective + first
        if 4 <= len(name) <= 12 and name not in names:
            names.append(name)
        if len(names) == NAMES_PER_RANGE:
            return names
    raise ValueError("not enough distinct names")


def random_names():
    rows = {}
    for base, first_names in ((10000, _BOYS), (20000, _GIRLS)):
        for k, name in enumerate(_names(first_names), start=1):
            rows[base + k] = name
    return rows

#!/usr/bin/env python3
"""Checks the 25 config tables of data/: columns, value kinds, ids and cross-references.

    python3 tools/tablegen/check_tables.py [--data data] [--columns-header FILE]

Every file must be a JSON array of flat records holding exactly its table's columns, with numbers
and texts where the game reads them; every id the game looks up must have its row, and every
reference between tables must resolve. When the loader's column header exists, its column lists
must agree with ours. Prints one line per problem and exits with 1 when there is any.
"""

import argparse
import json
import math
import os
import re
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import columns  # noqa: E402
import gamefacts as gf  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))


class Checker:
    def __init__(self):
        self.problems = []
        self.tables = {}

    def fail(self, message):
        self.problems.append(message)

    # -- loading and shape ---------------------------------------------------------------------

    def load(self, folder):
        for name, cols in columns.TABLES.items():
            path = os.path.join(folder, name + ".json")
            try:
                with open(path, encoding="utf-8") as handle:
                    data = json.load(handle)
            except (OSError, ValueError) as error:
                self.fail(f"{name}: cannot read {path}: {error}")
                continue
            if not isinstance(data, list):
                self.fail(f"{name}: the file is not a JSON array")
                continue
            self.check_shape(name, cols, data)
            self.tables[name] = data

    def check_shape(self, name, cols, rows):
        wanted = [column for column, _ in cols]
        kinds = dict(cols)
        ids = Counter()
        if not rows:
            self.fail(f"{name}: the table has no rows")
        for index, row in enumerate(rows):
            where = f"{name} row {index}"
            if not isinstance(row, dict):
                self.fail(f"{where}: not a record")
                continue
            missing = [c for c in wanted if c not in row]
            extra = [c for c in row if c not in kinds]
            if missing:
                self.fail(f"{where}: missing columns {missing}")
            if extra:
                self.fail(f"{where}: unknown columns {extra}")
            for column, value in row.items():
                kind = kinds.get(column)
                if kind and not value_fits(kind, value):
                    self.fail(f"{where}: {column} = {value!r} is not a {kind} value")
            if is_number(row.get("id")):
                ids[row["id"]] += 1
        for row_id, count in ids.items():
            if count > 1:
                self.fail(f"{name}: id {row_id} appears {count} times")

    def check_header(self, header):
        if not os.path.exists(header):
            return False
        with open(header, encoding="utf-8") as handle:
            source = handle.read()
        kind_of = {"Number": "number", "Integer": "number", "BubbleKind": "number", "StageKind": "number",
                   "Text": "text", "Any": "any"}
        blocks = dict(re.findall(r"#define MDATA_COLUMNS_(\w+)\(X\)((?:[^\n]*\\\n)*[^\n]*)",
                                 source))
        listed = re.findall(r"X\((\w+), MDATA_COLUMNS_(\w+), \w+\)", source)
        if [table for table, _ in listed] != list(columns.TABLES):
            self.fail(f"{header}: the table list differs from ours: {[t for t, _ in listed]}")
        for table, block_name in listed:
            block = blocks.get(block_name, "")
            theirs = [(c, kind_of.get(k, k)) for c, _, k in
                      re.findall(r"X\((\w+), (\w+), (\w+)\)", block)]
            if table in columns.TABLES and theirs != columns.TABLES[table]:
                self.fail(f"{header}: columns of {table} differ: {theirs} "
                          f"against {columns.TABLES[table]}")
        return True

    # -- helpers -------------------------------------------------------------------------------

    def rows(self, name):
        return self.tables.get(name, [])

    def by_id(self, name):
        return {row["id"]: row for row in self.rows(name) if isinstance(row, dict) and "id" in row}

    def require_ids(self, name, ids, what):
        have = self.by_id(name)
        missing = [i for i in ids if i not in have]
        if missing:
            self.fail(f"{name}: no row for {what}: {compress(missing)}")

    def require_series(self, name, what):
        ids = sorted(self.by_id(name))
        if ids != list(range(1, len(ids) + 1)):
            self.fail(f"{name}: ids must run from 1 to the row count ({what}): {compress(ids)}")

    def require_item(self, where, item, count):
        bubbles = self.by_id("Bubble")
        if not is_number(item):
            return
        if item == 0:
            if is_number(count) and count != 0:
                self.fail(f"{where}: item 0 (none) with count {count}")
        elif item != gf.LEAVES and item not in bubbles:
            self.fail(f"{where}: item {item} is neither leaves nor a Bubble id")
        elif is_number(count) and count <= 0:
            self.fail(f"{where}: item {item} with count {count}")

    def require_text(self, where, table, text_id):
        if text_id not in self.by_id(table):
            self.fail(f"{where}: {table} has no text {text_id}")

    # -- table rules ---------------------------------------------------------------------------

    def check_bubble(self):
        rows = self.rows("Bubble")
        by_id = self.by_id("Bubble")
        pairs = Counter((r["type"], r["color"]) for r in rows)
        for (kind, colour), count in pairs.items():
            if count > 1 and kind != 36:
                self.fail(f"Bubble: ({kind}, {colour}) has {count} rows")
        for row in rows:
            where = f"Bubble id {row['id']}"
            if row["type"] not in range(1, 46):
                self.fail(f"{where}: type {row['type']} is not a kind 1 to 45")
            if row["color"] not in (0, 1, 2, 3, 4, 5, 99):
                self.fail(f"{where}: colour {row['color']}")
            if row["drop"] not in (0, 1, 2):
                self.fail(f"{where}: drop {row['drop']} is not 0, 1 or 2")
            if row["trigger"] not in range(0, 6):
                self.fail(f"{where}: trigger {row['trigger']} is not 0 to 5")
            if row["isroot"] not in (0, 1) or row["clear"] not in (0, 1):
                self.fail(f"{where}: isroot and clear must be 0 or 1")
            if not row["picpath"] or not row["picgray"] or row["picpath"].endswith(".png"):
                self.fail(f"{where}: picture paths must be set and end without .png")
            required = gf.REQUIRED_TRIGGER.get(row["type"])
            if required is not None and row["trigger"] != required:
                self.fail(f"{where}: type {row['type']} needs trigger kind {required}")
        for bubble_id, (kind, colour) in {**gf.LAYOUT_IDS, **gf.NAMED_IDS}.items():
            row = by_id.get(bubble_id)
            if row is None:
                self.fail(f"Bubble: no row for id {bubble_id}")
                continue
            if kind is not None and row["type"] != kind:
                self.fail(f"Bubble id {bubble_id}: type {row['type']}, the code needs {kind}")
            if colour is not None and row["color"] != colour:
                self.fail(f"Bubble id {bubble_id}: colour {row['color']}, the code needs "
                          f"{colour}")
        for bubble_id in gf.LAYOUT_IDS:
            if bubble_id > 255:
                self.fail(f"Bubble id {bubble_id} cannot stand in a layout byte")
        # A random-colour kind is recoloured at load: it needs a row in every stage colour.
        for kind in {r["type"] for r in rows if r["color"] == 99 and r["type"] != 19}:
            for colour in range(1, 6):
                if (kind, colour) not in pairs:
                    self.fail(f"Bubble: type {kind} has a random row but no colour {colour}")
        for colour in range(1, 6):
            for kind in (1, 19):
                if (kind, colour) not in pairs:
                    self.fail(f"Bubble: no row ({kind}, {colour})")
        for item in (gf.ENERGY, gf.ENERGY_BOTTLE, gf.ENDLESS_TICKET) + gf.GIFT_PACKS:
            if item not in by_id:
                self.fail(f"Bubble: no row for item {item}")
        self.check_behaviour(by_id)

    def check_behaviour(self, by_id):
        def expect(bubble_id, column, value, why):
            row = by_id.get(bubble_id)
            if row is not None and row[column] != value:
                self.fail(f"Bubble id {bubble_id}: {column} {row[column]} but {why} needs {value}")

        for animal in (133, 134, 135, 136):
            expect(animal, "drop", 0, "a rescued animal falling by its own drop")
        for blast in (112, 115):
            expect(blast, "drop", 1, "a falling blast going off")
        expect(137, "isroot", 1, "the release wheel hanging on its ghost")
        expect(137, "clear", 0, "the ghost surviving blasts")
        expect(138, "clear", 0, "a sleeping boss")
        expect(144, "clear", 0, "a sleeping boss's part cell")
        for bubble_id in range(138, 145):
            expect(bubble_id, "isroot", 1, "a boss that must be beaten, not dropped")
        for prop in (145, 146, 148):
            expect(prop, "color", 0, "a prop bullet")

    def check_stage(self):
        rows = self.rows("c_stage")
        by_id = self.by_id("c_stage")
        self.require_ids("c_stage", list(range(1, gf.MAP_STAGES + 1)) + [gf.ENDLESS_STAGE_ID],
                         "the map's stages and endless mode")
        endless = by_id.get(gf.ENDLESS_STAGE_ID)
        if endless and endless["type"] != 5:
            self.fail("c_stage 10001: endless mode needs type 5")
        bubbles = self.by_id("Bubble")
        widgets = {}
        for row in rows:
            stage = row["id"]
            where = f"c_stage {stage}"
            if not row["map"] or not row["pic"]:
                self.fail(f"{where}: map and pic must name files")
            if row["minthr"] > row["maxthr"] or row["minthr"] > 30 or row["maxthr"] < 5:
                self.fail(f"{where}: fill band {row['minthr']}-{row['maxthr']} (needs min <= max,"
                          f" min <= 30 for two-colour layouts, max >= 5)")
            if not 0 < row["score1"] <= row["score2"] <= row["score3"]:
                self.fail(f"{where}: scores must rise: {row['score1']}, {row['score2']}, "
                          f"{row['score3']}")
            if row["ifguide"] not in (0, 1):
                self.fail(f"{where}: ifguide {row['ifguide']}")
            if row["ifguide"] == 1:
                self.require_text(where, "c_tutorialtext", row["guideid"])
                if not row["aniproject"] or not row["aniname"]:
                    self.fail(f"{where}: a teaching screen needs aniproject and aniname")
            if row["squirrel"] != 0 and row["squirrel"] not in self.by_id("c_squirrel"):
                self.fail(f"{where}: squirrel {row['squirrel']} has no c_squirrel row")
            if row["gift"]:
                if not row["gift"].isdigit() or int(row["gift"]) not in gf.HUD_PROPS:
                    self.fail(f"{where}: gift {row['gift']!r} is not a prop of the HUD's slots")
                elif int(row["gift"]) not in bubbles:
                    self.fail(f"{where}: gift {row['gift']} has no Bubble row")
            if stage == gf.ENDLESS_STAGE_ID:
                continue
            chapter = math.ceil(stage / gf.STAGES_PER_CHAPTER)
            place = stage - (chapter - 1) * gf.STAGES_PER_CHAPTER
            if row["chapter"] != chapter:
                self.fail(f"{where}: chapter {row['chapter']}, the id needs {chapter}")
            layout = int(row["map"].rsplit("_", 1)[-1]) if row["map"][-3:].isdigit() else None
            if not re.fullmatch(r"Stage\.Data\.Stage_\d{3}", row["map"]) or layout is None:
                self.fail(f"{where}: map {row['map']!r} is not Stage.Data.Stage_NNN")
            elif layout > gf.MAX_LEVEL:
                self.fail(f"{where}: map names a layout beyond Stage_075")
            elif stage <= gf.MAX_LEVEL and layout != stage:
                self.fail(f"{where}: a playable stage names its own layout Stage_{stage:03d}")
            if layout in gf.STAGE_TYPE and row["type"] != gf.STAGE_TYPE[layout]:
                self.fail(f"{where}: type {row['type']}, layout {layout} is of type "
                          f"{gf.STAGE_TYPE[layout]}")
            self.check_mark(where, row)
            if place == 1:
                if (row["needlock"] == 1) != (chapter > 1):
                    self.fail(f"{where}: needlock {row['needlock']} on the first stage of "
                              f"chapter {chapter}")
                if chapter > 1 and (row["unlock_time"] <= 0 or row["unlock_money"] <= 0):
                    self.fail(f"{where}: a locked chapter needs unlock_time and unlock_money")
            elif row["needlock"] or row["unlock_time"] or row["unlock_money"]:
                self.fail(f"{where}: lock values outside a chapter's first stage")
            has_egg = bool(row["unlockimage1"])
            if has_egg != (place == gf.STAGES_PER_CHAPTER):
                self.fail(f"{where}: unlockimage1 belongs on the chapter's last stage only")
            for column in ("mapbtn", "btnnum", "headicon"):
                if not row[column]:
                    self.fail(f"{where}: {column} names no widget")
                key = (chapter, row[column])
                if key in widgets:
                    self.fail(f"{where}: {column} {row[column]!r} repeats stage {widgets[key]}")
                widgets[key] = stage
        save_marks = sum(r["mark"] for r in rows if r["type"] == 3 and r["id"] <= gf.MAX_LEVEL)
        if save_marks > gf.SAVE_ANIMALS_TOTAL:
            self.fail(f"c_stage: save stages ask for {save_marks} animals, the layouts hold "
                      f"{gf.SAVE_ANIMALS_TOTAL}")
        bosses = sorted(r["mark"] for r in rows if r["type"] == 4 and r["id"] <= gf.MAX_LEVEL)
        if bosses != gf.DEFEAT_BOSS_COUNTS:
            self.fail(f"c_stage: defeat marks {bosses} differ from the layouts' boss counts "
                      f"{gf.DEFEAT_BOSS_COUNTS}")

    def check_mark(self, where, row):
        kind, mark = row["type"], row["mark"]
        if kind == 1 and mark != gf.CLASSIC_ROW_CELLS:
            self.fail(f"{where}: a classic stage is won with an empty top row "
                      f"({gf.CLASSIC_ROW_CELLS} cells), mark {mark}")
        if kind == 2 and mark != gf.RELEASE_GOAL:
            self.fail(f"{where}: a release stage frees the six cells around the ghost, mark {mark}")
        if kind in (3, 4) and mark <= 0:
            self.fail(f"{where}: mark {mark}")

    def check_endless(self):
        self.require_ids("c_endless", list(range(1, 11)) + [101, 102, 103],
                         "the bands and the bonus stages")
        for row in self.rows("c_endless"):
            where = f"c_endless {row['id']}"
            if not 1 <= row["minstage"] <= row["maxstage"] <= 99:
                self.fail(f"{where}: layout range {row['minstage']}-{row['maxstage']}")
            if row["minthr"] > row["maxthr"] or row["minthr"] > 30:
                self.fail(f"{where}: fill band {row['minthr']}-{row['maxthr']}")
            limits = [row["limit1"], row["limit2"], row["limit3"]]
            if row["id"] > 100:
                usable = [v for v in limits if v != -1]
                if not usable or any(v not in gf.BONUS_BULLETS for v in usable):
                    self.fail(f"{where}: bonus limits {limits} must name prop bullets "
                              f"{gf.BONUS_BULLETS} or -1")
            elif limits != [-1, -1, -1]:
                self.fail(f"{where}: a normal band hands out no bonus bullets")
        self.require_series("c_endless_dailyaward", "the daily boxes")
        boxes = sorted(self.rows("c_endless_dailyaward"), key=lambda r: r["id"])
        if len(boxes) != 5:
            self.fail(f"c_endless_dailyaward: the reward page shows 5 boxes, not {len(boxes)}")
        stages = [r["stage"] for r in boxes]
        if stages != sorted(set(stages)) or (stages and stages[0] < 1):
            self.fail(f"c_endless_dailyaward: box stages must rise: {stages}")
        for row in boxes:
            for n in ("1", "2"):
                self.require_item(f"c_endless_dailyaward {row['id']}", row["item" + n],
                                  row["quantity" + n])
        for row in self.rows("c_endless_rankaward"):
            if row["rank_min"] > row["rank_max"]:
                self.fail(f"c_endless_rankaward {row['id']}: rank range")
            for n in range(1, 8):
                self.require_item(f"c_endless_rankaward {row['id']}", row[f"item{n}"],
                                  row[f"quantity{n}"])
        for row in self.rows("c_invite"):
            for n in ("1", "2"):
                self.require_item(f"c_invite {row['id']}", row["item" + n], row["count" + n])

    def check_achievement(self):
        self.require_series("c_achievement", "the readers walk 1 to the row count")
        self.require_ids("c_achievement", range(1, 25), "the game's counters")
        highest = {1, 3, 4, 5, 23}
        for row in self.rows("c_achievement"):
            where = f"c_achievement {row['id']}"
            if not 0 < row["level1"] <= row["level2"] <= row["level3"]:
                self.fail(f"{where}: levels must rise")
            if row["id"] <= 24 and (row["type"] == 0) != (row["id"] in highest):
                self.fail(f"{where}: type {row['type']} does not fit how its counter reports")
            for n in ("1", "2", "3"):
                self.require_item(where, row["item" + n], row["count" + n])
            self.require_text(where, "c_achievementtext", row["nameid"])
            self.require_text(where, "c_achievementtext", row["infoid"])
            caption = self.by_id("c_achievementtext").get(row["infoid"])
            if caption and "@" not in caption["text"]:
                self.fail(f"{where}: caption {row['infoid']} has no @ for the threshold")

    def check_tasks(self):
        self.require_ids("c_beginner", list(range(101, 108)) + [gf.BEGINNER_PRESENT_ID],
                         "the newcomer days and the final gift")
        for row in self.rows("c_beginner"):
            where = f"c_beginner {row['id']}"
            self.require_item(where, row["item"], row["quantity"])
            if row["id"] == gf.BEGINNER_PRESENT_ID:
                continue
            if row["type"] != 0 and row["condition"] not in (136, 138):
                self.fail(f"{where}: collect days need condition 136 or 138 (the only ones with"
                          f" a goal text)")
            if row["count"] <= 0 or row["restart"] <= 0:
                self.fail(f"{where}: count and restart price must be above 0")
        squirrels = {r["squirrel"] for r in self.rows("c_stage")}
        for row in self.rows("c_squirrel"):
            where = f"c_squirrel {row['id']}"
            self.require_item(where, row["item"], row["quantity"])
            if row["condition"] not in (100, 136, 138):
                self.fail(f"{where}: condition {row['condition']}")
            if row["count"] <= 0 or row["time"] <= 0:
                self.fail(f"{where}: count and time must be above 0")
            if row["id"] not in squirrels:
                self.fail(f"{where}: no stage hands this task out")
        self.require_series("c_startask", "the star level is read by id until a gap")
        ladder = sorted(self.rows("c_startask"), key=lambda r: r["id"])
        reachable = 3 * gf.MAX_LEVEL
        last = 0
        for row in ladder:
            where = f"c_startask {row['id']}"
            if row["starlevel"] <= last:
                self.fail(f"{where}: star levels must rise")
            last = row["starlevel"]
            self.require_item(where, row["item"], row["count"])
            self.require_text(where, "c_startasktext", row["info"])
            info = self.by_id("c_startasktext").get(row["info"])
            if info and "@" not in info["text"]:
                self.fail(f"{where}: text {row['info']} has no @ for the count")
            if row["open"] not in (0, 1) or (row["open"] == 1) != (row["starlevel"] <= reachable):
                self.fail(f"{where}: open {row['open']} for {row['starlevel']} stars "
                          f"({reachable} can be earned)")

    def check_shop(self):
        purchase = self.by_id("c_purchase")
        self.require_ids("c_purchase", gf.PURCHASE_IDS, "the offers the buying screens name")
        texts = self.by_id("c_purchasetext")
        for row in self.rows("c_purchase"):
            where = f"c_purchase {row['id']}"
            if row["gold"] <= 0 or not 0 < row["discount"] <= 1:
                self.fail(f"{where}: price {row['gold']} x {row['discount']}")
            if row["textid"] in gf.PURCHASE_RESULT_TEXTS or row["textid"] not in texts:
                self.fail(f"{where}: textid {row['textid']} must be a description text")
            for n in range(1, 6):
                self.require_item(where, row[f"item{n}"], row[f"count{n}"])
        for n in range(1, 6):
            row = purchase.get(100 + n)
            if row and (row["item1"] != gf.ENERGY or row["count1"] != n or row["discount"] != 1):
                self.fail(f"c_purchase {100 + n}: {n} units of energy (item {gf.ENERGY}) at "
                          f"full price")
        for prop, base in gf.PROP_OFFERS.items():
            sizes = 3 if prop in gf.THREE_SIZE_OFFERS else 1
            for k in range(sizes):
                row = purchase.get(base + k)
                if row and row["item1"] != prop:
                    self.fail(f"c_purchase {base + k}: offers prop {prop} as item1")
        for pack, offer in gf.GIFT_PACK_OFFERS.items():
            row = purchase.get(offer)
            if row and row["item1"] == 0:
                self.fail(f"c_purchase {offer}: gift pack {pack} holds no items")
        for offer in (301, 303):
            row = purchase.get(offer)
            if row and not (row["item2"] == gf.EXTRA_SHOTS_ITEM and row["item1"] != 0):
                self.fail(f"c_purchase {offer}: a continue offer holds the prop first and the "
                          f"extra shots (item {gf.EXTRA_SHOTS_ITEM}) second")
        ticket = purchase.get(701)
        if ticket and ticket["item1"] != gf.ENDLESS_TICKET:
            self.fail("c_purchase 701: sells the endless ticket")
        recharge = self.by_id("c_recharge")
        self.require_ids("c_recharge", gf.RECHARGE_IDS, "the store products")
        codes = Counter(r["productCode"] for r in self.rows("c_recharge"))
        for code, count in codes.items():
            if count > 1:
                self.fail(f"c_recharge: productCode {code} repeats")
        orders = sorted(r["order"] for r in self.rows("c_recharge") if r["type"] == 1)
        if orders != list(range(1, len(orders) + 1)) or not orders:
            self.fail(f"c_recharge: orders of type 1 must run from 1 without gaps: {orders}")
        for row in self.rows("c_recharge"):
            where = f"c_recharge {row['id']}"
            if row["id"] in gf.RECHARGE_IDS and row["productCode"] != gf.product_code(row["id"]):
                self.fail(f"{where}: productCode {row['productCode']} must be "
                          f"{gf.product_code(row['id'])}")
            if row["item"] not in gf.RECHARGE_ITEMS:
                self.fail(f"{where}: item {row['item']} is not leaves or a prop 145 to 149")
            if row["usd"] <= 0 or row["quantity"] <= 0 or row["present"] < 0:
                self.fail(f"{where}: price, quantity and bonus")
            if row["limit"] not in (0, 1):
                self.fail(f"{where}: limit {row['limit']}")
        if recharge.get(1) and recharge[1]["limit"] != 1:
            self.fail("c_recharge 1: the pack sold once needs limit 1")
        for prop, recharge_id in gf.PROP_RECHARGE.items():
            row = recharge.get(recharge_id)
            if row and (row["item"] != prop or row["type"] == 1):
                self.fail(f"c_recharge {recharge_id}: the money offer of prop {prop}, unlisted")
        ios = self.by_id("c_recharge_ios")
        if sorted(ios) != sorted(recharge):
            self.fail("c_recharge_ios: needs the same ids as c_recharge")
        for row_id, row in ios.items():
            if row_id in recharge and row["limit"] != recharge[row_id]["limit"]:
                self.fail(f"c_recharge_ios {row_id}: limit differs from c_recharge")

    def check_sequences(self):
        stages = self.by_id("c_stage")
        for row in self.rows("c_colorsequence"):
            where = f"c_colorsequence {row['id']}"
            if row["id"] not in stages:
                self.fail(f"{where}: no such stage")
            if not re.fullmatch(r"[1-5]+", row["colorseq"]):
                self.fail(f"{where}: {row['colorseq']!r} is not digits 1 to 5 (void sequence)")

    def check_texts(self):
        text_tables = [name for name, cols in columns.TABLES.items()
                       if cols == columns.TEXT_COLUMNS]
        for name, ids in gf.TEXT_IDS.items():
            self.require_ids(name, ids, "texts the game names")
        self.require_ids("c_tutorialtext",
                         sorted({r["guideid"] for r in self.rows("c_stage") if r["ifguide"]}),
                         "teaching screens")
        for name in text_tables:
            formatted = set(gf.ONE_NUMBER_TEXTS.get(name, []))
            optional = set(gf.OPTIONAL_NUMBER_TEXTS.get(name, []))
            percent = set(gf.PERCENT_TEXTS.get(name, []))
            for row in self.rows(name):
                text = row["text"]
                where = f"{name} {row['id']}"
                if not text.strip():
                    self.fail(f"{where}: empty text")
                directives = re.findall(r"%.", text)
                if row["id"] in formatted and directives != ["%d"]:
                    self.fail(f"{where}: needs exactly one %d, has {directives}")
                elif row["id"] in optional and directives not in ([], ["%d"]):
                    self.fail(f"{where}: may hold one %d, has {directives}")
                elif row["id"] not in formatted | optional | percent and directives:
                    self.fail(f"{where}: holds {directives}, but is shown unformatted")
        names = [r["text"] for r in self.rows("c_randomname")]
        for name, count in Counter(names).items():
            if count > 1:
                self.fail(f"c_randomname: {name!r} appears {count} times")
        for row in self.rows("c_randomname"):
            if not 4 <= len(row["text"]) <= 12:
                self.fail(f"c_randomname {row['id']}: {row['text']!r} is not 4 to 12 characters")

    def check_items(self):
        for row in self.rows("c_recharge"):
            self.require_item(f"c_recharge {row['id']}", row["item"], row["quantity"])

    def run(self, folder, header):
        self.load(folder)
        compared = self.check_header(header)
        if len(self.tables) == len(columns.TABLES):
            for step in (self.check_bubble, self.check_stage, self.check_endless,
                         self.check_achievement, self.check_tasks, self.check_shop,
                         self.check_sequences, self.check_texts, self.check_items):
                step()
        return compared


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def value_fits(kind, value):
    if kind == "number":
        return is_number(value)
    if kind == "text":
        return isinstance(value, str)
    return is_number(value) or isinstance(value, str)


def compress(ids):
    ids = sorted(ids)
    parts, start = [], None
    for index, value in enumerate(ids):
        if start is None:
            start = value
        if index + 1 == len(ids) or ids[index + 1] != value + 1:
            parts.append(f"{start}" if start == value else f"{start}-{value}")
            start = None
    return ", ".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(REPO, "data"))
    parser.add_argument("--columns-header",
                        default=os.path.join(REPO, "src", "world", "mdata", "mdataColumns.h"))
    args = parser.parse_args()
    checker = Checker()
    compared = checker.run(args.data, args.columns_header)
    for name in columns.TABLES:
        if name in checker.tables:
            print(f"{name}: {len(checker.tables[name])} rows")
    if compared:
        print(f"column lists compared with {os.path.relpath(args.columns_header, REPO)}")
    for problem in checker.problems:
        print("PROBLEM:", problem)
    print(f"{len(checker.problems)} problems")
    return 1 if checker.problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/bin/sh
# Seeds the save in directory $1 with a player of the offline road who has finished chapter 1 and
# waits for chapter 2, whose countdown has $2 seconds left. Needs the sqlite3 tool.
set -e
command -v sqlite3 >/dev/null || { echo "no sqlite3: skipped"; exit 0; }
mkdir -p "$1"
now=$(date +%s)
sqlite3 "$1/userDefault.sqlite" <<SQL
CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value);
INSERT OR REPLACE INTO kv VALUES ('loginType', 4), ('CurMaxStage', 16), ('CurSelStage', 16),
  ('unLockChapter', 2), ('lockStatus', 1), ('unLockTime', $2), ('unLockSaveTime', $2),
  ('unLockSaveServerTime', $now);
SQL

#!/bin/sh
# Seeds the save in directory $1 with a player of the offline road who has reached stage $2, no chapter
# waiting. Needs the sqlite3 tool.
set -e
command -v sqlite3 >/dev/null || { echo "no sqlite3: skipped"; exit 0; }
mkdir -p "$1"
sqlite3 "$1/userDefault.sqlite" <<SQL
CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value);
INSERT OR REPLACE INTO kv VALUES ('loginType', 4), ('CurMaxStage', $2), ('CurSelStage', $2),
  ('unLockChapter', 2), ('lockStatus', 0);
SQL

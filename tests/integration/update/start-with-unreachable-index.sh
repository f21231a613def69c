#!/bin/sh
# Starts the game with update settings that name a version index no server answers: the updater gives up
# at once and the game starts on the shipped content, as far as the login system.
set -e
pkgsign=$1
hexpop=$2
python3=$3
dir=$HEXPOP_WRITABLE_DIR
rm -rf "$dir"
mkdir -p "$dir"
"$pkgsign" keygen "$dir/key.pem" "$dir/pub.pem" >/dev/null
"$python3" -c 'import json, sys
d = sys.argv[1]
json.dump({"updateIndexUrl": "http://127.0.0.1:9/index.json", "updatePublicKey": open(d + "/pub.pem").read()},
          open(d + "/settings.json", "w"))' "$dir"
"$hexpop" --headless --frames 60 2>&1

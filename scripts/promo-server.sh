#!/usr/bin/env bash
# Serves the sample promotion list and its icons (scripts/promo-sample) on 127.0.0.1 until Ctrl-C,
# for trying the promotion icons. Then, in another shell:
#   scripts/play.sh --set promo.url=http://127.0.0.1:8765/list.json
# The main menu shows icons 1 and 2, the exit dialog icon 3; each click shows in this server's log as
# a GET of /click.txt?id=N. Another port: scripts/promo-server.sh PORT (the list is rewritten to it).
set -euo pipefail
sample="$(cd "$(dirname "$0")" && pwd)/promo-sample"
port="${1:-8765}"
case "$port" in
  *[!0-9]* | "") echo "promo-server.sh: the port must be a number, not \"$port\"" >&2; exit 2 ;;
esac
if ! command -v python3 >/dev/null; then
  echo "promo-server.sh: python3 is needed; install it with: apt-get install python3" >&2
  exit 1
fi
echo "Promotion list: http://127.0.0.1:$port/list.json  (play with --set promo.url=http://127.0.0.1:$port/list.json)"
if [ "$port" = 8765 ]; then
  exec python3 -m http.server --bind 127.0.0.1 --directory "$sample" "$port"
fi
folder=$(mktemp -d)
cp -r "$sample/icons" "$sample/click.txt" "$folder/"
sed "s|http://127.0.0.1:8765/|http://127.0.0.1:$port/|g" "$sample/list.json" >"$folder/list.json"
python3 -m http.server --bind 127.0.0.1 --directory "$folder" "$port" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; rm -rf "$folder"' EXIT
trap 'exit 0' INT TERM
wait "$server"

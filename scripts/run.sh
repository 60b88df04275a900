#!/usr/bin/env bash
# Installs what is missing, builds the app and its content, starts the stand-in maker server on
# loopback (the port the build configuration names, 8765) and opens the app in a window. The server
# stops when the app ends. `--no-server` runs the app without it (as on a device with no network).
# Other arguments go to the app (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${FH_BUILD_DIR:-build}
port=${FH_SERVER_PORT:-8765}

server=1
args=()
for a in "$@"; do
  if [ "$a" = "--no-server" ]; then server=0; else args+=("$a"); fi
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(fernhollow)
[ $server -eq 1 ] && targets+=(fh-maker-server)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

if [ $server -eq 1 ]; then
  mkdir -p "$build/server"
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$build/tools/maker_server/fh-maker-server" --content "$build/server/content" --port "$port" \
    --db "$build/server/subscriptions.db" >"$fifo" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -f "$fifo"' EXIT
  # The server says when it listens; a port already taken ends it with its reason.
  if ! read -r line <"$fifo"; then
    echo "run: the maker server did not start" >&2
    exit 1
  fi
  echo "run: maker server $line"
fi

status=0
"$build/app/fernhollow" ${args[@]+"${args[@]}"} || status=$?
exit $status

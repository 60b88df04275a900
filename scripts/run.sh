#!/usr/bin/env bash
# Installs what is missing, builds the app and its content, starts the stand-in maker server on
# loopback and opens the app in a window, pointed at that server (--server-base). The server stops
# when the app ends. Other arguments go to the app (try --help).
#
#   scripts/run.sh                       # the server on port 8765, or on a free port when another
#                                        # program holds 8765
#   FH_SERVER_PORT=9000 scripts/run.sh   # exactly this port (stops with the reason if it is taken)
#   FH_SERVER_PORT=0 scripts/run.sh      # any free port
#   scripts/run.sh --no-server           # the app alone, as on a device with no network
#
# The server's log of requests goes to $FH_SERVER_LOG (default build/server/server.log).
# FH_BUILD_DIR names the build folder (default build); FH_RUN_NO_BUILD=1 uses it as it is, without
# setup or build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FH_BUILD_DIR:-build}
server_log=${FH_SERVER_LOG:-$build/server/server.log}
# The port of the build configuration's server addresses; a test moves it to a port it holds.
default_port=${FH_RUN_DEFAULT_PORT:-8765}
asked_port=${FH_SERVER_PORT:-}
if [ -n "$asked_port" ] && ! [[ "$asked_port" =~ ^[0-9]+$ && "$asked_port" -le 65535 ]]; then
  echo "run: FH_SERVER_PORT must be a port number from 0 to 65535, got '$asked_port'" >&2
  exit 2
fi

server=1
args=()
for a in "$@"; do
  if [ "$a" = "--no-server" ]; then server=0; else args+=("$a"); fi
done

if [ "${FH_RUN_NO_BUILD:-0}" != 1 ]; then
  scripts/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  targets=(fernhollow)
  [ $server -eq 1 ] && targets+=(fh-maker-server)
  cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
fi

if [ $server -eq 1 ]; then
  mkdir -p "$build/server" "$(dirname "$server_log")"
  work=$(mktemp -d)
  server_pid=""
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; [ -n "$server_pid" ] && wait "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
  # Starts the server on port $1 and sets `url` from the line it prints once it listens; false
  # when it ends first (a port already taken ends it with its reason, the last line of its log).
  start_server() {
    rm -f "$work/out"
    mkfifo "$work/out"
    "$build/tools/maker_server/fh-maker-server" --content "$build/server/content" --port "$1" \
      --db "$build/server/subscriptions.db" >"$work/out" 2>"$server_log" &
    server_pid=$!
    local line
    if ! read -r line <"$work/out"; then
      wait "$server_pid" 2>/dev/null || true
      server_pid=""
      return 1
    fi
    url=${line#listening on }
  }
  url=""
  if [ -n "$asked_port" ]; then
    if ! start_server "$asked_port"; then
      echo "run: the maker server could not listen on port $asked_port (FH_SERVER_PORT): $(tail -n 1 "$server_log")" >&2
      echo "run: another program may hold it; choose another port, or FH_SERVER_PORT=0 for any free one" >&2
      exit 1
    fi
  elif ! start_server "$default_port"; then
    reason=$(tail -n 1 "$server_log")
    if ! start_server 0; then
      echo "run: the maker server did not start: $reason $(tail -n 1 "$server_log")" >&2
      exit 1
    fi
    echo "run: port $default_port is taken (${reason:-by another program}); the maker server took a free port"
  fi
  echo "run: maker server listening on $url"
  # The app asks this server, whatever port it got, in place of the configured addresses.
  args=(--server-base "$url" ${args[@]+"${args[@]}"})
fi

status=0
"$build/app/fernhollow" ${args[@]+"${args[@]}"} || status=$?
exit $status

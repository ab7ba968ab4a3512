#!/usr/bin/env bash
# Runs one black-box driver (drive_<name>.py): the real Varizo, started from a fresh folder (no
# profile yet), against the real erp-appserver on a fresh demo database, under Xvfb and AT-SPI.
# The screenshots, the client's and the server's output stay in <work folder>/<name>.
# Usage: e2e_run.sh <name> <Varizo> <erp-appserver> <work folder>
set -euo pipefail
NOME="$1"
VARIZO="$2"
SERVIDOR="$3"
SAIDA="$4/$NOME"
AQUI="$(cd "$(dirname "$0")" && pwd)"
# Leak reports of sanitized builds are the unit suites' business; here they would only end the run.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

rm -rf "$SAIDA"
mkdir -p "$SAIDA/cliente" "$SAIDA/runtime"
chmod 700 "$SAIDA/runtime"
# The client keeps its files beside its executable: a copy in a fresh folder starts from nothing.
# The program is the executable and its HTTP module.
cp "$VARIZO" "$SAIDA/cliente/Varizo"
cp "$(dirname "$VARIZO")/varizo-http.so" "$SAIDA/cliente/"

"$SERVIDOR" --database "$SAIDA/erp.fdb" --init --demo --no-forced-writes >"$SAIDA/init.log" 2>&1
PORTA=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"$SERVIDOR" --database "$SAIDA/erp.fdb" --listen "127.0.0.1:$PORTA" >"$SAIDA/server.log" 2>&1 &
PID_SERVIDOR=$!
trap 'kill $PID_SERVIDOR 2>/dev/null || true; wait $PID_SERVIDOR 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$PORTA") 2>/dev/null && break
  sleep 0.1
done

export XDG_RUNTIME_DIR="$SAIDA/runtime"
# The driver stops the server itself before it reads the database file (the embedded engine holds it).
export E2E_PORTA="$PORTA" E2E_SAIDA="$SAIDA" E2E_CLIENTE="$SAIDA/cliente/Varizo" \
  E2E_PID_SERVIDOR="$PID_SERVIDOR" E2E_BANCO="$SAIDA/erp.fdb"
xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- \
  /usr/bin/python3 "$AQUI/drive_$NOME.py"

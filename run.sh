#!/usr/bin/env bash
# Builds and starts the system with demo data: the reference ERP server on 127.0.0.1:5700
# and the touch client. Closing the client stops the server.
set -euo pipefail
cd "$(dirname "$0")"
ROOT="$(pwd)"
BUILD="$ROOT/build-run"
PORTA=5700

scripts/install-deps

if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARIZO_SANITIZE=OFF \
    -DVARIZO_BUILD_TESTS=OFF -DVARIZO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" --target Varizo erp-appserver varizo-perfil-local

SERVIDOR="$BUILD/appserver/erp-appserver"
CLIENTE="$BUILD/app/Varizo"
BANCO="$BUILD/erp-demo.fdb"

if [ ! -f "$BANCO" ]; then
  echo "run.sh: criando o banco de demonstração em $BANCO"
  "$SERVIDOR" --database "$BANCO" --init --demo --no-forced-writes >/dev/null
fi

"$BUILD/app/varizo-perfil-local" "$(dirname "$CLIENTE")" "Servidor local" 127.0.0.1 "$PORTA"

if (exec 3<>"/dev/tcp/127.0.0.1/$PORTA") 2>/dev/null; then
  echo "run.sh: a porta $PORTA já está em uso; encerre o outro servidor e tente de novo." >&2
  exit 1
fi

"$SERVIDOR" --database "$BANCO" --listen "127.0.0.1:$PORTA" &
PID_SERVIDOR=$!
parar_servidor() {
  if kill -0 "$PID_SERVIDOR" 2>/dev/null; then
    kill "$PID_SERVIDOR" 2>/dev/null || true
    wait "$PID_SERVIDOR" 2>/dev/null || true
  fi
}
trap parar_servidor EXIT INT TERM

for _ in $(seq 1 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$PORTA") 2>/dev/null; then break; fi
  if ! kill -0 "$PID_SERVIDOR" 2>/dev/null; then
    echo "run.sh: o servidor não iniciou" >&2
    exit 1
  fi
  sleep 0.1
done

echo "run.sh: servidor em 127.0.0.1:$PORTA; entre com o usuário OPERADOR e a senha 1234"
"$CLIENTE"

#!/usr/bin/env bash
# Runs a command (a test program) with a throwaway PostgreSQL cluster of its own: a temporary folder,
# a free port on 127.0.0.1, stopped and removed at the end, also on failure. The command finds the
# cluster's URL in VELKARO_TEST_POSTGRES and a script to stop and start it in VELKARO_TEST_PGCTL.
# PostgreSQL refuses to run as root; as root the cluster runs as nobody.
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "with_postgres.sh: PostgreSQL is not installed (bash scripts/install-deps.sh)" >&2
  exit 1
fi
dir=$(mktemp -d /tmp/velkaro-pg.XXXXXX)
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$dir"
  as=("$(command -v runuser)" -u nobody --)
fi
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$dir/pgctl.sh" <<CTL
#!/usr/bin/env bash
# stop | start the test cluster
case "\$1" in
  stop) ${as[*]} "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null ;;
  start) ${as[*]} "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w start >/dev/null ;;
esac
CTL
stop() {
  bash "$dir/pgctl.sh" stop 2>/dev/null || true
  rm -rf "$dir"
}
trap stop EXIT
"${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U velkaro -E UTF8 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = ''
fsync = on
CONF
bash "$dir/pgctl.sh" start || { cat "$dir/log" >&2; exit 1; }
export VELKARO_TEST_POSTGRES="postgresql://velkaro@127.0.0.1:$port/postgres"
export VELKARO_TEST_PGCTL="$dir/pgctl.sh"
"$@"

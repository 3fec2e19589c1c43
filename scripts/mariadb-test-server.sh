#!/usr/bin/env bash
# A throwaway MariaDB server for the tests: private data folder, private port on 127.0.0.1.
#   mariadb-test-server.sh start DIR PORT   prints the environment for the tests
#   mariadb-test-server.sh stop DIR
set -euo pipefail
action=$1 dir=$2

case "$action" in
start)
    port=$3
    rm -rf "$dir" && mkdir -p "$dir"
    mariadb-install-db --no-defaults --user="$(id -un)" --datadir="$dir/data" \
        --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1
    mariadbd --no-defaults --user="$(id -un)" --datadir="$dir/data" --bind-address=127.0.0.1 \
        --port="$port" --socket="$dir/sock" --pid-file="$dir/pid" --skip-log-bin \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        >"$dir/server.log" 2>&1 &
    for _ in $(seq 1 100); do
        mariadb-admin --no-defaults --socket="$dir/sock" -uroot ping >/dev/null 2>&1 && break
        sleep 0.2
    done
    mariadb-admin --no-defaults --socket="$dir/sock" -uroot ping >/dev/null
    # Each test program makes and drops databases of its own, so this user may create them.
    mariadb --no-defaults --socket="$dir/sock" -uroot <<SQL
CREATE USER 'quorvix'@'127.0.0.1' IDENTIFIED BY 'quorvix-teste';
CREATE USER 'quorvix'@'localhost' IDENTIFIED BY 'quorvix-teste';
GRANT ALL PRIVILEGES ON *.* TO 'quorvix'@'127.0.0.1';
GRANT ALL PRIVILEGES ON *.* TO 'quorvix'@'localhost';
SQL
    ;;
stop)
    if [[ -f "$dir/pid" ]]; then
        pid=$(cat "$dir/pid")
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    ;;
esac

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
    # A certificate authority of its own signs the server's certificate, so that tests connect
    # with TLS and have the certificate checked; a second authority signs nothing of it.
    tls="$dir/tls"
    mkdir -p "$tls"
    for ca in ca other-ca; do
        openssl req -x509 -newkey rsa:2048 -nodes -days 7 -subj "/CN=Quorvix teste $ca" \
            -keyout "$tls/$ca-key.pem" -out "$tls/$ca.pem" >/dev/null 2>&1
    done
    openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$tls/server-key.pem" \
        -out "$tls/server.csr" >/dev/null 2>&1
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >"$tls/server.ext"
    openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca-key.pem" \
        -CAcreateserial -days 7 -extfile "$tls/server.ext" -out "$tls/server-cert.pem" >/dev/null 2>&1
    mariadbd --no-defaults --user="$(id -un)" --datadir="$dir/data" --bind-address=127.0.0.1 \
        --port="$port" --socket="$dir/sock" --pid-file="$dir/pid" --skip-log-bin \
        --ssl-ca="$tls/ca.pem" --ssl-cert="$tls/server-cert.pem" --ssl-key="$tls/server-key.pem" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        >"$dir/server.log" 2>&1 &
    for _ in $(seq 1 100); do
        mariadb-admin --no-defaults --socket="$dir/sock" -uroot ping >/dev/null 2>&1 && break
        sleep 0.2
    done
    mariadb-admin --no-defaults --socket="$dir/sock" -uroot ping >/dev/null
    # Each test program makes and drops databases of its own, so this user may create them, and
    # users with fewer rights, for what a restricted election user can and cannot do.
    mariadb --no-defaults --socket="$dir/sock" -uroot <<SQL
CREATE USER 'quorvix'@'127.0.0.1' IDENTIFIED BY 'quorvix-teste';
CREATE USER 'quorvix'@'localhost' IDENTIFIED BY 'quorvix-teste';
GRANT ALL PRIVILEGES ON *.* TO 'quorvix'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'quorvix'@'localhost' WITH GRANT OPTION;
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

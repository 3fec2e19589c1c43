#!/usr/bin/env bash
# Builds Quorvix with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# headless, on SQLite files and on a throwaway MariaDB server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --test

build="$root/build/sanitize"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUORVIX_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
"$root/scripts/check-layers.sh" "$build"
"$root/scripts/check-windows.sh"

mariadb_dir="$build/mariadb-test"
mariadb_port=${QUORVIX_TEST_MARIADB_PORT:-33906}
"$root/scripts/mariadb-test-server.sh" start "$mariadb_dir" "$mariadb_port"
trap '"$root/scripts/mariadb-test-server.sh" stop "$mariadb_dir"' EXIT

export QUORVIX_TEST_MARIADB_HOST=127.0.0.1
export QUORVIX_TEST_MARIADB_PORT=$mariadb_port
export QUORVIX_TEST_MARIADB_USER=quorvix
export QUORVIX_TEST_MARIADB_PASSWORD=quorvix-teste
export QUORVIX_REQUIRE_MARIADB=1
# The server's certificate authority (ca.pem) and one that did not sign it (other-ca.pem).
export QUORVIX_TEST_MARIADB_TLS_DIR=$mariadb_dir/tls
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"

# The Debian package, built from the release build and checked as a new user would meet it.
"$root/scripts/package.sh" >"$build/package.log" || { cat "$build/package.log" >&2; exit 1; }
"$root/scripts/check-package.sh" "$(tail -n 1 "$build/package.log")"

"$root/scripts/check-format.sh"

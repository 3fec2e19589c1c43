#!/usr/bin/env bash
# Installs the Debian 12 packages Quorvix needs to build, run and test, when any is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-multimedia-dev libgl-dev
    libqt6sql6-sqlite libqt6sql6-mysql qt6-qpa-plugins
    qt6-translations-l10n libsodium-dev libsqlite3-dev libqrencode-dev fonts-crosextra-carlito
    libespeak-ng-dev espeak-ng-data
)
# The Debian package: built by CPack (dpkg-shlibdeps, file), checked by lintian, pdftotext,
# desktop-file-validate and readelf.
package_tools=(dpkg-dev file fakeroot lintian poppler-utils desktop-file-utils binutils)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(mariadb-server mariadb-client openssl poppler-utils zbar-tools sqlite3 xvfb xauth clang-format
        dbus at-spi2-core g++-mingw-w64-x86-64-posix "${package_tools[@]}")
    # The booth's speech, heard by the tests through a sound server of their own.
    packages+=(pulseaudio pulseaudio-utils)
elif [[ "${1:-}" == "--package" ]]; then
    packages+=("${package_tools[@]}")
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Instalando pacotes: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

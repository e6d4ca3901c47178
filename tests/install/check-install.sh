#!/usr/bin/env bash
# Installs the build into a scratch root as a package would and checks what
# lands where: the programs in bin, the desktop entries (valid for the
# desktop's menus) and the icons at the standard paths, the help pages.
#   check-install.sh BUILD_DIR
set -euo pipefail
BUILD=$1
ROOT=$(mktemp -d /tmp/dayvault-install.XXXXXX)
trap 'rm -rf "$ROOT"' EXIT
DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >/dev/null

fail() { echo "check-install: $*" >&2; exit 1; }
for program in plandex taskalrm taskutil netdir dvadmin; do
  [[ -x $ROOT/usr/bin/$program ]] || fail "missing program usr/bin/$program"
done
entries=("$ROOT"/usr/share/applications/*.desktop)
((${#entries[@]} >= 3)) || fail "expected three desktop entries, found ${#entries[@]}"
for entry in "${entries[@]}"; do
  desktop-file-validate "$entry" || fail "invalid desktop entry $(basename "$entry")"
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  [[ -x $ROOT/usr/bin/${exec_line%% *} ]] || fail "$(basename "$entry") starts a program that is not installed: $exec_line"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [[ -f $ROOT/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon $icon"
done
for size in 16 32 48 64 128 256; do
  png=$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/dayvault.png
  [[ -f $png ]] || fail "no ${size}x${size} icon"
done
[[ -f $ROOT/usr/share/dayvault/help/Welcome.html ]] || fail "no help pages in usr/share/dayvault/help"
[[ -f $ROOT/usr/share/doc/dayvault-pro/README.md ]] || fail "no README in usr/share/doc/dayvault-pro"
echo "check-install: $(find "$ROOT" -type f | wc -l) files installed and checked"

#!/usr/bin/env bash
# Builds the .deb the way Debian's tools build a package (a plain configure with dpkg-buildflags' flags), checks
# it with Debian's own checkers, then starts the game from the installed files. As root under CI (CI set) the
# package is installed into the system with dpkg -i and removed afterwards; otherwise it is unpacked with
# dpkg -x into a fresh folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh dpkg-dev lintian appstream desktop-file-utils man-db

build=build/package
echo "== package: build with Debian's flags in $build, and the .deb"
# CMake reads CXXFLAGS and LDFLAGS but not CPPFLAGS, so the preprocessor's (_FORTIFY_SOURCE) go with CXXFLAGS, as
# debhelper does. A fresh folder, so the flags of an earlier configure are not kept in its cache.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DSUMFALL_BUILD_TESTS=OFF -DSUMFALL_BUILD_BENCH=OFF \
  >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target sumfall
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/sumfall_*.deb)
echo "== package: $deb, $(du -k "$deb" | cut -f1) KB"

fail() { echo "package-test: $*" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for dep in fonts-dejavu-core libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0; do
  [[ "$depends" == *"$dep"* ]] || fail "the package does not depend on $dep: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/games/sumfall ./usr/share/games/sumfall/sprites/cell.svg \
            ./usr/share/applications/io.github.sumfall.sumfall.desktop \
            ./usr/share/icons/hicolor/scalable/apps/io.github.sumfall.sumfall.svg \
            ./usr/share/metainfo/io.github.sumfall.sumfall.metainfo.xml ./usr/share/man/man6/sumfall.6.gz \
            ./usr/share/doc/sumfall/copyright ./usr/share/doc/sumfall/changelog.gz; do
  grep -qx "$path" <<<"$contents" || fail "$path is not in $deb"
done
# The font is fonts-dejavu-core's file, never a copy.
! grep -qi '\.ttf$' <<<"$contents" || fail "$deb ships a font: $(grep -i '\.ttf$' <<<"$contents")"

work=$(mktemp -d)
installed=0
cleanup() {
  [ "$installed" -eq 1 ] && dpkg -r sumfall >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Debian's checkers on what was built; any finding fails.
echo "== package: lintian, appstreamcli validate, desktop-file-validate"
dpkg -x "$deb" "$work/unpacked"
checks_failed=0
check() {
  local name=$1 out
  shift
  if ! out=$("$@" 2>&1) || [ -n "$out" ]; then
    echo "package-test: $name found:" >&2
    echo "$out" >&2
    checks_failed=1
  fi
}
# Info tags too: the hardening and stripping ones say whether it was built as Debian builds.
# lintian's notice about running as root is no finding about the package. Its spelling check of the program
# reads words out of machine code (the tail of "--stage" as "tage", "whe" from other bytes), which change with
# every build: it is left out, an info tag only, and the game's texts are read in their sources instead.
lintian_clean() {
  local out status=0
  out=$(lintian --fail-on error,warning,info --display-info --suppress-tags spelling-error-in-binary "$1" 2>&1) ||
    status=$?
  grep -v '^running with root privileges is not recommended!$' <<<"$out" || true
  return "$status"
}
check lintian lintian_clean "$deb"
# appstreamcli prints a success line and nothing else on a clean file; --pedantic adds the style hints.
metainfo="$work/unpacked/usr/share/metainfo/io.github.sumfall.sumfall.metainfo.xml"
appstream_clean() {
  local out
  out=$(appstreamcli validate --no-net --pedantic --no-color "$1" 2>&1) || { echo "$out"; return 1; }
  grep -v '^\(✔ \)\?Validation was successful\.$\|^$' <<<"$out" || true
}
check "appstreamcli validate" appstream_clean "$metainfo"
check desktop-file-validate desktop-file-validate \
  "$work/unpacked/usr/share/applications/io.github.sumfall.sumfall.desktop"
[ "$checks_failed" -eq 0 ] || exit 1
echo "== package: lintian, appstreamcli and desktop-file-validate found nothing"

if [ "$(id -u)" -eq 0 ] && [ -n "${CI:-}" ] && ! dpkg-query -W sumfall >/dev/null 2>&1; then
  echo "== package: dpkg -i (removed again at the end)"
  dpkg -i "$deb" >/dev/null
  installed=1
  root=""
  manual() { man -P cat sumfall; }
else
  echo "== package: dpkg -x into $work/root"
  dpkg -x "$deb" "$work/root"
  root="$work/root"
  manual() { man -P cat -l "$root/usr/share/man/man6/sumfall.6.gz"; }
fi
bin="$root/usr/games/sumfall"

# The manual page lists what --help lists.
page=$(MANWIDTH=100 manual 2>"$work/man.log") || { cat "$work/man.log" >&2; fail "man sumfall failed"; }
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "man sumfall printed warnings"; }
[[ "$page" == *"SUMFALL(6)"* ]] || fail "man sumfall did not show sumfall(6)"
for flag in $(env -u SUMFALL_ASSET_DIR "$bin" --help | grep -o '^  --[a-z-]*'); do
  grep -q -- "^ *$flag\b" <<<"$page" || fail "man sumfall does not list $flag"
done
echo "== package: man sumfall shows sumfall(6) with every option of --help"

# Nothing from the build may help the installed copy find its art.
run() { env -u SUMFALL_ASSET_DIR HOME="$work/home" SDL_AUDIODRIVER=dummy "$@"; }
version=$(run "$bin" --version)
[ "$version" = "sumfall $(sed -n 's/^project(Sumfall VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ] ||
  fail "--version printed '$version'"
echo "== package: $version"
run SDL_VIDEODRIVER=dummy "$bin" --headless --frames 60 --data-dir "$work/data" 2>"$work/headless.log" ||
  { cat "$work/headless.log" >&2; fail "the headless run failed"; }
# A windowed run on SDL's dummy driver loads the sprites from the installed tree and the system's font.
run SDL_VIDEODRIVER=dummy "$bin" --frames 60 --autoplay --seed 1 --data-dir "$work/data" 2>"$work/window.log" ||
  { cat "$work/window.log" >&2; fail "the windowed run failed"; }
grep -q "Assets from $root/usr/share/games/sumfall\$" "$work/window.log" ||
  { cat "$work/window.log" >&2; fail "the art did not come from $root/usr/share/games/sumfall"; }
font=$(sed -n 's/^SUMFALL_SYSTEM_FONT:FILEPATH=//p' "$build/CMakeCache.txt")
grep -q "Font from $font\$" "$work/window.log" || { cat "$work/window.log" >&2; fail "the font was not $font"; }
echo "== package: installed game ran 60 frames headless and 60 in a window, art from" \
  "$root/usr/share/games/sumfall, font from $font"

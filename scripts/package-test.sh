#!/usr/bin/env bash
# Builds the release preset, makes the .deb and starts the game from the installed files. As root under CI
# (CI set) the package is installed into the system with dpkg -i and removed afterwards; otherwise it is
# unpacked with dpkg -x into a fresh folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh dpkg-dev

echo "== package: release build and .deb"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target sumfall
rm -f build/release/sumfall_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/sumfall_*.deb)
echo "== package: $deb, $(du -k "$deb" | cut -f1) KB"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0; do
  [[ "$depends" == *"$lib"* ]] || { echo "package-test: the package does not depend on $lib: $depends" >&2; exit 1; }
done
for path in ./usr/bin/sumfall ./usr/share/sumfall/fonts/DejaVuSans-Bold.ttf ./usr/share/sumfall/sprites/cell.svg \
            ./usr/share/applications/sumfall.desktop ./usr/share/icons/hicolor/scalable/apps/sumfall.svg \
            ./usr/share/metainfo/sumfall.metainfo.xml; do
  dpkg-deb -c "$deb" | awk '{print $6}' | grep -qx "$path" || { echo "package-test: $path is not in $deb" >&2; exit 1; }
done

work=$(mktemp -d)
installed=0
cleanup() {
  [ "$installed" -eq 1 ] && dpkg -r sumfall >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [ "$(id -u)" -eq 0 ] && [ -n "${CI:-}" ] && ! dpkg-query -W sumfall >/dev/null 2>&1; then
  echo "== package: dpkg -i (removed again at the end)"
  dpkg -i "$deb" >/dev/null
  installed=1
  root=""
else
  echo "== package: dpkg -x into $work/root"
  dpkg -x "$deb" "$work/root"
  root="$work/root"
fi
bin="$root/usr/bin/sumfall"

# Nothing from the build may help the installed copy find its art.
run() { env -u SUMFALL_ASSET_DIR HOME="$work/home" SDL_AUDIODRIVER=dummy "$@"; }
version=$(run "$bin" --version)
[ "$version" = "sumfall $(sed -n 's/^project(Sumfall VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ] ||
  { echo "package-test: --version printed '$version'" >&2; exit 1; }
echo "== package: $version"
run SDL_VIDEODRIVER=dummy "$bin" --headless --frames 60 --data-dir "$work/data" 2>"$work/headless.log" ||
  { cat "$work/headless.log" >&2; echo "package-test: the headless run failed" >&2; exit 1; }
# A windowed run on SDL's dummy driver loads the font and the sprites from the installed tree.
run SDL_VIDEODRIVER=dummy "$bin" --frames 60 --autoplay --seed 1 --data-dir "$work/data" 2>"$work/window.log" ||
  { cat "$work/window.log" >&2; echo "package-test: the windowed run failed" >&2; exit 1; }
grep -q "Assets from $root/usr/share/sumfall\$" "$work/window.log" ||
  { cat "$work/window.log" >&2; echo "package-test: the art did not come from $root/usr/share/sumfall" >&2; exit 1; }
echo "== package: installed game ran 60 frames headless and 60 in a window, art from $root/usr/share/sumfall"

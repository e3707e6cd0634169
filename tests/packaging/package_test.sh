#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks what it holds: the programs, the menu
# entry, icon, metadata, manual pages and completion, each valid, the licence and changelogs,
# and the runtime dependencies; then lintian, which must find no error and no binary without
# Debian's hardening.
# Usage: package_test.sh BUILD_DIR CPACK VERSION
set -euo pipefail
build=$1 cpack=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$work/tobri_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$work"; fail "no $deb"; }

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for path in \
  ./usr/bin/tobri \
  ./usr/bin/tobri-cli \
  ./usr/share/applications/tobri.desktop \
  ./usr/share/icons/hicolor/scalable/apps/tobri.svg \
  ./usr/share/metainfo/io.github.tobri.tobri.metainfo.xml \
  ./usr/share/man/man1/tobri.1.gz \
  ./usr/share/man/man1/tobri-cli.1.gz \
  ./usr/share/bash-completion/completions/tobri-cli \
  ./usr/share/doc/tobri/copyright \
  ./usr/share/doc/tobri/changelog.gz \
  ./usr/share/doc/tobri/changelog.Debian.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
# Nothing from the build itself: no tests, libraries or headers.
if grep -E '\.(a|h|so)$|test' <<<"$contents"; then fail "the package holds build files"; fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for package in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libssl3 libgmp10 libstdc++6 libc6 \
  qt6-qpa-plugins fonts-liberation; do
  grep -qxF "$package" <<<"$names" || fail "Depends lacks $package"
done

dpkg-deb -x "$deb" "$work/root"
share="$work/root/usr/share"
desktop-file-validate "$share/applications/tobri.desktop" || fail "desktop-file-validate"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$share/metainfo/io.github.tobri.tobri.metainfo.xml" ||
    fail "appstreamcli validate"
fi
for page in tobri tobri-cli; do
  MANWIDTH=80 man -l "$share/man/man1/$page.1.gz" >"$work/$page.txt" 2>"$work/man.err" ||
    fail "man -l $page failed"
  [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man -l $page warned"; }
done
grep -q "tobri-cli des encrypt" "$work/tobri-cli.txt" || fail "the manual page has no examples"

metainfo="$share/metainfo/io.github.tobri.tobri.metainfo.xml"
grep -qF "<project_license>MIT</project_license>" "$metainfo" || fail "the metadata has no licence"
grep -qF "<release version=\"$version\" date=\"" "$metainfo" ||
  fail "the metadata does not name release $version"
doc="$share/doc/tobri"
head -n 1 "$doc/copyright" |
  grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not machine-readable"
grep -qxF "License: Expat" "$doc/copyright" || fail "the copyright file names no MIT licence"
zgrep -q "^## \[$version\] - " "$doc/changelog.gz" || fail "the changelog has no entry for $version"

# Every error lintian finds fails, and so does any tag of a binary built without Debian's
# hardening flags (the top CMakeLists.txt gives them); its other warnings and notes are shown.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/packages.sh installs it)"
lintian --fail-on error --pedantic --info "$deb" | tee "$work/lintian.txt" || fail "lintian found errors"
if grep -E '^[A-Z]: .*hardening-' "$work/lintian.txt"; then fail "lintian finds binaries not hardened"; fi

[ "$("$work/root/usr/bin/tobri-cli" --version)" = "tobri-cli $version" ] ||
  fail "the installed tobri-cli does not print its version"
echo "package ok: $(basename "$deb")"

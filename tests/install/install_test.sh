#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a desktop and a user would meet it:
# every file in its place, the desktop entry and the AppStream description valid, the file type
# recognised by name and by content, the man pages readable, and the installed programs working
# from there (the version agreeing everywhere).
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed"
id=com.brenvale.QuillaneEditor
type=application/x-quillane-chr
manuals=share/quillane-editor/Manuals
for file in bin/quillane-edit bin/quillane-cli "$manuals/index.html" "$manuals/Release Notes.txt" \
  "share/applications/$id.desktop" "share/mime/packages/$id.xml" \
  "share/icons/hicolor/scalable/apps/$id.svg" \
  "share/icons/hicolor/scalable/mimetypes/${type/\//-}.svg" "share/metainfo/$id.metainfo.xml" \
  share/man/man1/quillane-cli.1.gz share/man/man1/quillane-edit.1.gz; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for program in quillane-edit quillane-cli; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not executable"
done
cmp -s "$source/resources/manual/index.html" "$prefix/$manuals/index.html" ||
  fail "the installed manual differs from resources/manual/index.html"

# The freedesktop validators; a hint or a warning counts as a failure too.
desktop="$prefix/share/applications/$id.desktop"
output=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $output"
[ -z "$output" ] || fail "desktop-file-validate: $output"
output=$(appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $output"
for line in "Exec=quillane-edit %f" "Icon=$id" "MimeType=$type;" \
  "GenericName=Single-Stroke Font Editor"; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks '$line'"
done
grep -q '^Categories=.*Graphics;.*Engineering;' "$desktop" || fail "categories"

# The installed programs run from the prefix and agree on the version with the metainfo.
version=$("$prefix/bin/quillane-cli" --version) || fail "quillane-cli --version failed"
[[ "$version" =~ ^quillane-cli\ \(Quillane\ Editor\)\ ([0-9]+\.[0-9]+)$ ]] ||
  fail "quillane-cli --version says '$version'"
number=${BASH_REMATCH[1]}
# No display: --version must answer before the window system is touched.
edit_version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/quillane-edit" --version) ||
  fail "quillane-edit --version failed"
[ "$edit_version" = "quillane-edit (Quillane Editor) $number" ] ||
  fail "quillane-edit --version says '$edit_version'"
newest=$(grep -o '<release version="[^"]*"' "$prefix/share/metainfo/$id.metainfo.xml" | head -n 1)
[ "$newest" = "<release version=\"$number\"" ] ||
  fail "the metainfo's newest release ($newest) is not the program's version $number"
cp "$source/fuzz/corpus/character_file/set.chr" "$work/set.chr"
info=$(cd "$work" && "$prefix/bin/quillane-cli" info set.chr) || fail "quillane-cli info failed"
grep -q "characters" <<<"$info" || fail "quillane-cli info printed: $info"

# The man pages render, with the name line and the help they came from.
for program in quillane-cli quillane-edit; do
  page=$(MANWIDTH=100 MANPAGER=cat man -l "$prefix/share/man/man1/$program.1.gz" 2>&1) ||
    fail "man $program: $page"
  grep -q "^NAME" <<<"$page" || fail "man $program has no NAME section"
  grep -q "$program - " <<<"$page" || fail "man $program has no name line"
  grep -q -- "--version" <<<"$page" || fail "man $program does not show its options"
  if [ "$program" = quillane-cli ]; then
    grep -q "info FILE.chr" <<<"$page" || fail "man quillane-cli lacks the commands"
  fi
done

# The file type, read by GLib (a reader that shares nothing with the program) from the database
# the installed package file makes: by the name, and by the "NCHR_" start under any name.
XDG_DATA_DIRS="$prefix/share:/usr/share" update-mime-database "$prefix/share/mime" 2>"$work/mime.log" || fail "$(cat "$work/mime.log")"
[ ! -s "$work/mime.log" ] || fail "update-mime-database: $(cat "$work/mime.log")"
printf 'NCHR_41 10.000; S0,0 L5,21 L10,0\r\n' >"$work/written-by-the-editor"
printf 'CHR_41 10.000,0,0,5,21;\r\n' >"$work/older.chr"
printf 'just text\n' >"$work/notes.txt"
content_type() {
  XDG_DATA_HOME="$work/no-data" XDG_DATA_DIRS="$prefix/share:/usr/share" GIO_USE_VFS=local \
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
for file in set.chr written-by-the-editor older.chr; do
  [ "$(content_type "$work/$file")" = "$type" ] || fail "$file is '$(content_type "$work/$file")'"
done
[ "$(content_type "$work/notes.txt")" = "text/plain" ] || fail "notes.txt is not plain text"
echo "install test: $(find "$prefix" -type f | wc -l) files installed and checked"

#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the tree: both programs run, the desktop
# entry is valid, the manual page renders and names every command, bash completion offers the
# commands, and the desktop launcher makes a data folder on the first start without ever
# replacing a user's file.
#
# Usage: tools/test-install.sh BUILD-DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/test-install.sh BUILD-DIR}

tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
prefix=$tmp/prefix
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; echo "test-install: the install failed" >&2; exit 1; }

for f in bin/letterloom bin/letterloom-cli libexec/letterloom/letterloom-launcher \
  share/applications/letterloom.desktop share/icons/hicolor/scalable/apps/letterloom.svg \
  share/icons/hicolor/48x48/apps/letterloom.png share/man/man1/letterloom-cli.1 \
  share/bash-completion/completions/letterloom-cli share/doc/letterloom/guide/index.html \
  share/letterloom/data/ENGLISH.DIC share/letterloom/data/ENGLISH_SCRABBLE.DIC \
  share/letterloom/data/ENGLISH_POS.DIC share/letterloom/data/rhyme.txt; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done

# The programs.
"$prefix/bin/letterloom" --version | grep -q '^letterloom [0-9]' || fail "letterloom --version"
"$prefix/bin/letterloom-cli" --version | grep -q '^letterloom-cli [0-9]' ||
  fail "letterloom-cli --version"
help=$("$prefix/bin/letterloom-cli" --help) || fail "letterloom-cli --help"
commands=$(printf '%s\n' "$help" |
  awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^[^ ]/ { on = 0 }')
[ -n "$commands" ] || fail "letterloom-cli --help lists no command"

# The desktop entry and the manual page.
desktop-file-validate "$prefix/share/applications/letterloom.desktop" ||
  fail "the desktop entry does not validate"
grep -q "^Exec=$prefix/libexec/letterloom/letterloom-launcher\$" \
  "$prefix/share/applications/letterloom.desktop" || fail "the desktop entry's Exec"
grep -q '^Categories=Game;Education;$' "$prefix/share/applications/letterloom.desktop" ||
  fail "the desktop entry's categories"
man_text=$(MANWIDTH=100 man -l "$prefix/share/man/man1/letterloom-cli.1" 2>"$tmp/man.err") ||
  fail "man -l cannot render the manual page"
[ -s "$tmp/man.err" ] && fail "man -l complains: $(cat "$tmp/man.err")"
for c in $commands; do
  printf '%s\n' "$man_text" | grep -q "^   $c\$" || fail "the manual page does not describe $c"
done

# Bash completion offers the commands.
completion=$(bash -c '
  source "$1"
  COMP_WORDS=("$2" "an"); COMP_CWORD=1
  _letterloom_cli
  printf "%s\n" "${COMPREPLY[@]}"' _ "$prefix/share/bash-completion/completions/letterloom-cli" \
  "$prefix/bin/letterloom-cli")
printf '%s\n' "$completion" | grep -qx anagram || fail "bash completion does not offer anagram"

# The launcher, with the window program replaced by a stand-in that records its start.
cat >"$prefix/bin/letterloom" <<'STUB'
#!/bin/sh
echo started >"$HOME/started"
STUB
chmod +x "$prefix/bin/letterloom"
launch() {
  rm -f "$1/started"
  env -u XDG_CONFIG_HOME HOME="$1" "$prefix/libexec/letterloom/letterloom-launcher" ||
    fail "the launcher failed in $1"
  [ -f "$1/started" ] || fail "the launcher did not start the program in $1"
}

# A first start makes the folder from the installed dictionaries.
home=$tmp/home1
mkdir -p "$home"
launch "$home"
for f in ENGLISH.DIC ENGLISH_SCRABBLE.DIC ENGLISH_POS.DIC rhyme.txt; do
  cmp -s "$prefix/share/letterloom/data/$f" "$home/Documents/Letterloom/$f" ||
    fail "the first start did not copy $f"
done

# The Documents folder of user-dirs.dirs is the one used.
home=$tmp/home2
mkdir -p "$home/.config"
echo 'XDG_DOCUMENTS_DIR="$HOME/Papers"' >"$home/.config/user-dirs.dirs"
launch "$home"
[ -f "$home/Papers/Letterloom/ENGLISH.DIC" ] || fail "user-dirs.dirs' Documents folder not used"
[ -e "$home/Documents" ] && fail "a Documents folder was made beside the user's own"

# A folder with a dictionary of the user's is left exactly as it is.
home=$tmp/home3
mkdir -p "$home/Documents/Letterloom"
echo MINE >"$home/Documents/Letterloom/my.dic"
launch "$home"
[ "$(ls "$home/Documents/Letterloom")" = "my.dic" ] || fail "a folder with a dictionary was changed"

# A folder without dictionaries gets them, but a user's file of the same name stays.
home=$tmp/home4
mkdir -p "$home/Documents/Letterloom"
echo "MY RHYMES" >"$home/Documents/Letterloom/rhyme.txt"
launch "$home"
[ "$(cat "$home/Documents/Letterloom/rhyme.txt")" = "MY RHYMES" ] || fail "rhyme.txt was replaced"
[ -f "$home/Documents/Letterloom/ENGLISH.DIC" ] || fail "the dictionaries were not added"

if [ "$failed" -ne 0 ]; then
  echo "test-install: FAILED" >&2
  exit 1
fi
echo "test-install: the installed tree, the manual page, completion and the launcher are right."

#!/usr/bin/env bash
# Checks tools/make-data-folder.sh on small stand-in sources, without the network: the filters of
# each list, the exact file format (CR LF, order), that existing files are never replaced and that
# a broken source leaves the folder untouched.
set -euo pipefail
cd "$(dirname "$0")/.."

script=tools/make-data-folder.sh
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# Expected file content from LF lines given as arguments, in CR LF form.
expect() {
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$tmp/expected"
  if ! cmp -s "$tmp/expected" "$file"; then
    fail "$file differs from what was expected:"
    diff <(cat -A "$tmp/expected") <(cat -A "$file") >&2 || true
  fi
}

# --- stand-in sources ---------------------------------------------------------------------------
scowl=$tmp/scowl
mkdir -p "$scowl"
for size in 10 20 35 40 50 55 60; do
  : >"$scowl/english-words.$size"
  : >"$scowl/american-words.$size"
done
printf 'cat\nParis\nb\na\ni\nzebra\n' >"$scowl/english-words.10"
printf "don't\ncaf\xe9\ncat\nx\n" >"$scowl/english-words.35"
printf 'color\r\ncat\n' >"$scowl/american-words.60"
printf 'ignored\n' >"$scowl/english-words.70" # sizes above 60 are not used

wordnet=$tmp/wordnet
mkdir -p "$wordnet"
{
  printf '  1 This software and database is being provided to you, the LICENSEE, by  \n'
  printf '  2 Princeton University under the following license.  \n'
  printf "'hood n 1 2 @ ; 1 0 08641944  \n"
  printf 'a n 3 1 @ 3 0 06831498  \n'
  printf 'ice_cream n 1 1 @ 1 0 07614500  \n'
  printf 'run n 16 4 @ ~ 16 5 00558883  \n'
} >"$wordnet/index.noun"
printf '  1 licence text  \nrun v 41 4 @ ~ 41 12 01926311  \n' >"$wordnet/index.verb"
printf '  1 licence text  \nred a 2 3 ! & = 2 1 00381097  \nab-initio a 1 0 1 0 00001\n' \
  >"$wordnet/index.adj"
printf '  1 licence text  \naback r 2 0 2 0 00076400  \n' >"$wordnet/index.adv"

cache=$tmp/cache
mkdir -p "$cache/letterloom"
pinned() { sed -n "s/^$1=//p" "$script"; }
word_list=$(pinned WORD_LIST_PACKAGE)
cmu=$(pinned CMU_PACKAGE)
mkdir -p "$tmp/wl/package" "$tmp/cmu/package"
printf 'aa\nzebra\nabc-d\nqi' >"$tmp/wl/package/words.txt" # no line end after the last word
cat >"$tmp/cmu/package/index.js" <<'EOF'
export const dictionary = {
  "'tis": "T IH1 Z",
  "cat": "K AE1 T",
  "hat": " HH  AE1 T ",
  "read": "R IY1 D",
  "read(2)": "R EH1 D",
  "a.d.": "EY2 D IY1",
  "ad-hoc": "AE1 D HH AA1 K",
  "don't": "D OW1 N T",
};
EOF
tar -czf "$cache/letterloom/${word_list%@*}-${word_list##*@}.tgz" -C "$tmp/wl" package
tar -czf "$cache/letterloom/${cmu%@*}-${cmu##*@}.tgz" -C "$tmp/cmu" package

# npm must not be reached: the cache holds both packages.
mkdir -p "$tmp/bin"
printf '#!/bin/sh\necho "npm was called" >&2\nexit 1\n' >"$tmp/bin/npm"
chmod +x "$tmp/bin/npm"

run_script() {
  PATH="$tmp/bin:$PATH" XDG_CACHE_HOME=$cache LETTERLOOM_SCOWL_DIR=$scowl \
    LETTERLOOM_WORDNET_DIR=$wordnet "$script" "$@"
}

# --- a fresh folder gets all five files ---------------------------------------------------------
out=$tmp/data
if run_script "$out" >"$tmp/log" 2>&1; then
  expect "$out/ENGLISH.DIC" A CAT COLOR I ZEBRA
  expect "$out/ENGLISH_SCRABBLE.DIC" AA QI ZEBRA
  expect "$out/ENGLISH_POS.DIC" A=NOUN ABACK=ADV RED=ADJ RUN=NOUN RUN=VERB
  expect "$out/rhyme.txt" "'TIS  T IH1 Z" "CAT  K AE1 T" "DON'T  D OW1 N T" "HAT  HH AE1 T" \
    "READ  R IY1 D"
  expect "$out/letterloom.ini" "[Settings]" "Portable=1"
  leftovers=$(find "$out" -mindepth 1 -name '.letterloom-data.*' | wc -l)
  [ "$leftovers" -eq 0 ] || fail "the temporary folder was left in $out"
else
  fail "the script failed on a fresh folder:"
  cat "$tmp/log" >&2
fi

# --- existing files are kept, missing ones are made again --------------------------------------
if [ -d "$out" ]; then
  printf 'MINE\r\n' >"$out/ENGLISH.DIC"
  printf '[Settings]\r\nPortable=0\r\n' >"$out/letterloom.ini"
  rm -f "$out/rhyme.txt"
  if run_script "$out" >"$tmp/log" 2>&1; then
    expect "$out/ENGLISH.DIC" MINE
    expect "$out/letterloom.ini" "[Settings]" "Portable=0"
    [ -s "$out/rhyme.txt" ] || fail "the missing rhyme.txt was not made again"
  else
    fail "the second run failed:"
    cat "$tmp/log" >&2
  fi
fi

# --- a broken source fails with a message and moves nothing into place --------------------------
empty=$tmp/empty-wordnet
mkdir -p "$empty"
for pos in noun verb adj adv; do printf '  1 licence text only\n' >"$empty/index.$pos"; done
broken=$tmp/broken
if PATH="$tmp/bin:$PATH" XDG_CACHE_HOME=$cache LETTERLOOM_SCOWL_DIR=$scowl \
  LETTERLOOM_WORDNET_DIR=$empty "$script" "$broken" >"$tmp/log" 2>&1; then
  fail "the script succeeded although WordNet gave no words"
else
  grep -q 'no entries for ENGLISH_POS' "$tmp/log" || fail "no clear message for an empty source"
  left=$(find "$broken" -mindepth 1 | wc -l)
  [ "$left" -eq 0 ] || fail "a failed run left $left entries in $broken"
fi

if [ "$failed" -ne 0 ]; then
  echo "make-data-folder test: FAILED" >&2
  exit 1
fi
echo "make-data-folder test: all checks passed"

#!/usr/bin/env bash
# Writes the manual page of letterloom-cli from the program's own help, so that the page always
# describes the commands as they are built.
#
# Usage: tools/make-man-page.sh PATH-TO-letterloom-cli OUTPUT-FILE
set -euo pipefail

cli=$1
out=$2
export LC_ALL=C

version=$("$cli" --version | sed 's/^letterloom-cli //')
main_help=$("$cli" --help)
commands=$(printf '%s\n' "$main_help" | awk '
  /^Subcommands:/ { on = 1; next }
  on && /^  [a-z]/ { print $1; next }
  on && /^[^ ]/ { on = 0 }')

# Turns one help text into man page markup: the first paragraph as text, the Positionals and
# Options blocks as tagged paragraphs. Option lines start with two blanks; their description
# follows after a run of blanks, or on the next, deeper indented line.
help_to_roff() {
  awk -v footer="$1" '
    function esc(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); sub(/^\./, "\\\\\\&.", s); return s }
    function flush() { if (tag != "") { print ".TP"; print "\\fB" esc(tag) "\\fR"; print esc(desc) } tag = ""; desc = "" }
    /^Usage:/ { next }
    /^(Positionals|Options|Subcommands):$/ { flush(); block = $0; sub(/:$/, "", block); next }
    block == "" && NF > 0 { print esc($0); print ".PP"; next }
    block == "Subcommands" { next }
    block != "" && /^  [^ ]/ {
      flush()
      line = substr($0, 3)
      if (match(line, /  +/)) { tag = substr(line, 1, RSTART - 1); desc = substr(line, RSTART + RLENGTH) }
      else { tag = line; desc = "" }
      sub(/ TEXT( \.\.\.)?/, " ...", tag); sub(/ REQUIRED$/, "", tag)
      if (tag ~ /^-h,--help/) { tag = ""; desc = "" }
      next
    }
    block != "" && /^   +[^ ]/ { if (tag != "") { d = $0; sub(/^ +/, "", d); desc = desc (desc == "" ? "" : " ") d }; next }
    /^[^ ]/ && block != "" { flush(); block = ""; if (footer) { print ".PP"; print esc($0) }; next }
    END { flush() }'
}

{
  echo ".TH LETTERLOOM-CLI 1 \"\" \"Letterloom $version\" \"User Commands\""
  echo ".SH NAME"
  echo "letterloom-cli \\- word games with the dictionaries of a Letterloom data folder"
  echo ".SH SYNOPSIS"
  for c in $commands; do
    usage=$("$cli" "$c" --help | awk '/^Usage:/ { sub(/^Usage: /, ""); print; exit }')
    echo ".B letterloom-cli"
    echo "[\\fB\\-\\-data\\fR \\fIDIR\\fR] [\\fB\\-\\-dict\\fR \\fINAME\\fR]"
    echo "$usage" | sed -e 's/^letterloom-cli //' -e 's/-/\\-/g'
    echo ".br"
  done
  echo ".SH DESCRIPTION"
  printf '%s\n' "$main_help" | help_to_roff 1
  echo ".SH COMMANDS"
  for c in $commands; do
    echo ".SS $c"
    "$cli" "$c" --help | help_to_roff 0
  done
  echo ".SH EXIT STATUS"
  echo "0 when the command completed (also when its output was closed early), 2 for a usage error"
  echo "or a failed run, 130 when stopped with Ctrl+C."
  echo ".SH FILES"
  echo "The data folder holds the dictionaries (*.DIC), rhyme.txt, letterloom.ini and the Output"
  echo "folder with the saved results; without \\fB\\-\\-data\\fR it is the Letterloom folder in"
  echo "your Documents folder, or the portable folder of the window program."
  echo ".SH SEE ALSO"
  echo "\\fBletterloom\\fR, the window program, and its user guide."
} >"$out.tmp"
mv -f -- "$out.tmp" "$out"

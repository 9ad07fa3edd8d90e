#!/usr/bin/env bash
# Printing through a real print system: the editor's Print All goes to a CUPS queue served by
# the cups-pdf virtual printer; the job's title and page count are read from what came out.
# Usage: cups_print.sh PATH/TO/cups_print_job PATH/TO/lang.def
# Exit 77 (skipped) only where CUPS cannot be started here.
set -u
job=$1
lang=$2
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
queue=TalvixTestPDF
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
running() { lpstat -r 2>/dev/null | grep -q 'is running'; }  # lpstat -r exits 0 either way

command -v cupsd >/dev/null 2>&1 || skip "CUPS is not installed (tools/setup.sh installs cups)"
[ -e "$ppd" ] || skip "the cups-pdf printer driver is not installed (printer-driver-cups-pdf)"
if ! running; then
  [ "$(id -u)" -eq 0 ] || skip "CUPS is not running and only root can start it"
  cupsd >/dev/null 2>&1 || skip "cupsd cannot be started"
  for _ in $(seq 100); do running && break; sleep 0.1; done
  running || skip "cupsd did not come up"
fi
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  # A scheduler that has just started may not take administration requests for a moment.
  for _ in $(seq 50); do
    lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" >/dev/null 2>&1 && break
    sleep 0.2
  done
  lpstat -p "$queue" >/dev/null 2>&1 ||
    skip "cannot add a cups-pdf queue (lpadmin needs administrator rights)"
fi
outdir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"

# print ENTRIES: runs one Print All to the queue (made the default through PRINTER) and sets
# $pdf and $title.
print() {
  local marker
  marker=$(mktemp)
  sleep 1  # file times have a resolution of one second here and there
  title=$(PRINTER=$queue QT_QPA_PLATFORM=offscreen "$job" "$1" "$lang" 2>/dev/null) ||
    fail "the editor reported an error while printing"
  for _ in $(seq 300); do
    pdf=$(find "$outdir" -name '*.pdf' -newer "$marker" 2>/dev/null | head -n 1)
    [ -n "$pdf" ] && [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && break
    sleep 0.2
  done
  rm -f "$marker"
  [ -n "$pdf" ] || fail "no job came out of the queue $queue (looked in $outdir)"
}

check() {  # check ENTRIES expected-pages-test
  print "$1"
  local got_title pages
  got_title=$(pdfinfo "$pdf" | sed -n 's/^Title: *//p')
  pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
  [ "$got_title" = "$title" ] || [ "$got_title" = "($title)" ] ||
    fail "job title '$got_title', expected the window caption '$title'"
  [ "$pages" "$2" "$3" ] || fail "$1 entries printed on $pages pages, expected $2 $3"
  echo "ok: $1 entries: job '$got_title', $pages page(s), $pdf"
  rm -f "$pdf"
}

check 260 -gt 1
check 10 -eq 1
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# Checks of what `cmake --install` put under a prefix, one group per call:
#   check.sh GROUP PREFIX VERSION HOMEPAGE [BUILD]
# Groups: install (makes the tree, from BUILD), programs, desktop, metainfo,
# man, completion, lessons, languages.
set -euo pipefail
group=$1 prefix=$2 version=$3 homepage=$4 build=${5:-}
editions=(en nl)
sizes=(16 22 24 32 48 64 128 256)
failures=0
docs=$(cd "$(dirname "$0")/../../docs" && pwd)
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The long options a --help lists, one a line.
help_options() { "$prefix/bin/anglestep-$1" --help | grep -oE '^ +--[a-z][a-z-]*' | tr -d ' ' | sort -u; }

case $group in
install)
  rm -rf "$prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  # Nothing installed names a placeholder's address.
  if grep -rlE 'example\.(org|com|net)' "$prefix"; then
    fail "the files above name an example address"
  fi
  grep -q '^License: MIT$' "$prefix/share/doc/anglestep/copyright" || fail "the copyright file does not say MIT"
  ;;
programs)
  for e in "${editions[@]}"; do
    want="anglestep-$e $version"
    [ -n "$homepage" ] && want+=$'\n'"$homepage"
    got=$(cd / && "$prefix/bin/anglestep-$e" --version) || fail "anglestep-$e --version exits $?"
    [ "$got" = "$want" ] || fail "anglestep-$e --version says '$got', not '$want'"
  done
  ;;
desktop)
  for e in "${editions[@]}"; do
    entry=$prefix/share/applications/anglestep-$e.desktop
    desktop-file-validate "$entry" || fail "$entry does not validate"
    for key in "Exec=anglestep-$e" "Name\[nl\]=" "Comment\[nl\]=" "Categories=Education;Math;" "Icon=anglestep"; do
      grep -q "^$key" "$entry" || fail "$entry has no $key"
    done
    [ -x "$prefix/bin/anglestep-$e" ] || fail "no $prefix/bin/anglestep-$e for $entry"
    if [ -n "$homepage" ]; then
      grep -qx "X-Homepage=$homepage" "$entry" || fail "$entry has not X-Homepage=$homepage"
    elif grep -q '^X-Homepage' "$entry"; then
      fail "$entry names a home page, with none set"
    fi
  done
  for s in "${sizes[@]}"; do
    icon=$prefix/share/icons/hicolor/${s}x$s/apps/anglestep.png
    file "$icon" | grep -q "PNG image data, $s x $s, 8-bit/color RGBA" || fail "$icon: $(file -b "$icon")"
  done
  ;;
metainfo)
  shopt -s nullglob
  files=("$prefix"/share/metainfo/*.metainfo.xml)
  [ ${#files[@]} -eq 2 ] || fail "${#files[@]} metainfo files, not 2"
  for m in "${files[@]}"; do
    appstreamcli validate --no-net "$m" >/dev/null || { appstreamcli validate --no-net "$m"; fail "$m does not validate"; }
    desktop=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$m")
    [ -f "$prefix/share/applications/$desktop" ] || fail "$m launches '$desktop', which is not installed"
    grep -q "<release version=\"$version\"" "$m" || fail "$m has no release $version"
    grep -q '<project_license>MIT</project_license>' "$m" || fail "$m does not say MIT"
    if [ -z "$homepage" ]; then
      # No home page: no address of one, and no screenshots, which live there.
      grep -q '<url\|<screenshot' "$m" && fail "$m names a home page or screenshots, with none set"
      continue
    fi
    grep -q "<url type=\"homepage\">$homepage</url>" "$m" || fail "$m has not the home page $homepage"
    if grep -o '<image[^>]*>[^<]*' "$m" | sed 's/.*>//' | grep -v "^${homepage}screenshots/[a-z0-9.-]*\.png$"; then
      fail "$m has screenshots outside ${homepage}screenshots/"
    fi
    # make web-dist ships docs/ as screenshots/ on the home page.
    for shot in $(grep -o "${homepage}screenshots/[^<]*" "$m" | sed 's:.*/::'); do
      [ -f "$docs/$shot" ] || fail "$m shows $shot, which docs/ lacks"
    done
  done
  ;;
man)
  declare -A sections=([en]="NAME SYNOPSIS DESCRIPTION OPTIONS" [nl]="NAAM OVERZICHT BESCHRIJVING OPTIES")
  for e in "${editions[@]}"; do
    page=$prefix/share/man/man1/anglestep-$e.1.gz
    text=$(MANWIDTH=80 MAN_KEEP_FORMATTING= man --warnings -l "$page" 2>"$prefix/man-$e.err" | col -b) ||
      fail "man -l $page fails"
    [ -s "$prefix/man-$e.err" ] && fail "man -l $page warns: $(cat "$prefix/man-$e.err")"
    for s in ${sections[$e]}; do
      grep -qx "$s" <<<"$text" || fail "$page has no section $s"
    done
    grep -qE "^ +anglestep-$e \[" <<<"$text" || fail "$page has no synopsis of anglestep-$e"
    # help2man takes an entry's text from two spaces after its name: one
    # space runs the two together on the page.
    joined=$("$prefix/bin/anglestep-$e" --help | awk '/^  [^ ]/ && substr($0, 3) !~ /  / { print }')
    [ -z "$joined" ] || fail "anglestep-$e --help leaves one space after an entry: $joined"
    # One source: every option of --help is on the page.
    for o in $(help_options "$e"); do
      grep -qE -- "(^|[^a-z-])$o([^a-z]|$)" <<<"$text" || fail "$page lacks $o"
    done
  done
  ;;
completion)
  for e in "${editions[@]}"; do
    script=$prefix/share/bash-completion/completions/anglestep-$e
    offered=$(bash -c 'source "$1"; COMP_WORDS=("$2" --); COMP_CWORD=1; _anglestep; printf "%s\n" "${COMPREPLY[@]}"' \
      - "$script" "anglestep-$e" | sort -u)
    [ "$offered" = "$(help_options "$e")" ] ||
      fail "completion of anglestep-$e offers $(echo $offered), --help lists $(echo $(help_options "$e"))"
    speaker=$(bash -c 'source "$1"; COMP_WORDS=("$2" --speaker ""); COMP_CWORD=2; _anglestep; echo "${COMPREPLY[@]}"' \
      - "$script" "anglestep-$e")
    [ "$speaker" = "cone raw" ] || fail "completion of --speaker offers '$speaker'"
    bash -c 'source "$1"; complete -p "$2"' - "$script" "anglestep-$e" >/dev/null ||
      fail "$script does not complete anglestep-$e"
  done
  ;;
lessons)
  # Each lesson an edition lists is installed as a file, with the title
  # listed, and plays from that file to its end.
  for e in "${editions[@]}"; do
    listed=$("$prefix/bin/anglestep-$e" --lessons) || fail "anglestep-$e --lessons exits $?"
    [ "$(wc -l <<<"$listed")" -ge 5 ] || fail "anglestep-$e lists fewer than five lessons"
    while read -r name title; do
      file=$prefix/share/anglestep/lessons/$e/$name.keys
      [ -f "$file" ] || { fail "lesson $name is not installed as $file"; continue; }
      [ "$(head -1 "$file")" = "# $title" ] || fail "$file does not start with the listed title '# $title'"
      "$prefix/bin/anglestep-$e" --headless --quiet --script "$file" >/dev/null || fail "$file does not play to its end"
    done <<<"$listed"
  done
  ;;
languages)
  # The editions' --help in two languages, with the same options.
  [ "$(help_options en)" = "$(help_options nl)" ] ||
    fail "the editions' --help differ in options: $(diff <(help_options en) <(help_options nl) | tr '\n' ' ')"
  [ -n "$(help_options en)" ] || fail "no options found in --help"
  # Each in its own language, from the first line.
  nl_help=$("$prefix/bin/anglestep-nl" --help)
  en_help=$("$prefix/bin/anglestep-en" --help)
  [ "$(head -1 <<<"$nl_help")" = "Gebruik: anglestep-nl [OPTIE]..." ] || fail "the Dutch --help does not start with Gebruik:"
  grep -qx 'Opties:' <<<"$nl_help" || fail "the Dutch --help has no heading Opties:"
  grep -q 'Usage:' <<<"$nl_help" && fail "the Dutch --help says Usage:"
  [ "$(head -1 <<<"$en_help")" = "Usage: anglestep-en [OPTION]..." ] || fail "the English --help does not start with Usage:"
  grep -q 'Gebruik:' <<<"$en_help" && fail "the English --help says Gebruik:"
  ;;
*)
  echo "unknown group $group" >&2
  exit 2
  ;;
esac
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# man-page-test.bash PROGRAM PAGE: the manual page renders with man -l without a warning, has
# the usual sections, and says what PROGRAM --help says: every option, every usage line and
# every word of the help text is in the rendered page.
set -euo pipefail
program=$1
page=$2
name=$(basename "$program")

fail() {
    echo "man-page-test: $name: $*" >&2
    exit 1
}

command -v man >/dev/null || fail "man is missing (scripts/install-deps installs man-db)"
help=$("$program" --help)
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
rendered=$(LC_ALL=C MANWIDTH=80 MAN_KEEP_FORMATTING= man --warnings -l "$page" 2>"$errors") ||
    fail "man -l $page failed: $(cat "$errors")"
[ ! -s "$errors" ] || fail "man -l $page warns: $(cat "$errors")"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS"; do
    grep -qx "$section" <<<"$rendered" || fail "no section $section"
done

mapfile -t options < <(grep -oE '(^|[][ ("|])--?[[:alpha:]][[:alnum:]-]*' <<<"$help" |
    sed -E 's/^[^-]//' | sort -u)
[ ${#options[@]} -gt 0 ] || fail "found no options in --help"
for option in "${options[@]}"; do
    grep -qE -- "(^|[^[:alnum:]-])${option}([^[:alnum:]-]|\$)" <<<"$rendered" ||
        fail "option $option of --help is not in the page"
done

squeeze() { tr -s ' \n' '  '; }
flat=$(squeeze <<<"$rendered")
while IFS= read -r usage; do
    usage=$(sed -E 's/^(Usage:)? +//' <<<"$usage" | squeeze)
    [[ $flat == *"$usage"* ]] || fail "usage line '$usage' is not in the page"
done < <(sed -n '1,/^$/p' <<<"$help" | grep -v '^$')

# Every word of the help text is in the page but the headings, which become section names;
# the page may break a line after a word's hyphen.
joined=$(sed -e ':a' -e '/[[:alpha:]]-$/{N;s/-\n */-/;ba}' <<<"$rendered")
missing=$(comm -23 <(tr -s ' \n' '\n\n' <<<"$help" |
    grep -vxE 'Usage:|Options:|Commands:|Exit|status:' | sort -u) <(tr -s ' \n' '\n\n' <<<"$joined" | sort -u))
[ -z "$missing" ] || fail "words of --help missing from the page: $(tr '\n' ' ' <<<"$missing")"
echo "man-page-test: $name: the page renders and holds all of --help (${#options[@]} options)"

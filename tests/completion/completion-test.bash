#!/usr/bin/env bash
# completion-test.bash COMPLETIONS PARTSLIST MINIHOST BOMFILE: drives the bash completion of
# both programs as bash does (COMP_WORDS, COMP_CWORD) and checks the replies: field names
# inside and outside quotes and after commas, options, commands; that every option and
# command of --help is offered; and that the tool accepts every field name offered.
set -uo pipefail
completions=$1
partslist=$2
minihost=$3
bomfile=$4

# shellcheck source=/dev/null
source "$completions/partslist" || exit 1
# shellcheck source=/dev/null
source "$completions/minihost" || exit 1

failures=0
fail() {
    echo "completion-test: $*" >&2
    failures=$((failures + 1))
}

# replies FUNCTION WORD...: the replies, sorted, one a line, when the last word is completed.
replies() {
    local function=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function"
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}

# check EXPECTED FUNCTION WORD...: EXPECTED holds the replies, sorted, one a line.
check() {
    local expected=$1
    shift
    local got
    got=$(replies "$@")
    [ "$got" == "$expected" ] ||
        fail "$(printf '[%s] ' "${@:2}"): expected [${expected//$'\n'/|}], got [${got//$'\n'/|}]"
}

check 'Description' _partslist partslist --fields Desc
check 'Part\ Type,Description' _partslist partslist --fields 'Part\ Type,Desc'
check 'Part Type,Description' _partslist partslist --fields '"Part Type,Desc'
check 'Part Type, Library Field 8' _partslist partslist --fields "'Part Type, Library Field 8"
check "$(printf 'Part\\ Field\\ 1\n'; printf 'Part\\ Field\\ 1%s\n' 0 1 2 3 4 5 6)" \
    _partslist partslist --fields 'Part\ Field\ 1'
check 'Designator\ List' _partslist partslist --fields Desig
check 'Designator' _partslist partslist --sort Desig
check 'Quantity' _partslist partslist board.csv --fields = Qu
check '' _partslist partslist --sort 'Part Type,Desc'
check "$(printf '%s\n' --no-compress --no-headers)" _partslist partslist --no
check '' _partslist partslist -- --
check '' _partslist partslist --text ''

check "$(printf '%s\n' create demo export import import-kicad list open run | sort)" \
    _minihost minihost ''
check "$(printf '%s\n' import import-kicad)" _minihost minihost imp
check "$(printf '%s\n' -- --as --help --under -h | sort)" _minihost minihost import db.ddb -
check "$(printf '%s\n' -- --help --to -h | sort)" _minihost minihost export --to = out.txt db -
check '--batch' _minihost minihost run --settings s.pls db.ddb main.sch --b
check '' _minihost minihost run db.ddb --param ''

# Every option that partslist --help names is offered.
mapfile -t offered < <(replies _partslist partslist -)
while read -r option; do
    printf '%s\n' "${offered[@]}" | grep -qxe "$option" || fail "partslist: $option is not offered"
done < <("$partslist" --help | grep -oE '(^|[][ ("|])--?[[:alpha:]][[:alnum:]-]*' |
    sed -E 's/^[^-]//' | sort -u)

# Every command of minihost --help is offered, each with the options its line names, and
# every option of the help with some command.
help=$("$minihost" --help)
all_offered=""
while read -r command options; do
    replies _minihost minihost '' | grep -qxe "$command" || fail "minihost: $command is not offered"
    offered=$(replies _minihost minihost "$command" -)
    all_offered+=$offered$'\n'
    for option in $(grep -oE -- '--[[:alpha:]][[:alnum:]-]*' <<<"$options"); do
        grep -qxe "$option" <<<"$offered" || fail "minihost $command: $option is not offered"
    done
done < <(sed -n '/^Commands:/,/^$/p' <<<"$help" | grep -E '^  [a-z]')
while read -r option; do
    grep -qxe "$option" <<<"$all_offered" || fail "minihost: $option is offered with no command"
done < <(grep -oE '(^|[][ ("|])--?[[:alpha:]][[:alnum:]-]*' <<<"$help" | sed -E 's/^[^-]//' |
    sort -u)

# The tool accepts every field name the completion offers, in --fields and in --sort.
mapfile -t columns < <(replies _partslist partslist --fields '"')
mapfile -t sorts < <(replies _partslist partslist --sort '"')
[ ${#columns[@]} -eq 29 ] && [ ${#sorts[@]} -eq 29 ] ||
    fail "expected the 29 fields, got ${#columns[@]} column and ${#sorts[@]} sort names"
joined=$(IFS=,; echo "${columns[*]}")
"$partslist" "$bomfile" --fields "$joined" >/dev/null || fail "partslist refuses --fields $joined"
for name in "${sorts[@]}"; do
    "$partslist" "$bomfile" --sort "$name" >/dev/null || fail "partslist refuses --sort '$name'"
done

[ $failures -eq 0 ] || exit 1
echo "completion-test: the completion offers what both programs take"
